#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

#include "kartova/shelf/ShelfBubbleList.hpp"
#include "kartova/shelf/ShelfViewController.hpp"

namespace kartova {
namespace {

// The bubble rules as this layer and the process's shelf layer answer them.
class DefaultShelfLayerBubbleRules final : public ShelfBubbleList {
public:
    explicit DefaultShelfLayerBubbleRules(const DefaultShelfCustomizationLayer& layer) : layer_(layer) {}

    bool addPromoBubbleToBubbleArray() const override {
        const auto global = ShelfCustomizationLayer::current();
        return global && global->addPromoBubbleToBubbleArray();
    }
    std::optional<std::string> getNameForUserReactionBubbleImage(int rating) const override {
        return layer_.getNameForUserReactionBubbleImage(rating);
    }

private:
    const DefaultShelfCustomizationLayer& layer_;
};

}  // namespace

void DefaultShelfCustomizationLayer::showBubbles(const std::optional<Product>& product, bool /*ratingUpdate*/) {
    const auto screen = shelf();
    if (!screen) return;
    DefaultShelfLayerBubbleRules rules(*this);
    screen->showBubblesOfProduct(product, rules);
}

void DefaultShelfCustomizationLayer::didSelectBubble(int index) {
    if (const auto screen = shelf()) screen->selectBubble(index);
}

std::optional<std::string> DefaultShelfCustomizationLayer::getNameForUserReactionBubbleImage(int rating) const {
    return ShelfBubbleList().getNameForUserReactionBubbleImage(rating);
}

}  // namespace kartova
