// The shelf's side of the shared-element transitions: the ids of its navigation-bar and bottom
// elements, the modifier lists of each kind of transition, and the panorama's animators.
#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

using TM = ui::TransitionModifier;

constexpr double kShelfHeroAnimationDuration = 0.3;

// The panorama grows in and slides down out; the swipe drives the dismissal once it started.
class ShelfPanoramaTransitions final : public ui::ViewControllerTransitioningDelegate {
public:
    explicit ShelfPanoramaTransitions(std::weak_ptr<Interactor> interactor) : interactor_(std::move(interactor)) {}
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresented(ui::ViewController& presented,
                                                                                            ui::ViewController&,
                                                                                            ui::ViewController&) override {
        if (!dynamic_cast<ProductPanoramicViewController*>(&presented)) return nullptr;
        return std::make_shared<PresentAnimator>();
    }
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(ui::ViewController& dismissed) override {
        if (!dynamic_cast<ProductPanoramicViewController*>(&dismissed)) return nullptr;
        return std::make_shared<DismissAnimator>();
    }
    std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        ui::ViewControllerAnimatedTransitioning& animator) override {
        const auto interactor = interactor_.lock();
        if (!dynamic_cast<DismissAnimator*>(&animator) || !interactor || !interactor->hasStarted) return nullptr;
        return interactor;
    }

private:
    std::weak_ptr<Interactor> interactor_;
};

// The bottom elements' shared leaving list: under everything, 0.3 s, ease-in, down by the
// bottom's height.
std::vector<TM> shelfHeroLeaving(double dx, double dy) {
    return {TM::zPosition(0), TM::forceNonFade(), TM::duration(kShelfHeroAnimationDuration), TM::easeIn(), TM::translate(dx, dy, 0)};
}

void shelfHeroSet(ui::View* view, const char* id, std::vector<TM> modifiers) {
    if (!view) return;
    if (id) ui::setSharedElementId(*view, id);
    ui::setTransitionModifiers(*view, std::move(modifiers));
}

}  // namespace

ui::ViewControllerTransitioningDelegate* ShelfViewController::panoramaTransitions() {
    if (!panoramaTransitions_) panoramaTransitions_ = std::make_shared<ShelfPanoramaTransitions>(interactor);
    return panoramaTransitions_.get();
}

double ShelfViewController::heroBottomHeight() const {
    double height = bottomBar ? bottomBar->frame().size.height : 0;
    if (const auto basket = cartView.lock()) height += basket->frame().size.height;
    return height;
}

ShelfViewController::HeroTiles ShelfViewController::heroTiles() const {
    HeroTiles tiles;
    const auto strip = shelfView.lock();
    if (!strip) return tiles;
    const int c = strip->centerProductIndex;
    const bool rtl = Utilities::isRTL();
    tiles.center = strip->viewFor(c);
    tiles.left = strip->viewFor(rtl ? c + 1 : c - 1);
    tiles.right = strip->viewFor(rtl ? c - 1 : c + 1);
    return tiles;
}

void ShelfViewController::setupUIForHeroTransitions() {
    const bool reversed = ShelfConstants::checkReversedNavigationBarItems();
    if (userProfileImageView) ui::setSharedElementId(*userProfileImageView, "userImage");
    if (userCityLabel) ui::setSharedElementId(*userCityLabel, reversed ? "platformButton" : "cityLabel");
    if (logoPlatformButton_) ui::setSharedElementId(*logoPlatformButton_, reversed ? "cityLabel" : "platformButton");
    if (fakeNavigationBar) ui::setSharedElementId(*fakeNavigationBar, "fakeNavigationBar");
    if (titleLabel) ui::setSharedElementId(*titleLabel, "titleLabel");
    if (bottomBar) ui::setSharedElementId(*bottomBar, "bottomBar");
}

