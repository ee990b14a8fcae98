#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/views/PropertyAnimator.hpp"

#include <algorithm>
#include <cmath>

// The basket panel as a drawer at the bottom of the shelf: closed it rests on the bottom bar,
// open it rises to the panel's full height, widens, pushes the bottom bar out of view and slides
// the side buttons aside. Its position is the constant of cartViewToBottom.

namespace kartova {

namespace {

// The last vertical step of the drawer's latest drag (positive downwards).
double shelfDrawerPreviousPointY = 0;
// Marker steps: move fully open, move fully closed.
constexpr double kShelfDrawerOpenVelocity = -999.0;
constexpr double kShelfDrawerClosedVelocity = 999.0;
constexpr const char* kShelfDrawerClosedColor = "Shelf.BasketView.TopViewBasketColorBackground";
constexpr const char* kShelfDrawerOpenColor = "Shelf.BasketView.TopViewBasketOpenedColorBackground";
constexpr int kShelfDrawerTag = 801;

double shelfDrawerConstant(const ShelfViewController::Outlet& constraint) { return constraint ? constraint->constant() : 0; }

void shelfDrawerSet(const ShelfViewController::Outlet& constraint, double value) {
    if (constraint) constraint->setConstant(value);
}

class ShelfDrawerPanDelegate final : public ui::GestureRecognizerDelegate {
public:
    explicit ShelfDrawerPanDelegate(ShelfViewController& shelf) : shelf_(&shelf) {}
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& /*recognizer*/) override {
        return shelf_->cartViewPanGestureShouldBegin();
    }

private:
    ShelfViewController* shelf_;  // the shelf owns this delegate
};

}  // namespace

std::shared_ptr<BasketViewDelegate> makeShelfBasketViewDelegate(ShelfViewController& shelf);

std::shared_ptr<BasketViewDelegate> ShelfViewController::basketPanelDelegate() {
    return makeShelfBasketViewDelegate(*this);
}

void ShelfViewController::setupBasketView() {
    const auto drawer = cartView.lock();
    if (!drawer) return;
    if (!cartViewPanGesture) {
        cartViewPanGesture = std::make_shared<ui::PanGestureRecognizer>([this](ui::GestureRecognizer& gesture) {
            cartViewPanGestureHandler(static_cast<ui::PanGestureRecognizer&>(gesture));
        });
        cartViewTapGesture = std::make_shared<ui::TapGestureRecognizer>(
            [this](ui::GestureRecognizer& gesture) { cartViewTapGestureHandler(gesture); });
        drawer->addGestureRecognizer(cartViewPanGesture);
        drawer->addGestureRecognizer(cartViewTapGesture);
        cartViewPanGestureDelegate = std::make_shared<ShelfDrawerPanDelegate>(*this);
        cartViewPanGesture->setDelegate(cartViewPanGestureDelegate.get());
    }
    if (const auto bottom = bottomBarContainer) {
        view().insertSubviewBelow(drawer, bottom.get());
        // A drawer that built its carousel on joining the screen keeps it just above itself: the
        // carousel covers the top bar where it rises over it (a page's panel open beneath it).
        if (drawer->basketEngineView) view().insertSubviewAbove(drawer->basketEngineView, drawer.get());
    }
    drawer->rootController = this;
    drawer->setTag(kShelfDrawerTag);
    drawer->setupBasketEngineUI();
    drawer->initTopPanel();
    drawer->initCircleContactsView();
    // The panel's shelf-side delegate also hears the carts carousel (basket switches and
    // removals).
    if (!drawer->delegate()) drawer->setDelegate(basketPanelDelegate());
    if (drawer->basketEngineView) {
        drawer->basketEngineView->delegate = dynamic_cast<BasketEngineViewDelegate*>(drawer->delegate());
    }
    DeviceExtensions::setAccessibilityIdentifiers(*drawer);
    setupAnimator();
}

void ShelfViewController::setupAnimator() {
    const auto drawer = cartView.lock();
    const auto panel = drawer ? drawer->topPanel : nullptr;
    if (!panel) return;
    const auto open = ResourceManager::shared().UIColorBy(kShelfDrawerOpenColor);
    const auto closed = ResourceManager::shared().UIColorBy(kShelfDrawerClosedColor);
    if (open == closed) return;
    // The top panel's colour follows the drawer: the animator is scrubbed, never started.
    std::weak_ptr<BasketViewTopPanel> weakPanel = panel;
    panel->setTintColor(closed);
    animator = std::make_shared<ui::ViewPropertyAnimator>(0.3, ui::AnimationCurve::linear, [weakPanel, open] {
        if (const auto shown = weakPanel.lock()) shown->setTintColor(open);
    });
    animator->setPausesOnCompletion(true);
}

bool ShelfViewController::cartViewPanGestureShouldBegin() {
    const bool inProductInfo = currentState() == ShelfViewControllerState::productInfoViewState;
    if (const auto strip = shelfView.lock()) {
        strip->canDragItem = inProductInfo || currentPreviewState != ShelfBasketPreviewState::previewClosed;
    }
    return currentPreviewState == ShelfBasketPreviewState::previewClosed && !inProductInfo;
}

