#include "kartova/elements/reusable/bubbles/BubbleScreens.hpp"

#include "kartova/elements/reusable/bubbles/BubbleCollectionViewCell.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/reusable/bubbles/CommentBubble.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubble.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {

namespace {

// Address of the sample promotion's icon; the picture comes from the cache.
constexpr const char* kBubbleSamplePromotionIcon = "https://images.example.invalid/promotions/2-for-1.png";

// The strip as the shelf shows it over a centred product.
class BubbleViewPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "BubbleViewPreview"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        bubbleView = std::make_shared<BubbleView>(stripFrame(0));
        shopperBubbleView = std::make_shared<BubbleView>(stripFrame(1));
        view().addSubview(bubbleView);
        view().addSubview(shopperBubbleView);
        outlets().add("BubbleViewPreview", "bubbleView", bubbleView);
        outlets().add("BubbleViewPreview", "shopperBubbleView", shopperBubbleView);
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        bubbleView->setFrame(stripFrame(0));
        shopperBubbleView->setFrame(stripFrame(1));
    }

    // Shown once the strips have their size, as the shelf does when a product comes to the
    // middle. Five bubbles fill a strip, so the sample's sixth (the shopper's reaction) leads a
    // second strip with one- and two-line text bubbles.
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        auto sample = sampleProductBubbles();
        // Pieces with the plain apostrophe the catalogue's units and the language file's kilogram
        // (a plain quote) use, so one screen writes its unit marks one way.
        const std::string pieces = Utilities::isRTL() ? "\u05D9\u05D7'" : "pcs";
        // The litre as the language files write it, like the kilogram of the first strip; the
        // one-line bubble holds a few characters, so it gets a text that needs no translation.
        const std::string litre =
            ResourceManager::shared().LocalizedStringBy(kartova::keys::text::General::Measurements::literShortly);
        std::vector<KovaBubblePtr> shopper = {sample.back(), std::make_shared<TextBubble>("12", pieces, std::nullopt),
                                              std::make_shared<TextBubble>("2", litre, std::nullopt),
                                              std::make_shared<TextBubble>("", "1+1", std::nullopt)};
        sample.pop_back();
        bubbleView->showBubbles(sample);
        shopperBubbleView->showBubbles(shopper);
    }

    std::shared_ptr<BubbleView> bubbleView;
    std::shared_ptr<BubbleView> shopperBubbleView;

private:
    // Strips 80 points high around the middle of the screen, 40 points apart.
    ui::Rect stripFrame(int row) {
        const auto bounds = view().bounds();
        return {0, bounds.size.height / 2 - 100 + row * 120, bounds.size.width, 80};
    }
};

}  // namespace

std::vector<KovaBubblePtr> sampleProductBubbles() {
    namespace keys = keys::theme;
    auto& resources = ResourceManager::shared();
    auto ratingImage = resources.UIImageBy(keys::BubblesView::ratingBubbleImage, false);
    if (!ratingImage) ratingImage = std::make_shared<ui::Image>(0, 0, std::vector<std::uint8_t>{}, 1);

    Promotion promotion;
    promotion.set("promotionIcon", std::string(kBubbleSamplePromotionIcon));
    if (!KVImageDownloader::cache().object(kBubbleSamplePromotionIcon)) {
        if (auto icon = resources.UIImageBy(keys::BottomBar::basketButtonImage, false)) {
            KVImageDownloader::cache().setObject(kBubbleSamplePromotionIcon, icon);
        }
    }

    return {
        std::make_shared<DefaultRatingBubble>(ratingImage, 4.3),
        std::make_shared<CommentBubble>(keys::BubblesView::commentImage,
                                        resources.UIColorBy(keys::BubblesView::commentTintColor), std::nullopt),
        std::make_shared<FavoriteBubble>(keys::BubblesView::favoriteImage,
                                         resources.UIColorBy(keys::BubblesView::favoriteTintColor),
                                         resources.UIColorBy(keys::BubblesView::favoriteBackgroundColor)),
        std::make_shared<PromoBubble>(promotion),
        // The unit in the reader's language, as the language files write it.
        std::make_shared<TextBubble>("4.5", resources.LocalizedStringBy(kartova::keys::text::General::Measurements::kgShorty),
                                     std::nullopt),
        std::make_shared<UserReactionBubble>(std::nullopt, nullptr, "kartova_logo"),
    };
}

void registerBubbleScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Elements", "BubbleView", ui::ScreenRegistry::factoryOf<BubbleViewPreview>());
    ImageBubbleCollectionViewCell::registerNib(registry);
    RatingBubbleCell::registerNib(registry);
}

}  // namespace kartova
