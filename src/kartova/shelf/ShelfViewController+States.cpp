#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"

#include <memory>

namespace kartova {

namespace {

std::string_view shelfStatesName(ShelfViewControllerState state) {
    using S = ShelfViewControllerState;
    switch (state) {
        case S::normalState: return "normalState";
        case S::categoryViewState: return "categoryViewState";
        case S::barcodeViewState: return "barcodeViewState";
        case S::productInfoViewState: return "productInfoViewState";
        case S::cartViewState: return "cartViewState";
        case S::cartViewPreviewState: return "cartViewPreviewState";
        case S::keyboardState: return "keyboardState";
        case S::richContentViewState: return "richContentViewState";
        case S::richContentFullViewState: return "richContentFullViewState";
        case S::renameBasketState: return "renameBasketState";
        case S::multiShelfState: return "multiShelfState";
        case S::productInfoRichContentState: return "productInfoRichContentState";
    }
    return "";
}

std::string_view shelfStatesName(ShelfViewControllerTransitionState state) {
    using T = ShelfViewControllerTransitionState;
    switch (state) {
        case T::profileTransition: return "profileTransition";
        case T::multiShelfTransition: return "multiShelfTransition";
        case T::homePageTransition: return "homePageTransition";
        case T::homePageSelectTransition: return "homePageSelectTransition";
        case T::purchaseTransition: return "purchaseTransition";
        case T::initialTransition: return "initialTransition";
        case T::selectPlatformTransition: return "selectPlatformTransition";
        case T::storePickerTransition: return "storePickerTransition";
        case T::authentificationTransition: return "authentificationTransition";
        case T::productPanoramaTransition: return "productPanoramaTransition";
    }
    return "";
}

}  // namespace

void ShelfViewController::reportRichContentFullSizeChange(ShelfViewControllerState from, ShelfViewControllerState to) {
    using S = ShelfViewControllerState;
    if (from != S::richContentFullViewState && to != S::richContentFullViewState) return;
    if (!richContentVC || !richContentVC->currentRichObject) return;
    const auto& content = *richContentVC->currentRichObject;
    if (content.contentType() != "article") return;
    auto manager = KovaEventManager::current();
    if (!manager) return;
    const Json data{{"content_id", std::to_string(content.contentId())}};
    if (to == S::richContentFullViewState) {
        manager->contentBlogOpen(data);
    } else {
        manager->contentBlogClose(data);
    }
}

bool ShelfViewController::panelStandsOnStrip(ShelfViewControllerState state) {
    using S = ShelfViewControllerState;
    // The scanner lifts the bar and the basket's tab with it over the strip's foot; the product
    // info drawer rises over it.
    return state == S::richContentViewState || state == S::richContentFullViewState ||
           state == S::productInfoRichContentState || state == S::cartViewState || state == S::categoryViewState ||
           state == S::barcodeViewState || state == S::productInfoViewState;
}

void ShelfViewController::setCurrentState(ShelfViewControllerState state) {
    ShelfViewControllerStates::current() = state;
    const auto previous = currentState_;
    if (state != previous) {
        Utilities::print("State will change to: " + std::string(shelfStatesName(state)));
        reportRichContentFullSizeChange(previous, state);
    }
    currentState_ = state;
    // Between two panels that stand on the strip the room stays, but what holds its top may change.
    if (state != previous && (panelStandsOnStrip(state) || panelStandsOnStrip(previous))) {
        makeRoomForPanel(panelStandsOnStrip(state));
    }
}

void ShelfViewController::setPreviousState(ShelfViewControllerState state) {
    ShelfViewControllerStates::previous() = state;
    if (state != previousState_) Utilities::print("State will change to: " + std::string(shelfStatesName(state)));
    previousState_ = state;
}

void ShelfViewController::setCurrentBottomBarState(BottomBarState state) {
    Utilities::print("Bottom state will change to: " + std::string(toString(state)));
    BottomBarStates::current() = state;
    currentBottomBarState_ = state;
}

void ShelfViewController::setCurrentTransitionState(ShelfViewControllerTransitionState state) {
    currentTransitionState_ = state;
    Utilities::print("Current transitionState will change to: " + std::string(shelfStatesName(state)));
    setupUIForHeroTransitions();
    prepareForTransition(state);
}

void ShelfViewController::prepareForTransition(ShelfViewControllerTransitionState state) {
    using T = ShelfViewControllerTransitionState;
    switch (state) {
        case T::profileTransition:
        case T::homePageTransition:
        case T::initialTransition:
        case T::storePickerTransition:
            prepareBottomElementsForHeroTransitions();
            removeShelfViewForHeroTransitions();
            break;
        case T::multiShelfTransition:
            removeShelfViewForHeroTransitions();
            prepareForMultishelfTransition();
            break;
        case T::purchaseTransition:
            removeShelfViewForHeroTransitions();
            prepareForPurchaseTransition();
            break;
        case T::authentificationTransition:
            prepareShelfViewForHeroTransitions();
            prepareBottomElementsForHeroTransitions();
            break;
        case T::homePageSelectTransition:
        case T::selectPlatformTransition:
        case T::productPanoramaTransition: break;
    }
}

bool ShelfViewController::returnToNormalState() {
    using S = ShelfViewControllerState;
    if (currentState_ != S::normalState) setPreviousState(currentState_);
    showFakeView(true);
    switch (currentState_) {
        case S::normalState:
            if (currentBottomBarState_ == BottomBarState::voiceSearchState) {
                setCurrentBottomBarState(BottomBarState::normalState);
                changeBottomBarState();
            }
            return false;
        case S::categoryViewState: showHideCategories(true, 0); break;
        case S::barcodeViewState: showHideBarCode(true, 0); break;
        case S::productInfoViewState: showHideProductInfoView(true, 0); break;
        case S::cartViewState: automaticMoveCart(false); break;
        case S::keyboardState: {
            enableCartToShelfConstraints();
            // The close ends in the keyboard's animation, which can outlive the shelf.
            std::weak_ptr<ShelfViewController> weakSelf =
                std::static_pointer_cast<ShelfViewController>(shared_from_this());
            openCloseSearch(true, 0, false, [weakSelf] {
                const auto self = weakSelf.lock();
                if (self && !self->isHalvessaRetailer()) self->showBubbles(std::nullopt, false);
            });
            break;
        }
        case S::richContentViewState: showHideRichContent(true, 0, false, true, false); break;
        case S::renameBasketState: willEndChangeCartName(); break;
        case S::productInfoRichContentState: hideProductInfoWithRichContent(); break;
        case S::cartViewPreviewState:
        case S::richContentFullViewState:
        case S::multiShelfState: break;
    }
    return true;
}

void ShelfViewController::setCountOfAnimatedProducts(std::int64_t count) {
    countOfAnimatedProducts_ = count;
    if (count > 0) {
        if (auto basket = cartView.lock()) basket->setBuyButtonInProgress(true);
        return;
    }
    if (isItemMove) return;
    hideCartPreview();
    countOfAnimatedProducts_ = 0;
    if (auto carts = CartsManager::current()) carts->sendOfflineProducts().start();
    if (auto basket = cartView.lock()) basket->calculatePrice(false, nullptr);
    clearStripDraggedViews();
    if (onBasketChangesSettled) onBasketChangesSettled();
}

}  // namespace kartova
