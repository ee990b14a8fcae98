#include "kartova/query/FilterTreeBuild.hpp"

#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/query/DebugOutput.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerSearch.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace kartova {

namespace filtertree {

FilterNode findById(const FilterNodeSet& nodes, const std::string& filterId) {
    for (const auto& node : nodes) {
        if (node->filterId == filterId) return node;
    }
    return nullptr;
}

FilterNode insertOrFind(FilterNodeSet& nodes, const FilterNode& node) { return *nodes.insert(node).first; }

std::string text(const char* keyPath) { return ResourceManager::shared().LocalizedStringBy(keyPath); }

std::string rangeName(double low, double high) {
    if (low == high) return text(keys::text::Categories::FiltersNames::moreThan) + " " + Manager::priceText(low);
    return Manager::priceText(low) + "-" + Manager::priceText(high);
}

void refresh(const FilterNode& node) {
    dispatch::DispatchQueue::main().async([node] {
        auto lock = AbstractFilterCategory::treeLock();
        node->callCompletionBlock();
    });
}

void groupRefresh(const FilterNode& node) {
    dispatch::DispatchQueue::main().async([node] {
        auto lock = AbstractFilterCategory::treeLock();
        node->getClearFilterCategory()->callCompletionBlock();
        node->callCompletionBlock();
    });
}

void clearEntryRefresh(const FilterNode& node) {
    dispatch::DispatchQueue::main().async([node] {
        auto lock = AbstractFilterCategory::treeLock();
        node->getClearFilterCategory()->callCompletionBlock();
    });
}

bool isBlankValue(const std::string& value) { return value.empty() || Manager::isBlank(value); }

}  // namespace filtertree

namespace {

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The canonically composed form, whose UTF-8 bytes sort by code point.
std::string composed(const std::string& text) {
    if (isAscii(text)) return text;
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    auto out = normalizer->normalize(s, status);
    std::string utf8;
    if (U_FAILURE(status)) return text;
    out.toUTF8String(utf8);
    return utf8;
}

// Values by order, then by name.
void sortValues(std::vector<FilterNode>& values) {
    std::vector<std::pair<std::string, FilterNode>> keyed;
    keyed.reserve(values.size());
    for (auto& v : values) keyed.emplace_back(composed(v->filterName), v);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->order != b.second->order) return a.second->order < b.second->order;
        return a.first < b.first;
    });
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::move(keyed[i].second);
}

// Sorts the values and puts the node's "Clear All" entry first.
void sortWithClearAllFirst(const FilterNode& node) {
    sortValues(node->filterValues);
    const FilterNode clear = node->getClearFilterCategory();
    const auto at = std::find_if(node->filterValues.begin(), node->filterValues.end(),
                                 [&](const FilterNode& v) { return *v == *clear; });
    if (at != node->filterValues.end()) node->filterValues.erase(at);
    node->filterValues.insert(node->filterValues.begin(), clear);
    node->updateAvailebleFilters();
}

double secondsSince(ProductManager::Clock::time_point start) {
    return std::chrono::duration<double>(ProductManager::Clock::now() - start).count();
}

}  // namespace

void ProductManager::getAvailableFilters(FiltersBlock result) {
    auto self = shared_from_this();
    startQueryInThread([self, request = snapshot(), result = std::move(result)] {
        const auto products = self->applyProductsFilters(request, nullptr, std::nullopt);
        if (!products) {
            self->deliver([result] { result({}); });
            return;
        }
        auto list = self->fetchFilters(*products);
        // The finished tree is stored and handed over together, unless a newer query came.
        std::lock_guard lock(self->mutex_);
        const auto* thread = dispatch::Thread::current();
        if (thread && thread->isCancelled()) return;
        self->currentFilter_ = list;
        dispatch::DispatchQueue::main().async([result, list = std::move(list)] { result(list); });
    });
}

std::vector<FilterNode> ProductManager::fetchFilters(const db::Results<Product>& products) {
    return fetchFilters(products, PlatformGetFilters());
}

std::vector<FilterNode> ProductManager::fetchFilters(const db::Results<Product>& products,
                                                     const PlatformFilters& configuration) {
    if (queryCancelled()) return {};
    if (isClearAll()) return currentFilter();
    if (queryCancelled()) return {};
    const auto start = Clock::now();
    // The tree reads every product of the set: their ids once, and the emptiness from them.
    products.core().loadAll();
    if (products.isEmpty()) return {};

    BuildState build;
    build.configuration = configuration;
    build.read(products);
    const auto count = build.products.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A product whose rows all came before it adds nothing: only the first (which makes the
        // groups) and the last (which closes the grouped ones) are walked whatever they hold.
        if (i != 0 && i + 1 != count && !build.addsRows(i)) continue;
        parseProductAttributes(i, build);
        if (queryCancelled()) return {};
        createPlatformFilters(i, build, i + 1 == count);
        if (queryCancelled()) return {};
    }
    if (queryCancelled()) return {};
    createPlatformFilters(products, build);

    for (const auto& entry : build.setOfFilters) {
        if (dynamic_cast<SimpleFilterCategory*>(entry.get())) continue;
        if (entry->subCategories().empty()) {
            entry->_isAvaileble = false;
            continue;
        }
        sortWithClearAllFirst(entry);
        for (const auto& child : entry->filterValues) {
            // Leaves and "Clear All" entries have no values to order or clear.
            if (!child->filterValues.empty()) sortWithClearAllFirst(child);
        }
        const auto offered = entry->subCategories();
        if (offered.size() == 1) {
            if (const auto* only = dynamic_cast<const AbstractFilterCategory*>(offered.front().get())) {
                entry->filterAttributeType = only->filterAttributeType;
            }
        }
    }

    const auto updateStart = Clock::now();
    {
        auto lock = AbstractFilterCategory::treeLock();
        for (const auto& group : currentFilter()) {
            if (queryCancelled()) return {};
            updateFilter(group, build.values, group);
        }
    }
    debugPrint("Time to fetch update filters:", secondsSince(updateStart));

    std::vector<FilterNode> list(build.setOfFilters.begin(), build.setOfFilters.end());
    std::stable_sort(list.begin(), list.end(), [](const FilterNode& a, const FilterNode& b) { return a->order < b->order; });
    debugPrint("Time to fetch filters:", secondsSince(start), " for attributes count:", list.size());
    return list;
}

}  // namespace kartova
