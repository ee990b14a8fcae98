#include "demobackend/Packshots.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/DefaultPriceView.hpp"
#include "kartova/shelfparts/tile/LoyaltyPriceView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/shelfparts/tile/ShelfTileScreens.hpp"
#include "ShelfTileTest.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

// What a tile's caption needs clear around its text: its shadow blurs about 3 points, half a
// point down, and a packshot's text should not read as touching it.
constexpr double kTextClearance = 4;

// The registered previews, drawn from a small catalogue with packshots, in English and Hebrew.
class ShelfTileScreensTest : public test::ShelfTileTest {
protected:
    void SetUp() override {
        ShelfTileTest::SetUp();
        registerShelfTileScreens(ui::ScreenRegistry::shared());
        servePackshots(Json::parse(R"({
            "p1": {"name": "Greek yoghurt", "brand": "Hollow Farm", "measure": 0},
            "p2": {"name": "Sourdough loaf", "brand": "Kestrel", "measure": 0},
            "p3": {"name": "Sparkling water", "brand": "Marrowby", "measure": 2},
            "p4": {"name": "Red apples", "brand": "Northfield", "measure": 1},
            "p5": {"name": "Dark chocolate", "brand": "Alder & Finch", "measure": 0}})"));
        pictured("p1", Json::object(), {{"productVariantInventoryPrice", 6.9},
                                        {"productVariantInventoryPromotions", Json::array({promotion("n1", "4.9")})}});
        pictured("p2", Json::object(), {{"productVariantInventoryPrice", 12.5}});
        pictured("p3", Json::object(), {{"productVariantInventoryPrice", 3.2},
                                        {"productVariantInventoryPromotions", Json::array({promotion("l1", "2.9", true)})}});
        pictured("p4",
                 Json{{"productMeasure", 1},
                      {"productSaleStep", 0.5},
                      {"productAttributes", Json::array({attribute(7, "Average weight", "1.2", "isAverageWeightAvailable")})}},
                 {{"productVariantInventoryPrice", 9.9}});
        pictured("p5", Json{{"productIsActive", false}}, {{"productVariantInventoryPrice", 8.0}});
    }

    // Where the tile's quantity text is drawn, in the tile's container: one line centred in the
    // caption.
    static ui::Rect countTextRect(ProductView& tile) { return textRect(*tile.countLabel, tile.containerView().get()); }

    // Where a label's one centred line is drawn, in `container`.
    static ui::Rect textRect(const ui::Label& label, const ui::View* container) {
        const auto bounds = label.bounds();
        const auto text = label.sizeThatFits({bounds.width(), 0});
        const double width = std::min(text.width, bounds.width()), height = std::min(text.height, bounds.height());
        return label.convertRectTo({bounds.midX() - width / 2, bounds.midY() - height / 2, width, height}, container);
    }

    // Where the packshot shown by the tile prints the product's name, in the tile's container.
    static ui::Rect packshotNameRect(ProductView& tile, std::int64_t measure) {
        return packshotAreaRect(tile, demo::packshotNameArea(measure));
    }

    // Where the packshot shown by the tile writes `area`, in the tile's container.
    static ui::Rect packshotAreaRect(ProductView& tile, const demo::PackshotArea& area) {
        const auto picture = tile.imageView->imageRect();
        return tile.imageView->convertRectTo({picture.minX() + area.x * picture.width(), picture.minY() + area.y * picture.height(),
                                              area.width * picture.width(), area.height * picture.height()},
                                             tile.containerView().get());
    }

    std::vector<std::shared_ptr<ProductView>> tiles(ui::ViewController& screen) {
        std::vector<std::shared_ptr<ProductView>> found;
        for (const auto& subview : screen.view().subviews()) {
            for (const auto& inner : subview->subviews()) {
                if (auto tile = std::dynamic_pointer_cast<ProductView>(inner)) found.push_back(tile);
            }
        }
        return found;
    }
};

