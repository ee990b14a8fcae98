#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/shelf/ShelfBubbleList.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"

#include "ui/core/Color.hpp"

#include <typeinfo>

namespace kartova {

void ShelfViewController::initBubblesView() {
    const auto container = bubblesViewContainer.lock();
    if (!container || bubblesView.lock()) return;
    auto bubbles = ui::View::make<BubbleView>(ui::Rect{{0, 0}, container->frame().size});
    container->insertSubview(bubbles, 0);
    bubbles->bubbleEngine->setShowsHorizontalScrollIndicator(false);
    // Pinned to the container on every side.
    bubbles->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    bubbles->delegate = this;
    bubbles->setBackgroundColor(ui::Color::clear());
    bubblesView = bubbles;
}

void ShelfViewController::bubbleViewDidSelectBubble(int atIndex) {
    // The tap belongs to the customization layer; nothing without one.
    if (customizationLayer) layerDidSelectBubble(atIndex);
}

void ShelfViewController::updateBubbleView() {
    const auto bubbles = bubblesView.lock();
    if (!bubbles) return;
    bubbles->hideBubbles(false);
    bubbles->bubbles.clear();
    bubbles->bubbleEngine->setContentOffset({0, 0}, false);
    bubbles->showBubbles(true);
    bubbles->bubbleEngine->setContentSize(bubbles->bubbleLayout->calculateScalledContentSize());
}

void ShelfViewController::updateBubbleViewWithRating() { showBubbles(std::nullopt, true); }

void ShelfViewController::showBubblesOfProduct(const std::optional<Product>& product, ShelfBubbleList& rules) {
    const auto bubbles = bubblesView.lock();
    const auto shown = product ? product : getCentralProduct();
    if (!bubbles || !shown) return;
    const auto productId = shown->productId();
    initialAverageRating = Manager::fetchAverageRating(productId);
    bubbles->productID = productId;
    auto list = rules.bubblesFor(*shown);
    // Another product may have come to the middle while the list was built.
    if (bubbles->productID != productId) return;
    bubbles->showBubbles(std::optional(std::move(list)));
}

void ShelfViewController::selectBubble(int atIndex) {
    const auto bubbles = bubblesView.lock();
    if (atIndex < 0 || !bubbles || static_cast<std::size_t>(atIndex) >= bubbles->bubbles.size()) return;
    const auto& bubble = bubbles->bubbles[static_cast<std::size_t>(atIndex)];
    if (!bubble) return;
    const auto& shown = *bubble;
    Utilities::print("Selected bubble = " + std::to_string(atIndex) + " " + typeid(shown).name());
    const auto selection = ShelfBubbleList::selectionFor(*bubble);
    if (selection.kind == ShelfBubbleList::Selection::Kind::panorama) {
        presentProductPanoramic(getCentralProductID());
        return;
    }
    const auto product = getCentralProduct();
    if (!product) {
        Utilities::print("didTapOnOTCNotification with error; product == nil");
        return;
    }
    openProductInfo(*product, selection.section, selection.attributeAliasName, false, false);
}


// ---- The shelf customization layer's share ---------------------------------------------------

namespace {
std::shared_ptr<ShelfCustomizationLayer> shelfBubblesLayerOf(const std::shared_ptr<ShelfCustomizationLayerProtocol>& layer) {
    return std::dynamic_pointer_cast<ShelfCustomizationLayer>(layer);
}
}  // namespace

void ShelfViewController::initLayerPriceLabel() {
    if (const auto layer = shelfBubblesLayerOf(customizationLayer)) layer->initPriceLabel();
}

CurrencySymbolType ShelfViewController::layerCurrencySymbolType() const {
    // The process's shelf layer decides, so a retailer's override applies everywhere.
    const auto layer = ShelfCustomizationLayer::current();
    return layer ? layer->priceCurrencySymbolType() : CurrencySymbolType::before;
}

void ShelfViewController::setLayerShelfVisibleItems(double progress) {
    if (const auto layer = shelfBubblesLayerOf(customizationLayer)) layer->setShelfVisibleItems(progress);
}

void ShelfViewController::cancelLayerBasketCalculation() {
    if (const auto layer = shelfBubblesLayerOf(customizationLayer)) layer->cancelBasketCalculation();
}

void ShelfViewController::layerDidSelectBubble(int atIndex) {
    if (const auto layer = shelfBubblesLayerOf(customizationLayer)) layer->didSelectBubble(atIndex);
}

}  // namespace kartova
