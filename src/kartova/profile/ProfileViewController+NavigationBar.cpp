#include "kartova/profile/ProfileViewController.hpp"

#include <string_view>

#include "foundation/NotificationCenter.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

namespace {

constexpr const char* kTitleKey = "Profile.NavigationTitle";
// Names the bar for the screen checks, which let its buttons keep their places right to left.
constexpr std::string_view kNavigationBarIdentifier = "ProfileViewController_fakeNavigationBar";

std::shared_ptr<ProfileCustomizationLayerProtocol> profileLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->profileCustomizationLayer() : nullptr;
}

}  // namespace

void ProfileViewController::configureNavigationBar() {
    initFakeNavigationBar(kNavigationBarHeight, std::nullopt, true);
    // Under the page area, so a page's popups and the header's transitions draw above the bar.
    if (fakeNavigationBar && pageView) view().insertSubviewBelow(fakeNavigationBar, pageView.get());
    if (fakeNavigationBar && !StoreLinks::isFromAppStore()) {
        fakeNavigationBar->setAccessibilityIdentifier(std::string(kNavigationBarIdentifier));
    }
    configureNavigationTitle(LocalizeManager::LocalizedStringBy(kTitleKey, nullptr).value_or(""));
    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    initTitleContainer([weakSelf] {
        if (const auto self = weakSelf.lock()) self->titleWasTapped();
    }, true, navBarTitleLabel, true);
    const auto layer = profileLayer();
    // The layer's left views stand at the bar's left end and its right views at its right end in
    // every language: a retailer's bar is drawn as its layer lays it out (Brenmoor's back arrow
    // points right as drawn, the right-to-left back, at the right end).
    leftNavigationItemViews = layer ? layer->getCustomLeftViewsForNavBar() : std::vector<std::shared_ptr<ui::View>>{};
    if (!leftNavigationItemViews.empty()) {
        initLeftContainer([weakSelf] {
            if (const auto self = weakSelf.lock()) self->leftNavBarItemAction();
        }, false, leftNavigationItemViews, 0);
    }
    rightNavigationItemViews = layer ? layer->getCustomRightViewsForNavBar() : std::vector<std::shared_ptr<ui::View>>{};
    if (!rightNavigationItemViews.empty()) {
        initRightContainer([weakSelf] {
            if (const auto self = weakSelf.lock()) self->rightNavBarItemAction();
        }, false, rightNavigationItemViews, 0);
    }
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
