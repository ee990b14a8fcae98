#include "kartova/elements/reusable/bubbles/BubbleCollectionViewCell.hpp"
#include "support/ScreenTest.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

// A horizontal strip of square cells in which every odd item is half faded.
class FadingStripLayout : public ui::CollectionViewFlowLayout {
public:
    explicit FadingStripLayout(double side) {
        setScrollDirection(ui::ScrollDirection::horizontal);
        setItemSize({side, side});
        setMinimumLineSpacing(0);
        setMinimumInteritemSpacing(0);
    }
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override {
        auto all = ui::CollectionViewFlowLayout::layoutAttributesForElements(rect);
        for (auto& a : all) fade(a);
        return all;
    }
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(const ui::IndexPath& indexPath) const override {
        auto a = ui::CollectionViewFlowLayout::layoutAttributesForItem(indexPath);
        if (a) fade(*a);
        return a;
    }

private:
    static void fade(ui::CollectionViewLayoutAttributes& a) {
        if (a.category == ui::ElementCategory::cell && a.indexPath.item % 2 == 1) a.alpha = 0.5;
    }
};

// One nib cell kind: its nib, how a bubble goes in and where its picture view is.
struct NibKind {
    const char* nib;
    const char* outlet;
    std::function<KovaBubblePtr(double roundness)> makeBubble;
    std::function<void(ui::CollectionViewCell&, const KovaBubblePtr&)> setBubble;
    std::function<std::shared_ptr<ui::ImageView>(ui::CollectionViewCell&)> picture;
};

const std::vector<NibKind>& nibKinds() {
    static const std::vector<NibKind> kinds{
        {ImageBubbleCollectionViewCell::kNibName, "imageView",
         [](double roundness) -> KovaBubblePtr {
             return std::make_shared<ImageBubble>("milk", std::nullopt, ui::Color::redColor(), 2.0, roundness, false,
                                                  nullptr, std::nullopt, ui::Color::clear(), "");
         },
         [](ui::CollectionViewCell& cell, const KovaBubblePtr& bubble) {
             dynamic_cast<ImageBubbleCollectionViewCell&>(cell).bubble = std::dynamic_pointer_cast<ImageBubble>(bubble);
         },
         [](ui::CollectionViewCell& cell) { return dynamic_cast<ImageBubbleCollectionViewCell&>(cell).imageView.lock(); }},
        {RatingBubbleCell::kNibName, "ratingImage",
         [](double roundness) -> KovaBubblePtr {
             auto bubble = std::make_shared<RatingBubble>(nullptr, std::nullopt);
             bubble->roundnessScale = roundness;
             bubble->borderColor = ui::Color::redColor();
             bubble->borderWidth = 2.0;
             return bubble;
         },
         [](ui::CollectionViewCell& cell, const KovaBubblePtr& bubble) {
             dynamic_cast<RatingBubbleCell&>(cell).bubble = std::dynamic_pointer_cast<RatingBubble>(bubble);
         },
         [](ui::CollectionViewCell& cell) { return dynamic_cast<RatingBubbleCell&>(cell).ratingImage.lock(); }},
    };
    return kinds;
}

// Items with a bubble (and a picture the owner puts in) or none; cells come from the nib.
class NibBubbleSource : public ui::CollectionViewDataSource {
public:
    explicit NibBubbleSource(const NibKind& kind) : kind_(kind) {}
    long numberOfItemsInSection(ui::CollectionView&, long) override { return long(items.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& cv, const ui::IndexPath& ip) override {
        auto cell = cv.dequeueReusableCell("bubble", ip);
        const auto& item = items[std::size_t(ip.item)];
        if (item.bubble) {
            kind_.setBubble(*cell, item.bubble);
            if (auto picture = kind_.picture(*cell)) picture->setImage(item.picture);
        }
        return cell;
    }

    struct Item {
        KovaBubblePtr bubble;
        std::shared_ptr<const ui::Image> picture;
    };
    std::vector<Item> items;

private:
    const NibKind& kind_;
};

class BubbleCollectionViewCellTest : public test::ScreenTest {
protected:
    void SetUp() override {
        test::ScreenTest::SetUp();
        ImageBubbleCollectionViewCell::registerNib(ui::ScreenRegistry::shared());
        RatingBubbleCell::registerNib(ui::ScreenRegistry::shared());
    }

    std::shared_ptr<ui::CollectionView> strip(const NibKind& kind, NibBubbleSource& source, double side) {
        layout = std::make_shared<FadingStripLayout>(side);
        auto cv = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, 200, side}, layout);
        cv->registerNib("bubble", kind.nib);
        cv->setDataSource(&source);
        cv->layoutIfNeeded();
        return cv;
    }

    std::shared_ptr<FadingStripLayout> layout;
};

