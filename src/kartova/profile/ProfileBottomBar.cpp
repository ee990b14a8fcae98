#include "kartova/profile/ProfileBottomBar.hpp"

#include <algorithm>

namespace kartova {

ProfileBottomBar::ProfileBottomBar() { setSelectedIndex(-1); }

void ProfileBottomBar::setProfileItems(std::vector<std::shared_ptr<ProfileTabBarItem>> items) {
    profileItems_ = std::move(items);
    std::vector<ui::TabBarItem*> plain;
    plain.reserve(profileItems_.size());
    for (const auto& item : profileItems_) plain.push_back(item.get());
    setItems(std::move(plain));
    setSelectedIndex(-1);
}

ProfileTabBarItem* ProfileBottomBar::selectedItem() const {
    const long index = selectedIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= profileItems_.size()) return nullptr;
    return profileItems_[static_cast<std::size_t>(index)].get();
}

void ProfileBottomBar::setSelectedItem(const ProfileTabBarItem* item) {
    const auto found = std::find_if(profileItems_.begin(), profileItems_.end(),
                                    [item](const auto& candidate) { return candidate.get() == item; });
    setSelectedIndex(item && found != profileItems_.end() ? static_cast<long>(found - profileItems_.begin()) : -1);
}

void ProfileBottomBar::setFrame(const ui::Rect& frame) {
    ui::Rect placed = frame;
    if (const auto* parent = superview(); parent && parent->frame().size.height != frame.maxY()) {
        placed.origin.y = parent->frame().size.height - frame.size.height;
    }
    ui::TabBar::setFrame(placed);
}

void ProfileBottomBar::safeAreaInsetsDidChange() {
    ui::TabBar::safeAreaInsetsDidChange();
    const auto insets = safeAreaInsets();
    if (insets == oldSafeAreaInsets) return;
    oldSafeAreaInsets = insets;
    invalidateIntrinsicContentSize();
    if (auto* parent = superview()) {
        parent->setNeedsLayout();
        parent->layoutSubviews();
    }
}

ui::Size ProfileBottomBar::sizeThatFits(const ui::Size& size) const {
    return {size.width, fittedHeight(kHeight, safeAreaInsets().bottom)};
}

ui::Float ProfileBottomBar::fittedHeight(ui::Float height, ui::Float bottomInset) {
    if (height < 50 && bottomInset > 0 && height + bottomInset < 90) return height + bottomInset;
    return height;
}

void ProfileBottomBar::layoutSubviews() {
    ui::TabBar::layoutSubviews();
    const auto& tabs = buttons();
    // Right to left the first tab stands on the right.
    if (semanticContentAttribute() == ui::SemanticContentAttribute::forceRightToLeft) {
        const ui::Float width = bounds().width();
        for (const auto& tab : tabs) {
            auto frame = tab->frame();
            frame.origin.x = width - frame.maxX();
            tab->setFrame(frame);
        }
    }
    for (std::size_t i = 0; i < tabs.size() && i < profileItems_.size(); ++i) {
        const auto& item = *profileItems_[i];
        tabs[i]->setImageEdgeInsets(item.imageInsets);
        const auto& offset = item.titlePositionAdjustment;
        tabs[i]->setTitleEdgeInsets({offset.y, offset.x, -offset.y, -offset.x});
    }
}

}  // namespace kartova
