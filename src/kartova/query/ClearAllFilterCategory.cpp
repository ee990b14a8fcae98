#include "kartova/query/ClearAllFilterCategory.hpp"

#include "kartova/resources/ResourceManager.hpp"

namespace kartova {

ClearAllFilterCategory::ClearAllFilterCategory(const FilterNode& group)
    : AbstractFilterCategory(kName, FilterAttributeType::plain(FilterAttributeType::Kind::clearAll),
                             group ? group->filterId : std::string(), group, -1) {}

std::vector<FilterNode> ClearAllFilterCategory::selectedFilterNodes() const {
    if (const auto group = previous()) return group->selectedFilterNodes();
    return {};
}

ui::Color ClearAllFilterCategory::titleColor() const {
    return ResourceManager::shared().UIColorBy("Shelf.Categories.Cells.Clear.TitleTextColor");
}

ui::Color ClearAllFilterCategory::disabledTitleColor() const {
    return ResourceManager::shared().UIColorBy("Shelf.Categories.Cells.Clear.DisabledTitleTextColor");
}

}  // namespace kartova