void ShelfViewController::cartViewPanGestureHandler(ui::PanGestureRecognizer& gesture) {
    const double t = gesture.translationIn(&view()).y;
    stopRecognizing();
    const bool renaming = currentState() == ShelfViewControllerState::renameBasketState;
    const auto drawer = cartView.lock();
    using State = ui::GestureRecognizer::State;
    switch (gesture.state()) {
        case State::began: {
            if (renaming) {
                ui::endEditing(view(), true);
                return;
            }
            shelfDrawerPreviousPointY = 0;
            setCurrentBottomBarState(BottomBarState::normalState);
            changeBottomBarState();
            if (currentState() != ShelfViewControllerState::cartViewState && drawer && drawer->basketEngineView) {
                if (const auto page = drawer->basketEngineView->getFocusedCell()) {
                    page->scrollToProduct(getCentralProductID(), true);
                }
            }
            if (drawer) drawer->showCartPicker(true, true, true);
            break;
        }
        case State::changed: {
            if (renaming) return;
            if (const auto strip = shelfView.lock()) strip->canDragItem = false;
            moveViewByPointY(t, 0);
            shelfDrawerPreviousPointY = t;
            hideOutOfStockLabel(true);
            break;
        }
        case State::ended: {
            if (renaming) {
                setCurrentState(ShelfViewControllerState::cartViewState);
                if (auto action = std::exchange(bubblesAction, nullptr)) action();
                return;
            }
            bool open;
            if (shelfDrawerPreviousPointY > 1.0) {
                open = false;
            } else if (std::abs(shelfDrawerPreviousPointY) > 1.0) {
                open = true;
            } else {
                // Decided by position: at least half open opens (halves round away from zero).
                const double ratio = (shelfDrawerConstant(cartViewToBottom) - shelfDrawerConstant(bottomBarPosition)) /
                                     BasketView::BasketDetailViewHeight();
                open = std::round(ratio) == 1;
            }
            automaticMoveCart(open);
            break;
        }
        default: return;
    }
    gesture.setTranslation({0, 0}, &view());
}

void ShelfViewController::automaticMoveCart(bool toOpenState) {
    stopRecognizing();
    setCurrentState(toOpenState ? ShelfViewControllerState::cartViewState : ShelfViewControllerState::normalState);
    if (auto action = std::exchange(bubblesAction, nullptr)) action();
    if (!toOpenState) {
        moveViewByPointY(kShelfDrawerClosedVelocity, 0.3);
        const auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
        Utilities::delay(0.2, [self] {
            const auto bubbles = self->bubblesView.lock();
            if (!bubbles || !bubbles->isShownAndVisible()) self->showBubbles(std::nullopt, false);
        });
    } else {
        moveViewByPointY(kShelfDrawerOpenVelocity, 0.3);
        if (const auto drawer = cartView.lock()) drawer->calculatePrice(true, nullptr);
    }
    refreshMaxQuantityLabelVisibility();
}

void ShelfViewController::moveViewByPointY(double translationY, double customTime) {
    const double closed = LayoutConstants::bottomBarHeight();
    const double full = BasketView::BasketDetailViewHeight();
    const double position = std::clamp(shelfDrawerConstant(cartViewToBottom) - translationY, closed, full);
    double progress = (position - shelfDrawerConstant(bottomBarPosition)) / full;
    if (translationY == kShelfDrawerClosedVelocity) progress = 0;
    if (translationY == kShelfDrawerOpenVelocity) progress = 1;
    shelfDrawerSet(cartViewToBottom, position);
    shelfDrawerSet(bottomBarPosition, closed * (1 - progress));
    shelfDrawerSet(cartWidth, calculateCartViewWidthByChange(0));
    const auto layer = shelfLayer();
    const bool magnetised = layer && layer->isBubblesMagnitedToCart();
    if (magnetised) {
        if (const auto bubbles = bubblesView.lock()) {
            bubbles->bubbleLayout->roundValue = progress >= 0 && progress <= 0.5 ? (1 - 2 * progress) * 0.04 : 0;
        }
    }
    updateFlatButtonsPosition(progress);
    hidePreviewForCartViewState();
    hideOutOfStockLabel(true);
    setCurrentState(translationY <= 0 && progress > 0.75 ? ShelfViewControllerState::cartViewState
                                                         : ShelfViewControllerState::normalState);
    makeRoomForBasketPanel(progress > 0);
    if (auto action = std::exchange(bubblesAction, nullptr)) action();
    if (animator) animator->setFractionComplete(progress);

    const auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    const unsigned options = ui::animationBeginFromCurrentState | ui::animationCurveEaseOut;
    if (customTime == 0) {
        ui::View::animate(0.1, 0, options, [self, magnetised, progress] {
            if (magnetised) {
                if (const auto bubbles = self->bubblesView.lock()) {
                    bubbles->setAlpha(1);
                    bubbles->layoutIfNeeded();
                }
            }
            if (const auto strip = self->shelfView.lock()) {
                strip->canDragItem = true;
                // A nudge there and back makes the strip lay its tiles out again.
                const auto offset = strip->contentOffset();
                strip->setContentOffset({offset.x - 1, offset.y - 1}, false);
                strip->setContentOffset(offset, false);
            }
            self->setLayerShelfVisibleItems(progress);
            self->view().layoutIfNeeded();
        });
        return;
    }
    ui::View::animate(
        Constants::animationDuration, 0, options,
        [self, progress] {
            self->setLayerShelfVisibleItems(progress);
            if (const auto bubbles = self->bubblesView.lock()) bubbles->setAlpha(1 - progress);
            self->view().layoutIfNeeded();
            if (const auto bubbles = self->bubblesView.lock()) bubbles->layoutIfNeeded();
        },
        [self](bool) {
            if (const auto strip = self->shelfView.lock()) strip->canDragItem = true;
            if (self->currentState() != ShelfViewControllerState::normalState) return;
            if (const auto product = self->getCentralProduct()) self->canEditProduct(product);
        });
}

