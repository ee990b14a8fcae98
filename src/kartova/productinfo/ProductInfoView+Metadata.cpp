
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

namespace kartova {

std::optional<std::string> ProductInfoView::uniqueEnglishTitle(long section) const {
    const long i = section - kFirstAttributeSection;
    if (i < 0 || i >= static_cast<long>(attributes.size())) return std::nullopt;
    return attributes[static_cast<std::size_t>(i)].title;
}

const std::vector<std::shared_ptr<ProductMetaData>>* ProductInfoView::rowsOf(long section) const {
    const long i = section - kFirstAttributeSection;
    if (i < 0 || i >= static_cast<long>(attributes.size())) return nullptr;
    // Every group has a title; the first group with this section's title gives the rows.
    const auto title = attributes[static_cast<std::size_t>(i)].title;
    for (const auto& group : attributes) {
        if (group.title == title) return group.metadata ? &*group.metadata : nullptr;
    }
    return nullptr;
}

std::shared_ptr<ProductMetaData> ProductInfoView::rowAt(const ui::IndexPath& indexPath) const {
    const auto* rows = rowsOf(indexPath.section);
    if (!rows || indexPath.item < 0 || indexPath.item >= static_cast<long>(rows->size())) return nullptr;
    return (*rows)[static_cast<std::size_t>(indexPath.item)];
}

std::string ProductInfoView::getHeadTitle(const ui::IndexPath& indexPath) const {
    const auto row = rowAt(indexPath);
    return row ? row->headTitle : std::string();
}

bool ProductInfoView::isGroupedSection(long section) const {
    const auto title = uniqueEnglishTitle(section);
    if (!title) return false;
    const auto* group = MetadataManager::attributeGroup(*title);
    return group && group->groupedChildren;
}

long ProductInfoView::numberOfRows(long section) const {
    if (isGroupedSection(section)) return 1;
    if (sectionInlineTitleKey(section)) return 1;
    const auto* rows = rowsOf(section);
    return rows ? static_cast<long>(rows->size()) : 0;
}

bool ProductInfoView::isTitleOnly(long section) const {
    const long i = section - kFirstAttributeSection;
    if (i < 0 || i >= static_cast<long>(attributes.size())) return false;
    return attributes[static_cast<std::size_t>(i)].isOnlyTitle;
}

std::optional<std::string> ProductInfoView::sectionInlineTitleKey(long section) const {
    const auto title = uniqueEnglishTitle(section);
    if (!title) return std::nullopt;
    const auto* group = MetadataManager::attributeGroup(*title);
    if (!group || group->inlineTitleKey.empty()) return std::nullopt;
    return group->inlineTitleKey;
}

std::string ProductInfoView::getGroupedString(long section) const {
    const auto* rows = rowsOf(section);
    if (!rows) return {};
    std::string joined;
    for (const auto& row : *rows) {
        const auto name = MetadataManager::localizedValue(row->keySearching, std::nullopt);
        if (!joined.empty()) joined += ", ";
        joined += name == row->keySearching ? row->value : name;
    }
    return joined;
}

std::optional<std::string> ProductInfoView::getHeaderImageName(long section) const {
    const auto title = uniqueEnglishTitle(section);
    if (!title) return std::nullopt;
    const auto* group = MetadataManager::attributeGroup(*title);
    if (!group || group->titleIcon.empty()) return std::nullopt;
    return group->titleIcon;
}

std::optional<int> ProductInfoView::getOrderValueForSection(const std::string& attributeAliasName) const {
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (!attributes[i].metadata) continue;
        for (const auto& row : *attributes[i].metadata) {
            if (row->keySearching == attributeAliasName) return kFirstAttributeSection + static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace kartova
