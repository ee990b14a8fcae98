#include "kartova/categories/cells/CategoryMainCell.hpp"

#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/categories/views/CategoryKovaView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {

void CategoryMainCell::append(const std::shared_ptr<CategoriesCellProtocol>& page, CategoryController& toVC,
                              const std::shared_ptr<CategoriesViewDelegate>& pageDelegate,
                              CategoriesMode categoriesMode) {
    const ui::Rect pageFrame{0, 0, LayoutConstants::mainScreenWidth(), categoriesPanelHeight(categoriesMode)};
    delegate = pageDelegate;
    // A reused cell shows only the page it is given now.
    const auto shown = contentView()->subviews();
    for (const auto& subview : shown) {
        if (subview) subview->removeFromSuperview();
    }
    const auto self = std::static_pointer_cast<CategoryMainCell>(shared_from_this());
    if (const auto level = std::dynamic_pointer_cast<CategoriesView>(page)) {
        vc = level;
        level->delegate = std::static_pointer_cast<CategoriesViewDelegate>(self);
        level->view().setFrame(pageFrame);
        contentView()->addSubview(level->viewPtr());
        level->setCategoriesMode(categoriesMode);
        if (level->parent() != &toVC) {
            toVC.addChild(level);
            level->didMoveToParent(&toVC);
        }
        return;
    }
    if (const auto plain = std::dynamic_pointer_cast<CategoryKovaView>(page)) {
        plain->setFrame(pageFrame);
        plain->delegate = std::static_pointer_cast<CategoriesViewDelegate>(self);
        contentView()->addSubview(plain);
    }
}

void CategoryMainCell::didSelect(const CategoryViewProtocol::Node& category, bool addToBackStack) {
    if (const auto target = delegate.lock()) target->didSelect(category, addToBackStack);
}

void CategoryMainCell::didDeselect(const CategoryViewProtocol::Node& category) {
    if (const auto target = delegate.lock()) target->didDeselect(category);
}

void CategoryMainCell::categoriesViewWillBeginDragging() {
    if (const auto target = delegate.lock()) target->categoriesViewWillBeginDragging();
}

}  // namespace kartova
