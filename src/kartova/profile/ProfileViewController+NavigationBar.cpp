#include "kartova/profile/ProfileViewController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

namespace {

constexpr const char* kTitleKey = "Profile.NavigationTitle";

std::shared_ptr<ProfileCustomizationLayerProtocol> profileLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->profileCustomizationLayer() : nullptr;
}

}  // namespace

void ProfileViewController::configureNavigationBar() {
    initFakeNavigationBar(kNavigationBarHeight, std::nullopt, true);
    // Under the page area, so a page's popups and the header's transitions draw above the bar.
    if (fakeNavigationBar && pageView) view().insertSubviewBelow(fakeNavigationBar, pageView.get());
    configureNavigationTitle(LocalizeManager::LocalizedStringBy(kTitleKey, nullptr).value_or(""));
    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    initTitleContainer([weakSelf] {
        if (const auto self = weakSelf.lock()) self->titleWasTapped();
    }, true, navBarTitleLabel, true);
    const auto layer = profileLayer();
    // Right to left the bar reads from the right: the layer's left views go to the right end
    // and its right views to the left end; a tap still runs the action of the group it hit.
    navigationBarMirrored_ = Utilities::isRTL();
    const auto place = [this](bool atLeftEnd, std::function<void()> action,
                              const std::vector<std::shared_ptr<ui::View>>& views) {
        if (views.empty()) return;
        if (atLeftEnd) {
            initLeftContainer(std::move(action), false, views, 0);
        } else {
            initRightContainer(std::move(action), false, views, 0);
        }
    };
    leftNavigationItemViews = layer ? layer->getCustomLeftViewsForNavBar() : std::vector<std::shared_ptr<ui::View>>{};
    place(!navigationBarMirrored_, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->leftNavBarItemAction();
    }, leftNavigationItemViews);
    rightNavigationItemViews = layer ? layer->getCustomRightViewsForNavBar() : std::vector<std::shared_ptr<ui::View>>{};
    place(navigationBarMirrored_, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->rightNavBarItemAction();
    }, rightNavigationItemViews);
}

void ProfileViewController::configureNavigationTitle(const std::string& text) {
    if (navBarTitleLabel) {
        navBarTitleLabel->setText(text);
        return;
    }
    const ui::Float barWidth = fakeNavigationBar ? fakeNavigationBar->frame().size.width : view().frame().size.width;
    const ui::Float sides = DeviceClass::screen() == DeviceTypes::iphone5 ? 180 : 220;
    auto label = ui::View::make<MarqueeLabel>(ui::Rect{0, 0, barWidth - sides, kNavigationBarHeight}, 2.0, 8.0);
    label->setType(Utilities::isRTL() ? MarqueeType::rightLeft : MarqueeType::leftRight);
    label->setAnimationCurve(ui::AnimationCurve::easeInOut);
    label->setLeadingBuffer(4);
    label->setTrailingBuffer(4);
    label->setSpeed(MarqueeLabel::SpeedLimit::rate(30));
    ThemeBindings::set_textColor(*label, std::string("Profile.NavigationMenuTitleTextColor"));
    ThemeBindings::set_font(*label, std::string("Profile.NavigationMenuTitleTextFont"));
    ThemeBindings::set_text(*label, std::string(kTitleKey));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setClipsToBounds(true);
    label->setAccessibilityIdentifier("ProfileViewController_navBarTitleLabel");
    navBarTitleLabel = std::move(label);
    setNeedsStatusBarAppearanceUpdate();
    ui::setSharedElementId(*navBarTitleLabel, "titleView");
}

void ProfileViewController::titleWasTapped() {
    foundation::NotificationCenter::defaultCenter().post(kReturnButtonToNormalState);
}

void ProfileViewController::rightNavBarItemAction() {
    const auto layer = profileLayer();
    if (!layer) return;
    if (ShelfConstants::checkReversedNavigationBarItems()) {
        layer->performCustomActionOnLeftViewTapped(*this, {});
    } else {
        layer->performCustomActionOnRightViewTapped(*this, {});
    }
}

void ProfileViewController::leftNavBarItemAction() {
    const auto layer = profileLayer();
    if (!layer) return;
    if (ShelfConstants::checkReversedNavigationBarItems()) {
        layer->performCustomActionOnRightViewTapped(*this, {});
    } else {
        layer->performCustomActionOnLeftViewTapped(*this, {});
    }
}

std::shared_ptr<ui::ViewController> ProfileViewController::settingsViewController() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasScreen(kSettingsStoryboard, kSettingsIdentifier)) return nullptr;
    return registry.instantiateViewController(kSettingsStoryboard, kSettingsIdentifier);
}

}  // namespace kartova
