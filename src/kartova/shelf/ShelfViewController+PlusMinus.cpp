#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/AddToCartEventSubject.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/ShelfPromotionMessages.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/shelf/ShelfStripRefresh.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/ShelfBasketLine.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {
namespace {

using ShelfPlusMinusTheme = keys::theme::ShelfView;
constexpr const char* kShelfPlusMinusEnabled = "enabled";
constexpr const char* kShelfPlusMinusDisabled = "disabled";
// After a plus tap the strip and the promotion text follow the add.
constexpr double kShelfPlusFollowUp = 0.1;

// A dimmed button: the theme colour at half strength, set directly so a theme update does not
// bring the full colour back.
void shelfPlusMinusDim(ui::ImageView& view, const char* colorKey) {
    ThemeBindings::set_tintColor(view, std::nullopt);
    view.setTintColor(ResourceManager::shared().UIColorBy(colorKey).withAlpha(0.5));
}

}  // namespace

std::shared_ptr<ShelfCustomizationLayer> ShelfViewController::shelfLayer() const {
    return std::dynamic_pointer_cast<ShelfCustomizationLayer>(customizationLayer);
}

bool ShelfViewController::addProduct(const std::optional<CartEvent::Gesture>& gesture) {
    const auto strip = shelfView.lock();
    if (!strip || !strip->canEditItem) {
        // The caller may have named where the add came from: no add, so no such event.
        if (const auto events = KovaEventManager::current()) events->addToCartSubject().discardPending();
        return false;
    }
    Manager::generateFeedback(FeedbackType::light);
    const double delay = currentState() == ShelfViewControllerState::cartViewState && isCartPickerOpen() ? 0.25 : 0;
    strip->draggedIndex = strip->centerProductIndex;
    checkMinusButtonState(false);
    strip->didBeginDraging();
    std::weak_ptr<ShelfScrollView> weakStrip = strip;
    const unsigned options = ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction |
                             ui::animationCurveEaseOut;
    ui::View::animate(
        0.05, delay, options,
        [weakStrip] {
            if (const auto strip = weakStrip.lock()) {
                strip->didDragView({0, ShelfScrollView::minAriaModifire + 1}, {0, 0}, {0, 0});
            }
        },
        // Interrupted or not, the drop ends the played drag: the add still happens.
        [weakStrip, gesture](bool) {
            if (const auto strip = weakStrip.lock()) strip->didEndDragView(gesture);
        });
    return true;
}

void ShelfViewController::didTapToAddButton() {
    const auto strip = shelfView.lock();
    const auto panel = cartView.lock();
    const auto cart = panel ? panel->focusedBasket() : std::nullopt;
    const auto refuse = [&](const char* text) {
        showMessage(nullptr, text, ui::MessageView::Theme::warning, ui::BannerPresenter::Context::window(1000),
                    ui::BannerPresenter::Duration::automatic(), false);
        if (strip && strip->dragPanGesture()) {
            strip->dragPanGesture()->setEnabled(false);
            strip->dragPanGesture()->setEnabled(true);
        }
    };
    if (!cart) {
        refuse("Unknown error");
        return;
    }
    if (cart->permission() == Cart::Permission::pending) {
        refuse("You can't add product to shared basket");
        return;
    }
    if (const auto events = KovaEventManager::current()) events->addToCartSubject().sendLocation(CartEvent::Location::shelf);
    if (!addProduct(CartEvent::Gesture::tapPlus)) return;
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    Utilities::delay(kShelfPlusFollowUp, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        refreshShelfStripAfterBasketChange(self->shelfView.lock());
        const auto tile = self->getCenterShelfView();
        const auto line = tile ? tile->cartProduct : std::nullopt;
        shelfPromotionTextAfterTap(*self, line, !line);
    });
    Manager::generateFeedback(FeedbackType::medium);
    if (const auto layer = shelfLayer()) layer->plusButtonTapAnimation();
}

