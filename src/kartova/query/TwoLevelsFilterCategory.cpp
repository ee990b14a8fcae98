#include "kartova/query/TwoLevelsFilterCategory.hpp"

#include <algorithm>

namespace kartova {

bool TwoLevelsFilterCategory::isSelected() const {
    return std::any_of(filterValues.begin(), filterValues.end(), [](const FilterNode& v) {
        return !v->hasType(FilterAttributeType::Kind::clearAll) && v->isSelected();
    });
}

}  // namespace kartova
