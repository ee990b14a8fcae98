#include "kartova/query/CategoryViewProtocol.hpp"

#include "kartova/query/AbstractFilterCategory.hpp"

namespace kartova {

ui::Font CategoryViewProtocol::titleFont() const { return ui::Font::system(14); }
ui::Font CategoryViewProtocol::subtitleFont() const { return ui::Font::system(12); }

bool isSameNode(const CategoryViewProtocol& lhs, const CategoryViewProtocol& rhs) {
    if (!lhs.isFilter() && !rhs.isFilter()) return lhs.categoryId() == rhs.categoryId();
    const auto* left = dynamic_cast<const AbstractFilterCategory*>(&lhs);
    const auto* right = dynamic_cast<const AbstractFilterCategory*>(&rhs);
    if (left && right) return left->filterId == right->filterId;
    return false;
}

}  // namespace kartova