TEST_F(BubbleCollectionViewCellTest, NibsMakeTheirCellWithAClippedRasterisedAspectFillPicture) {
    auto& registry = ui::ScreenRegistry::shared();
    for (const auto& kind : nibKinds()) {
        SCOPED_TRACE(kind.nib);
        auto cell = registry.loadNib<ui::CollectionViewCell>(kind.nib);
        ASSERT_TRUE(cell);
        auto picture = kind.picture(*cell);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->superview(), cell->contentView().get());
        EXPECT_EQ(ui::outletsOf(*cell).get<ui::ImageView>(kind.outlet), picture);
        EXPECT_TRUE(picture->layer().shouldRasterize());
        EXPECT_EQ(picture->layer().rasterizationScale(), ui::Screen::main().scale());
        EXPECT_TRUE(picture->clipsToBounds());
        EXPECT_EQ(picture->contentMode(), ui::ContentMode::scaleAspectFill);
    }
    // Each nib makes its own kind only.
    EXPECT_EQ(registry.loadNib<RatingBubbleCell>(ImageBubbleCollectionViewCell::kNibName), nullptr);
    EXPECT_EQ(registry.loadNib<ImageBubbleCollectionViewCell>(RatingBubbleCell::kNibName), nullptr);
}

TEST_F(BubbleCollectionViewCellTest, DequeuedCellsTakeTheirAttributesAndRoundTheirPictureToTheContentWidth) {
    // roundness -> corner radius in a 40-point cell, and after the layout grows it to 60 points.
    const std::map<double, std::pair<double, double>> radii{
        {1.0, {20, 30}}, {1.5, {20, 30}}, {0.5, {10, 15}}, {0.0, {0, 0}}, {-0.2, {0, 0}}};
    for (const auto& kind : nibKinds()) {
        for (const auto& [roundness, radius] : radii) {
            SCOPED_TRACE(std::string(kind.nib) + " roundness " + std::to_string(roundness));
            NibBubbleSource source(kind);
            for (int i = 0; i < 4; ++i) source.items.push_back({kind.makeBubble(roundness), nullptr});
            auto cv = strip(kind, source, 40);
            for (long item : {0L, 1L}) {
                auto* cell = cv->cellForItem(ui::IndexPath::forItem(item, 0));
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->frame(), (ui::Rect{40.0 * double(item), 0, 40, 40}));
                EXPECT_DOUBLE_EQ(cell->alpha(), item == 1 ? 0.5 : 1.0);
                auto picture = kind.picture(*cell);
                EXPECT_DOUBLE_EQ(picture->layer().cornerRadius(), radius.first);
                EXPECT_DOUBLE_EQ(picture->layer().borderWidth(), 2.0);
                EXPECT_EQ(picture->layer().borderColor(), ui::Color::redColor());
            }
            // New attributes ask for a layout pass, which measures the content view anew.
            layout->setItemSize({60, 60});
            cv->setFrame({0, 0, 200, 60});
            cv->layoutIfNeeded();
            auto* grown = cv->cellForItem(ui::IndexPath::forItem(1, 0));
            ASSERT_NE(grown, nullptr);
            EXPECT_EQ(grown->frame(), (ui::Rect{60, 0, 60, 60}));
            EXPECT_DOUBLE_EQ(kind.picture(*grown)->layer().cornerRadius(), radius.second);
        }
    }
}

TEST_F(BubbleCollectionViewCellTest, ReusedCellsShowNothingOfTheirLastBubble) {
    const auto milk = ui::Image::filled({4, 4}, ui::Color::blueColor(), 1);
    for (const auto& kind : nibKinds()) {
        SCOPED_TRACE(kind.nib);
        NibBubbleSource source(kind);
        // Five bubbles with pictures, then items with nothing to show.
        for (int i = 0; i < 5; ++i) source.items.push_back({kind.makeBubble(1.0), milk});
        for (int i = 0; i < 15; ++i) source.items.push_back({nullptr, nullptr});
        auto cv = strip(kind, source, 40);
        std::vector<ui::CollectionViewCell*> first = cv->visibleCells();
        ASSERT_EQ(first.size(), 5u);
        cv->setContentOffset({400, 0});
        cv->layoutIfNeeded();
        const auto now = cv->visibleCells();
        ASSERT_EQ(now.size(), 5u);
        for (auto* cell : now) {
            EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "a new cell instead of a reused one";
            auto picture = kind.picture(*cell);
            EXPECT_EQ(picture->image(), nullptr);
            EXPECT_DOUBLE_EQ(picture->layer().cornerRadius(), 0);
            EXPECT_DOUBLE_EQ(picture->layer().borderWidth(), 0);
        }
    }
}

}  // namespace
}  // namespace kartova