void ShelfViewController::setPlusMinusButtons() {
    if (const auto minus = minusImageView.lock()) {
        ThemeBindings::set_image(*minus, std::string(ShelfPlusMinusTheme::minusButtonImage));
        ThemeBindings::setS_tintColor(*minus, std::string(ShelfPlusMinusTheme::minusButtonColor));
        minus->setContentMode(ui::ContentMode::center);
    }
    if (const auto plus = plusImageView.lock()) {
        ThemeBindings::set_image(*plus, std::string(ShelfPlusMinusTheme::plusButtonImage));
        ThemeBindings::setS_tintColor(*plus, std::string(ShelfPlusMinusTheme::plusButtonColor));
        plus->setContentMode(ui::ContentMode::center);
    }
}

void ShelfViewController::checkMinusButtonState(bool fromNotification) {
    updateAddButtonState();
    const double delay = fromNotification || minusImageViewIsAnimated ? 0.5 : 0;
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    Utilities::delay(delay, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->applyPlusMinusState();
    });
}

void ShelfViewController::applyPlusMinusState() {
    const auto strip = shelfView.lock();
    if (!strip) return;
    if (const auto product = getCentralProduct()) canEditProduct(product);
    const auto quantity = activeBasketQuantity(getCentralProductID());
    if (const auto minus = minusImageView.lock()) {
        if (quantity == 0) {
            strip->removeEnabled = false;
            shelfPlusMinusDim(*minus, ShelfPlusMinusTheme::minusButtonColor);
            minus->setUserInteractionEnabled(false);
            minus->setAccessibilityValue(kShelfPlusMinusDisabled);
        } else {
            strip->removeEnabled = true;
            ThemeBindings::set_tintColor(*minus, std::string(ShelfPlusMinusTheme::minusButtonColor));
            minus->setAlpha(1);
            minus->setUserInteractionEnabled(true);
            minus->setAccessibilityValue(kShelfPlusMinusEnabled);
        }
        minus->setAccessibilityElement(true);
    } else {
        strip->removeEnabled = quantity != 0;
    }
    const auto plus = plusImageView.lock();
    if (!plus) return;
    if (strip->canEditItem) {
        strip->canDragItem = true;
        ThemeBindings::set_tintColor(*plus, std::string(ShelfPlusMinusTheme::plusButtonColor));
        if (!plusImageViewIsAnimated) plus->setAlpha(1);
        plus->setUserInteractionEnabled(true);
        plus->setAccessibilityValue(kShelfPlusMinusEnabled);
    } else {
        // The dimmed plus keeps its own colour key.
        shelfPlusMinusDim(*plus, ShelfPlusMinusTheme::plusButtonColor);
        plus->setUserInteractionEnabled(false);
        plus->setAlpha(strip->removeEnabled ? 1 : 0);
        plus->setAccessibilityValue(kShelfPlusMinusDisabled);
    }
    plus->setAccessibilityElement(true);
}

void ShelfViewController::showPlusMinusButtons(bool animated, bool withAlpha) {
    if (const auto layer = shelfLayer()) layer->showPlusMinusButtons(animated, withAlpha);
}

void ShelfViewController::hidePlusMinusButtons(bool animated, bool withAlpha) {
    if (const auto layer = shelfLayer()) layer->hidePlusMinusButtons(animated, withAlpha);
}

double ShelfViewController::shelfVisibleItemsForNormalState() const {
    const auto layer = shelfLayer();
    return layer ? layer->shelfVisibleItemsForNormalState() : 2.33;
}

bool ShelfViewController::isBubblesMagnitedToCart() const {
    const auto layer = shelfLayer();
    return layer && layer->isBubblesMagnitedToCart();
}

void ShelfViewController::showLayerBubbles(const std::optional<Product>& product, bool ratingUpdate) {
    const auto layer = shelfLayer();
    if (!layer) return;
    layer->showBubbles(product, ratingUpdate);
}

void ShelfViewController::configureMultishelfButton() {
    if (const auto layer = shelfLayer()) layer->configureMultishelfButton();
}

}  // namespace kartova