TEST_F(ShelfTileScreensTest, ProductViewRowShowsEachTileState) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = showRegistered("Shelf/ProductView");
        auto row = tiles(*screen);
        ASSERT_EQ(row.size(), 5u);
        ASSERT_TRUE(runUntil([&] {
            for (const auto& tile : row) {
                if (tile->prdID != "p5" && !tile->originalImage()) return false;
            }
            return true;
        }));
        settle();
        EXPECT_FALSE(row[0]->promoContainer->isHidden());
        EXPECT_EQ(row[1]->countLabel->text(), "3");
        EXPECT_EQ(row[3]->countLabel->text(), "1");  // 2 steps of half a kilogram
        // The whole average-weight caption, the unit's name included. (After a switch to Hebrew
        // the fixture still holds the English shared texts ahead of the Hebrew ones.)
        if (std::string(language) == "en") { EXPECT_EQ(row[3]->averageWeightLabel()->text(), "approx.-1.2 kg per unit"); }
        // The quantity written over a tile's picture keeps off the name printed on the package.
        for (const auto& tile : {row[1], row[3]}) {
            const auto written = countTextRect(*tile);
            const auto name = packshotNameRect(*tile, tile->prdID == "p4" ? 1 : 0);
            EXPECT_FALSE(written.intersects(name)) << tile->prdID << ": the quantity " << tile->countLabel->text()
                                                   << " is written over the name";
        }
        // So does the unit written under a weighed product's quantity, on the shelf's tiles of
        // every phone (a tile is 0.55 of the screen's width) and on every package shape.
        const auto& weighed = row[3];
        const auto& unit = *weighed->averageWeightLabel();
        ASSERT_FALSE(unit.text().empty());
        for (const auto& device : ui::DeviceProfile::all()) {
            const double screenWidth = device.screenSize.width;
            const double side = 0.55 * screenWidth;
            weighed->recalculateContainerFrame({side, side});
            for (const std::int64_t measure : {0, 1, 2}) {
                SCOPED_TRACE(device.name + " screen " + std::to_string(screenWidth) + ", measure " +
                             std::to_string(measure));
                const auto written = textRect(unit, weighed->containerView().get());
                const auto quantity = countTextRect(*weighed);
                const auto name = packshotNameRect(*weighed, measure);
                EXPECT_FALSE(written.intersects(name)) << "the unit \"" << unit.text() << "\" spans " << written.minY()
                                                       << "-" << written.maxY() << " pt; the name " << name.minY() << "-"
                                                       << name.maxY() << " pt";
                // Nor the brand's box, with room for the unit's shadow between them.
                const auto brand = packshotAreaRect(*weighed, demo::packshotBrandArea(measure));
                EXPECT_FALSE(written.insetBy(0, -kTextClearance).intersects(brand))
                    << "the unit \"" << unit.text() << "\" spans " << written.minY() << "-" << written.maxY()
                    << " pt; the brand " << brand.minY() << "-" << brand.maxY() << " pt";
                EXPECT_FALSE(quantity.intersects(name)) << "the quantity spans " << quantity.minY() << "-" << quantity.maxY();
                for (const auto* badge : {weighed->promoContainer.get(), weighed->favoriteContainer.get()}) {
                    const auto corner = badge->convertRectTo(badge->bounds(), weighed->containerView().get());
                    EXPECT_FALSE(corner.intersects(name)) << "a corner badge spans " << corner.minX() << "-" << corner.maxX()
                                                          << " pt; the name " << name.minX() << "-" << name.maxX() << " pt";
                }
            }
        }
        EXPECT_GT(row[2]->frame().size.width, row[1]->frame().size.width);
        const double mirror = std::string(language) == "he" ? -1 : 1;
        EXPECT_DOUBLE_EQ(row[2]->containerView()->transform().a, mirror * 1.6);
        png(std::string("shelf-product-view-") + language);
    }
}

TEST_F(ShelfTileScreensTest, PriceViewsShowEveryKind) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = showRegistered("Shelf/PriceViews");
        settle();
        auto& outlets = ui::outletsOf(screen->view());
        auto promoted = outlets.get<DefaultPriceView>("defaultPromotionPriceView");
        ASSERT_TRUE(promoted);
        ASSERT_TRUE(runUntil([&] { return !promoted->newPriceLabel()->text().empty(); }));
        EXPECT_EQ(promoted->priceLabel()->text(), "4.90" + PlatformCurrencySymbol());
        auto loyalty = outlets.get<LoyaltyPriceView>("loyaltyPriceView");
        ASSERT_TRUE(loyalty);
        EXPECT_FALSE(loyalty->loyaltyPriceLabel.lock()->isHidden());
        png(std::string("shelf-price-views-") + language);
    }
}

}  // namespace
}  // namespace kartova