void ShelfViewController::removeShelfViewForHeroTransitions() {
    const auto tiles = heroTiles();
    for (const auto& tile : {tiles.center, tiles.right, tiles.left}) {
        if (tile) ui::setTransitionModifiers(*tile, {});
    }
}

void ShelfViewController::prepareForMultishelfTransition() {
    const std::vector<TM> fadeOut{TM::fade(), TM::duration(2 * kShelfHeroAnimationDuration), TM::easeOut()};
    shelfHeroSet(productPriceView.get(), nullptr, fadeOut);
    if (const auto name = productNameLabel.lock()) shelfHeroSet(name.get(), nullptr, fadeOut);
    if (const auto strip = shelfView.lock()) shelfHeroSet(strip.get(), nullptr, fadeOut);
    hidePlusMinusButtons(true, false);
    ui::setTransitionModifiers(view(), fadeOut);
    const double bottomHeight = heroBottomHeight();
    configureMultishelfButton();
    shelfHeroSet(multiShelfButton.get(), "multishelfButton", {TM::easeOut(), TM::forceNonFade(), TM::durationMatchLongest()});
    if (const auto basket = cartView.lock()) {
        shelfHeroSet(basket.get(), "cartView",
                     {TM::whenAppearing({TM::delay(0.4), TM::easeOut(), TM::duration(kShelfHeroAnimationDuration), TM::forceNonFade(),
                                         TM::translate(0, bottomHeight, 0)}),
                      TM::whenDisappearing(shelfHeroLeaving(0, bottomHeight))});
    }
    shelfHeroSet(bottomBar.get(), "bottomBar",
                 {TM::whenAppearing({TM::overlay(ui::Color::white(), 1), TM::delay(0.15), TM::duration(kShelfHeroAnimationDuration),
                                     TM::easeOut(), TM::forceNonFade(), TM::translate(0, bottomHeight, 0)}),
                  TM::whenDisappearing(shelfHeroLeaving(0, bottomHeight))});
    if (!voiceButton) return;
    ui::setSharedElementId(*voiceButton, "");
    const bool partner = Manager::defaultsGetBool(Platform::Modules::K_Stage2_Filter_Support, DataStorageIdentificators::platform, false) ||
                         Manager::defaultsGetBool(Platform::Modules::K_Stage2_Microphone_Support, DataStorageIdentificators::platform, false);
    if (partner) {
        shelfHeroSet(voiceButton.get(), "voiceButton", {TM::easeOut(), TM::forceNonFade(), TM::durationMatchLongest()});
    } else {
        shelfHeroSet(voiceButton.get(), nullptr,
                     {TM::translate(0, 44, 0), TM::scale(0.01), TM::forceAnimate(), TM::forceNonFade(), TM::durationMatchLongest(),
                      TM::easeInOut()});
    }
}

void ShelfViewController::prepareForPurchaseTransition() {
    const double bottomHeight = heroBottomHeight();
    const auto entering = [](std::vector<TM> head, double dx, double dy) {
        head.insert(head.end(), {TM::duration(kShelfHeroAnimationDuration), TM::easeOut(), TM::forceNonFade(), TM::translate(dx, dy, 0)});
        return TM::whenAppearing(std::move(head));
    };
    if (const auto basket = cartView.lock()) {
        shelfHeroSet(basket.get(), "cartView",
                     {TM::whenAppearing({TM::easeOut(), TM::duration(kShelfHeroAnimationDuration), TM::forceNonFade(),
                                         TM::translate(0, bottomHeight, 0)}),
                      TM::whenDisappearing(shelfHeroLeaving(0, bottomHeight))});
    }
    shelfHeroSet(bottomBar.get(), "bottomBar",
                 {entering({TM::overlay(ui::Color::clear(), 1)}, 0, bottomHeight), TM::whenDisappearing(shelfHeroLeaving(0, bottomHeight))});
    shelfHeroSet(multiShelfButton.get(), "multishelfButton", {entering({}, -100, 0), TM::whenDisappearing(shelfHeroLeaving(-100, 0))});
    shelfHeroSet(voiceButton.get(), "voiceButton", {entering({}, 100, 0), TM::whenDisappearing(shelfHeroLeaving(100, 0))});
}

