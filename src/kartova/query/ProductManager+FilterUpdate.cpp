#include "kartova/query/FilterTreeBuild.hpp"

#include "kartova/query/QueryServices.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"

namespace kartova {

namespace {

using Kind = FilterAttributeType::Kind;

FilterNode lastFilterNode() {
    const auto& hook = queryServices().lastFilterNode;
    return hook ? hook() : nullptr;
}

bool sameNodes(const std::vector<FilterNode>& a, const std::vector<FilterNode>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(*a[i] == *b[i])) return false;
    }
    return true;
}

// Resets everything below `node`: available, not selected.
void resetBelow(const FilterNode& node) {
    if (queryCancelled()) return;
    for (const auto& child : node->filterValues) {
        child->_isAvaileble = true;
        child->_IsSelected = false;
        filtertree::refresh(child);
        resetBelow(child);
    }
    node->updateAvailebleFilters();
    filtertree::groupRefresh(node);
}

}  // namespace

void ProductManager::updateFilter(const FilterNode& filter, const FilterNodeSet& values, const FilterNode& rootFilter) {
    const auto list = filter->filterValues;
    if (filter->currentCategoryFiltersOnly()) {
        const auto all = filter->allFilterValues();
        for (const auto& node : all) {
            node->_isAvaileble = true;
            filtertree::refresh(node);
        }
        if (!sameNodes(list, all)) {
            for (const auto& node : list) {
                node->_isAvaileble = true;
                node->updateAvailebleFilters();
                filtertree::refresh(node);
            }
        }
        filter->updateAvailebleFilters();
        filtertree::groupRefresh(filter);
        return;
    }

    const auto last = lastFilterNode();
    if (last && filter->isSubCategory(*last)) {
        if (last->hasType(Kind::clearAll)) {
            for (const auto& node : list) {
                node->_IsSelected = false;
                filtertree::refresh(node);
            }
        }
        filtertree::clearEntryRefresh(filter);
        return;
    }

    for (const auto& node : list) {
        if (node->hasType(Kind::clearAll)) {
            // Left as it is, redrawn all the same.
        } else if (node->hasType(Kind::twoLevels)) {
            updateFilter(node, values, rootFilter);
            node->updateAvailebleFilters();
        } else {
            node->_isAvaileble = values.count(node) > 0;
        }
        filtertree::refresh(node);
    }
    filter->updateAvailebleFilters();
    if (const auto parent = filter->previous()) filtertree::clearEntryRefresh(parent);
    filtertree::groupRefresh(filter);
}

bool ProductManager::isClearAll() {
    const auto last = lastFilterNode();
    if (!last || !last->hasType(Kind::clearAll)) return false;
    const auto owner = last->previous();
    if (!owner || !owner->hasType(Kind::main)) return false;
    {
        auto lock = AbstractFilterCategory::treeLock();
        for (const auto& top : currentFilter()) resetBelow(top);
    }
    dispatch::DispatchQueue::main().async([] {
        auto lock = AbstractFilterCategory::treeLock();
        if (const auto node = lastFilterNode()) node->callCompletionBlock();
    });
    return true;
}

}  // namespace kartova
