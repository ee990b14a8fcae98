#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

#include "kartova/shelf/ShelfBasketLine.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/LoyaltyPriceView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/PropertyAnimator.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "ui/layout/LayoutConstraint.hpp"

namespace kartova {
namespace {

constexpr ui::Float kShelfPlusMinusHiddenScale = 0.001;

// A copy of the button's picture grows and fades over it; `done` runs however the burst ended,
// so an interrupted burst never leaves its flag set.
void shelfPlusMinusBurst(const std::shared_ptr<ui::ImageView>& button, std::function<void()> done) {
    auto copy = std::make_shared<ui::ImageView>(button->image());
    copy->setFrame(button->bounds());
    copy->setAlpha(1);
    button->addSubview(copy);
    ui::View::animateKeyframes(
        0.15, 0, ui::animationNoOptions,
        [copy] {
            ui::View::addKeyframe(0, 0.15, [copy] { copy->setTransform(ui::AffineTransform::scale(2, 2)); });
            ui::View::addKeyframe(0.15, 0.75, [copy] { copy->setTransform(ui::AffineTransform::scale(3, 3)); });
            ui::View::addKeyframe(0.15, 0.75, [copy] { copy->setAlpha(0); });
        },
        [copy, done = std::move(done)](bool) {
            copy->setAlpha(0);
            copy->removeFromSuperview();
            if (done) done();
        });
}

void shelfPlusMinusScale(ShelfViewController& shelf, ui::Float scale) {
    for (const auto& weak : {shelf.plusImageView, shelf.minusImageView}) {
        if (const auto view = weak.lock()) view->setTransform(ui::AffineTransform::scale(scale, scale));
    }
}

void shelfPlusMinusAlpha(ShelfViewController& shelf, ui::Float alpha) {
    for (const auto& weak : {shelf.plusImageView, shelf.minusImageView}) {
        if (const auto view = weak.lock()) view->setAlpha(alpha);
    }
}

}  // namespace

void DefaultShelfCustomizationLayer::plusButtonTapAnimation() {
    const auto shelf = this->shelf();
    if (!shelf) return;
    const auto plus = shelf->plusImageView.lock();
    if (!plus) return;
    shelf->plusImageViewIsAnimated = true;
    std::weak_ptr<ShelfViewController> weakShelf = shelf;
    shelfPlusMinusBurst(plus, [weakShelf] {
        if (const auto shelf = weakShelf.lock()) shelf->plusImageViewIsAnimated = false;
    });
}

void DefaultShelfCustomizationLayer::minusButtonTapAnimation() {
    Manager::generateFeedback(FeedbackType::medium);
    const auto shelf = this->shelf();
    if (!shelf) return;
    const auto minus = shelf->minusImageView.lock();
    if (!minus) return;
    shelf->minusImageViewIsAnimated = true;
    std::weak_ptr<ShelfViewController> weakShelf = shelf;
    std::weak_ptr<ShelfCustomizationLayer> weakSelf = weak_from_this();
    shelfPlusMinusBurst(minus, [weakShelf, weakSelf] {
        const auto shelf = weakShelf.lock();
        if (!shelf) return;
        shelf->minusImageViewIsAnimated = false;
        const auto tile = shelf->getCenterShelfView();
        if (tile && !tile->canRemove) {
            if (const auto self = weakSelf.lock()) self->hidePlusMinusButtons(true, false);
        }
    });
}

void DefaultShelfCustomizationLayer::hidePlusMinusButtons(bool animated, bool withAlpha) {
    const auto shelf = this->shelf();
    if (!shelf) return;
    const auto hide = hidePlusMinusPropertyAnimator();
    if (hide->state() == ui::ViewPropertyAnimator::State::active) return;
    const auto show = showPlusMinusPropertyAnimator();
    if (show->state() == ui::ViewPropertyAnimator::State::active) {
        // Continue from the point the show had reached.
        hide->setFractionComplete(1 - show->fractionComplete());
        show->stopAnimation(true);
    }
    if (const auto strip = shelf->shelfView.lock()) strip->ignorePlusMinus = true;
    if (!animated) {
        shelfPlusMinusScale(*shelf, kShelfPlusMinusHiddenScale);
        if (withAlpha) shelfPlusMinusAlpha(*shelf, 0);
        return;
    }
    std::weak_ptr<ShelfViewController> weakShelf = shelf;
    hide->addAnimations([weakShelf, withAlpha] {
        const auto shelf = weakShelf.lock();
        if (!shelf) return;
        if (withAlpha) shelfPlusMinusAlpha(*shelf, 0);
        shelfPlusMinusScale(*shelf, kShelfPlusMinusHiddenScale);
    });
    if (!withAlpha) {
        hide->addCompletion([weakShelf](ui::ViewPropertyAnimator::Position position) {
            if (position != ui::ViewPropertyAnimator::Position::end) return;
            if (const auto shelf = weakShelf.lock()) shelfPlusMinusAlpha(*shelf, 0);
        });
    }
    hide->startAnimation();
}

void DefaultShelfCustomizationLayer::showPlusMinusButtons(bool animated, bool withAlpha) {
    const auto shelf = this->shelf();
    if (!shelf) return;
    const auto productId = shelf->getCentralProductID();
    if (shelf->isCartPickerOpen()) return;
    // Deleted lines are not in the basket, here as for the minus button's state.
    if (activeBasketQuantity(productId) == 0) {
        hidePlusMinusButtons(true, false);
        return;
    }
    const auto show = showPlusMinusPropertyAnimator();
    if (show->state() == ui::ViewPropertyAnimator::State::active) return;
    const auto hide = hidePlusMinusPropertyAnimator();
    if (hide->state() == ui::ViewPropertyAnimator::State::active) {
        show->setFractionComplete(1 - hide->fractionComplete());
        hide->stopAnimation(true);
    }
    if (!animated) {
        shelfPlusMinusScale(*shelf, 1);
        if (withAlpha) shelfPlusMinusAlpha(*shelf, 1);
        // Buttons on screen take taps, whichever way they came.
        if (const auto strip = shelf->shelfView.lock()) strip->ignorePlusMinus = false;
        return;
    }
    std::weak_ptr<ShelfViewController> weakShelf = shelf;
    show->addAnimations([weakShelf, withAlpha] {
        const auto shelf = weakShelf.lock();
        if (!shelf) return;
        if (withAlpha) shelfPlusMinusAlpha(*shelf, 1);
        shelfPlusMinusScale(*shelf, 1);
    });
    show->addCompletion([weakShelf](ui::ViewPropertyAnimator::Position position) {
        if (position != ui::ViewPropertyAnimator::Position::end) return;
        const auto shelf = weakShelf.lock();
        if (!shelf) return;
        if (const auto strip = shelf->shelfView.lock()) strip->ignorePlusMinus = false;
    });
    show->startAnimation();
}

void DefaultShelfCustomizationLayer::setShelfVisibleItems(ui::Float progress) {
    const auto shelf = this->shelf();
    if (!shelf) return;
    const auto strip = shelf->shelfView.lock();
    if (!strip) return;
    const auto normal = shelfVisibleItemsForNormalState();
    const auto shortState = shelfVisibleItemsForShortState();
    strip->visibleItems = normal + (shortState - normal) * progress;
}

void DefaultShelfCustomizationLayer::initPriceLabel() { initDefaultPriceLabel(); }

void DefaultShelfCustomizationLayer::initDefaultPriceLabel() {
    const auto shelf = this->shelf();
    if (!shelf || shelf->productPriceView) return;
    std::shared_ptr<KovaPriceView> priceView;
    if (ExtractedLogic::platformID() == PlatformId::halvessa) {
        priceView = LoyaltyPriceView::initFromNib();
    } else {
        priceView = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
    }
    if (!priceView) return;
    shelf->productPriceView = priceView;
    const auto container = shelf->productPriceContainerView.lock();
    if (container) container->addSubview(priceView);
    if (shelf->priceViewHeightLayout) shelf->priceViewHeightLayout->setConstant(45);
    if (shelf->isViewLoaded()) shelf->view().layoutIfNeeded();
    std::weak_ptr<ui::View> weakPrice = priceView;
    std::weak_ptr<ui::View> weakContainer = container;
    dispatch::MainQueue::shared().async([weakPrice, weakContainer] {
        const auto price = weakPrice.lock();
        const auto container = weakContainer.lock();
        if (!price || !container) return;
        auto frame = price->frame();
        frame.size = container->frame().size;
        price->setFrame(frame);
    });
}

}  // namespace kartova