void ShelfViewController::prepareBottomElementsForHeroTransitions() {
    const double bottomHeight = heroBottomHeight();
    const auto entering = [](std::vector<TM> head, double dx, double dy) {
        head.insert(head.end(), {TM::delay(0.3), TM::duration(kShelfHeroAnimationDuration), TM::easeOut(), TM::forceNonFade(),
                                 TM::translate(dx, dy, 0)});
        return TM::whenAppearing(std::move(head));
    };
    if (const auto basket = cartView.lock()) {
        shelfHeroSet(basket.get(), "cartView",
                     {TM::whenAppearing({TM::zPosition(1000), TM::delay(0.3), TM::easeOut(), TM::duration(kShelfHeroAnimationDuration),
                                         TM::forceNonFade(), TM::translate(0, bottomHeight, 0)}),
                      TM::whenDisappearing(shelfHeroLeaving(0, bottomHeight))});
    }
    shelfHeroSet(bottomBar.get(), "bottomBar",
                 {entering({TM::zPosition(1000), TM::overlay(ui::Color::white(), 1)}, 0, bottomHeight),
                  TM::whenDisappearing(shelfHeroLeaving(0, bottomHeight))});
    shelfHeroSet(multiShelfButton.get(), "multishelfButton", {entering({TM::arc()}, -100, 0), TM::whenDisappearing(shelfHeroLeaving(-100, 0))});
    shelfHeroSet(voiceButton.get(), "voiceButton", {entering({TM::arc()}, 100, 0), TM::whenDisappearing(shelfHeroLeaving(100, 0))});
}

void ShelfViewController::prepareShelfViewForHeroTransitions() {
    if (isFirstLaunch) return;
    const auto tiles = heroTiles();
    for (const auto& tile : {tiles.center, tiles.left, tiles.right}) {
        if (tile) tile->clearHeroIds();
    }
    if (!tiles.center || !tiles.left || !tiles.right || !tiles.center->superview() || !tiles.left->superview() ||
        !tiles.right->superview()) {
        return;
    }
    if (const auto strip = shelfView.lock()) ui::setTransitionModifiers(*strip, {});
    const double w = tiles.right->bounds().size.width;
    const double sx = Utilities::isRTL() ? -0.7 : 0.7;
    const auto side = [sx](double dx) {
        return std::vector<TM>{
            TM::whenAppearing({TM::ignoreSubviewModifiers(), TM::useOptimizedSnapshot(), TM::scale(sx, 0.7, 1), TM::delay(0.3),
                               TM::duration(0.6), TM::easeOut(), TM::forceNonFade(), TM::translate(dx, 0, 0)}),
            TM::whenDisappearing({TM::ignoreSubviewModifiers(), TM::useOptimizedSnapshot(), TM::scale(sx, 0.7, 1), TM::zPosition(0),
                                  TM::forceNonFade(), TM::duration(kShelfHeroAnimationDuration), TM::easeIn(), TM::translate(dx, 0, 0)})};
    };
    ui::setTransitionModifiers(*tiles.right, side(-w));
    ui::setTransitionModifiers(
        *tiles.center,
        {TM::whenAppearing({TM::ignoreSubviewModifiers(), TM::useOptimizedSnapshot(), TM::delay(0.225), TM::duration(0.6), TM::easeOut(),
                            TM::forceNonFade(), TM::scale(0, 0, 1)}),
         TM::whenDisappearing({TM::ignoreSubviewModifiers(), TM::useOptimizedSnapshot(), TM::forceNonFade(),
                               TM::duration(kShelfHeroAnimationDuration), TM::easeIn(), TM::scale(0, 0, 1)})});
    ui::setTransitionModifiers(*tiles.left, side(w));
}

}  // namespace kartova