void ShelfViewController::makeRoomForBasketPanel(bool raised) {
    if (!panelStandsOnStrip(currentState())) makeRoomForPanel(raised);
}

double ShelfViewController::calculateCartViewWidthByChange(double /*value*/) const {
    const double progress = (shelfDrawerConstant(cartViewToBottom) - shelfDrawerConstant(bottomBarPosition)) /
                            BasketView::BasketDetailViewHeight();
    return BasketView::basketViewWidthMin() +
           progress * (BasketView::basketViewWidthMaxForStrech() - BasketView::basketViewWidthMin());
}

void ShelfViewController::updateFlatButtonsPosition(double progress) {
    const double padding = ShelfConstants::multiShelfButtonPadding;
    const double inset = (1 - progress) * padding - progress * (ShelfConstants::microphoneButtonHeight() + 2 * padding);
    shelfDrawerSet(multiShelfLeading, inset);
    shelfDrawerSet(microphoneButtonTralling, inset);
}

void ShelfViewController::cartViewTapGestureHandler(ui::GestureRecognizer& /*gesture*/) {
    const auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    const auto closePicker = [self] {
        if (const auto drawer = self->cartView.lock()) drawer->showCartPicker(true, std::nullopt, true);
    };
    switch (currentState()) {
        case ShelfViewControllerState::productInfoViewState: {
            const auto product = getCentralProduct();
            if (!product) {
                Utilities::print("didTapOnOTCNotification with error; product == nil");
                return;
            }
            openProductInfo(*product, std::nullopt, std::nullopt, false, true);
            Utilities::delay(0.1, [self, closePicker] {
                closePicker();
                self->automaticMoveCart(true);
                self->setCurrentBottomBarState(BottomBarState::normalState);
                self->changeBottomBarState();
            });
            return;
        }
        case ShelfViewControllerState::cartViewPreviewState: return;
        case ShelfViewControllerState::renameBasketState:
            ui::endEditing(view(), true);
            return;
        default: break;
    }
    Utilities::delay(0.1, [self, closePicker] {
        closePicker();
        if (const auto drawer = self->cartView.lock()) drawer->showHideLoadShelfButton(std::nullopt);
    });
    setCurrentBottomBarState(BottomBarState::normalState);
    changeBottomBarState();
    const bool open = currentState() == ShelfViewControllerState::cartViewState;
    const auto drawer = cartView.lock();
    if (!open && drawer && drawer->basketEngineView) {
        if (const auto page = drawer->basketEngineView->getFocusedCell()) page->scrollToProduct(getCentralProductID(), true);
    }
    automaticMoveCart(!open);
}

void ShelfViewController::openBasketPanel() {
    // As a tap on the drawer.
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    cartViewTapGestureHandler(*tap);
}

void ShelfViewController::enableCartToShelfConstraints() {
    if (cartToShelfMin) cartToShelfMin->setActive(true);
    if (cartToShelfLayout) cartToShelfLayout->setActive(true);
    if (shelfToBottom) shelfToBottom->setActive(false);
    if (const auto drawer = cartView.lock(); drawer && drawer->detailsToCartView) drawer->detailsToCartView->setConstant(0);
}

void ShelfViewController::hidePreviewForCartViewState() {
    if (multiShelfButtonConnectionToBottomBar) multiShelfButtonConnectionToBottomBar->setActive(false);
    if (cartToBubblesConnectionMinLimit) {
        const auto layer = shelfLayer();
        cartToBubblesConnectionMinLimit->setActive(layer && layer->isBubblesMagnitedToCart());
    }
    if (const auto drawer = cartView.lock()) drawer->setCollectionViewFrameForPreview(false);
}

}  // namespace kartova
