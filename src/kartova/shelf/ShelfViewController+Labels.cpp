#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include "ui/text/Label.hpp"

namespace kartova {

namespace {

constexpr unsigned kShelfLabelsFadeOptions =
    ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveEaseOut;
constexpr unsigned kShelfLabelsMaxFadeOptions = ui::animationBeginFromCurrentState | ui::animationCurveEaseOut;

void shelfLabelsFade(const std::shared_ptr<ui::View>& view, double alpha, double duration, unsigned options) {
    ui::View::animate(duration, 0, options, [view, alpha] { view->setAlpha(alpha); });
}

}  // namespace

std::shared_ptr<ShelfProvider> ShelfViewController::createShelfProvider(
    ShelfProviderType type, ShelfProducts products, std::optional<std::string> categoryId,
    std::shared_ptr<CategoryViewProtocol> categoryViewProtocol, std::optional<std::int64_t> richContentId,
    std::optional<std::string> title) {
    std::string shownTitle = title ? *title : (titleLabel ? titleLabel->text() : std::string());
    std::string searchText = searchField ? searchField->text() : std::string();
    return std::make_shared<ShelfProvider>(type, std::move(products), std::move(categoryId),
                                           std::move(categoryViewProtocol), richContentId, std::move(shownTitle),
                                           std::move(searchText));
}

void ShelfViewController::showBubbles(const std::optional<Product>& product, bool ratingUpdate) {
    if (isHalvessaRetailer()) return;
    showLayerBubbles(product, ratingUpdate);
}

void ShelfViewController::checkForOutOfStock(const std::optional<CartProduct>& line, bool /*animated*/) {
    auto label = productAvailabilityLabel.lock();
    if (!label) return;
    if (currentState_ == ShelfViewControllerState::cartViewState || !line) {
        label->setAlpha(0);
        return;
    }
    if (line->productInStock()) {
        label->setAlpha(0);
        return;
    }
    if (line->availableCount() != 0) {
        ThemeBindings::_setText(*label, "%@ " + std::to_string(line->availableCount()),
                                {keys::text::OtherViews::maxAvailable});
    } else {
        ThemeBindings::set_text(*label, std::string(keys::text::OtherViews::outOfStockLabel));
    }
    showOutOfStockLabel(true);
}

void ShelfViewController::showOutOfStockLabel(bool animated) {
    auto label = productAvailabilityLabel.lock();
    if (!label) return;
    if (maximumQuantityLabel && maximumQuantityLabel->alpha() != 0) hideMaximumQuantityLabel();
    if (currentPreviewState != ShelfBasketPreviewState::previewClosed) return;
    if (currentState_ != ShelfViewControllerState::normalState) {
        hideOutOfStockLabel(true);
        return;
    }
    if (label->alpha() == 1) return;
    shelfLabelsFade(label, 1, animated ? 0.2 : 0, kShelfLabelsFadeOptions);
    if (getCentralProduct()) rebindCenterTile();
}

void ShelfViewController::hideOutOfStockLabel(bool animated) {
    auto label = productAvailabilityLabel.lock();
    if (!label || label->alpha() == 0) return;
    shelfLabelsFade(label, 0, animated ? 0.2 : 0, kShelfLabelsFadeOptions);
    if (maximumQuantityLabel && maximumQuantityLabel->alpha() == 0) refreshMaximumQuantityLabelText();
}

void ShelfViewController::refreshMaximumQuantityLabelText() {
    auto product = getCentralProduct();
    if (!product || !maximumQuantityLabel) return;
    std::int64_t quantity = 0;
    auto basket = cartView.lock();
    if (auto cart = basket ? basket->focusedBasket() : std::nullopt) {
        if (auto carts = CartsManager::current()) {
            if (auto line = carts->fetchCartProduct(cart, product->productId(), true)) quantity = line->quantity();
        }
    }
    const std::int64_t maximum = product->productMaxQuantity().value_or(-1);
    const std::int64_t remaining = maximum - quantity;
    if (remaining < 0 || remaining > 2) {
        maximumQuantityLabel->setText("");
        return;
    }
    const auto maximumText = LocalizeManager::localized(keys::text::OtherViews::maxAvailableQuantity,
                                                        {std::to_string(maximum)});
    if (maximum == 2) {
        maximumQuantityLabel->setText(maximumText);
    } else {
        maximumQuantityLabel->setText(LocalizeManager::localized(keys::text::OtherViews::maxAvailableQuantityPrefix, {}) +
                                      " " + maximumText);
    }
}

void ShelfViewController::refreshMaxQuantityLabelVisibility() {
    if (currentState_ == ShelfViewControllerState::normalState) {
        refreshMaximumQuantityLabelText();
        if (maximumQuantityLabel && maximumQuantityLabel->alpha() == 0) {
            shelfLabelsFade(maximumQuantityLabel, 1, 0.2, kShelfLabelsMaxFadeOptions);
        }
        return;
    }
    hideMaximumQuantityLabel();
}

void ShelfViewController::hideMaximumQuantityLabel() {
    if (maximumQuantityLabel && maximumQuantityLabel->alpha() != 0) {
        shelfLabelsFade(maximumQuantityLabel, 0, 0.2, kShelfLabelsMaxFadeOptions);
    }
}

}  // namespace kartova
