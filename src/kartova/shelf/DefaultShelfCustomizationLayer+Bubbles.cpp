#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

#include "kartova/shelf/ShelfBubbleList.hpp"
#include "kartova/shelf/ShelfViewController.hpp"

namespace kartova {
namespace {

// The bubble rules as this layer and the process's shelf layer answer them.
class DefaultShelfLayerBubbleRules final : public ShelfBubbleList {
public:
    explicit DefaultShelfLayerBubbleRules(DefaultShelfCustomizationLayer& layer) : layer_(layer) {}

    bool addPromoBubbleToBubbleArray() const override {
        const auto global = ShelfCustomizationLayer::current();
        return global && global->addPromoBubbleToBubbleArray();
    }
    std::optional<std::string> getNameForUserReactionBubbleImage(int rating) const override {
        return layer_.getNameForUserReactionBubbleImage(rating);
    }
    void addRatingBubble(double rating, Bubbles& bubbles) override {
        layer_.addRatingBubble(rating, bubbles);
    }
    void addUserReactionBubble(int userRating, Bubbles& bubbles) override {
        layer_.addUserReactionBubble(userRating, bubbles);
    }
    std::vector<ProductAttribute> filterAttributesForBubbles(std::vector<ProductAttribute> attributes) const override {
        return layer_.filterAttributesForBubbles(std::move(attributes));
    }

private:
    DefaultShelfCustomizationLayer& layer_;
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

void DefaultShelfCustomizationLayer::addRatingBubble(double rating, std::vector<std::shared_ptr<KovaBubble>>& bubbles) {
    ShelfBubbleList().addRatingBubble(rating, bubbles);
}

void DefaultShelfCustomizationLayer::addUserReactionBubble(int userRating,
                                                           std::vector<std::shared_ptr<KovaBubble>>& bubbles) {
    ShelfBubbleList().addUserReactionBubble(userRating, bubbles);
}

std::vector<ProductAttribute> DefaultShelfCustomizationLayer::filterAttributesForBubbles(
    std::vector<ProductAttribute> attributes) const {
    return attributes;
}

}  // namespace kartova
