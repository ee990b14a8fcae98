#include "BasketPanelTest.hpp"

#include "demobackend/Packshots.hpp"

#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "render/Renderer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace kartova {
namespace {

class BasketTileTest : public test::BrenmoorScreenTest {};

TEST_F(BasketTileTest, QuantitiesAreStepsTimesTheSaleStep) {
    struct Case {
        std::optional<std::string> quantity;
        std::optional<double> saleStep;
        std::string shows;
    };
    auto tile = ui::View::make<BasketItemCollectionCell>(ui::Rect{0, 0, 60, 60});
    tile->set("7", std::nullopt);
    for (const auto& c : {Case{"3", std::nullopt, "3"}, Case{"2", 0.5, "1"}, Case{"3", 0.25, "0.75"},
                          Case{"1.50", std::nullopt, "1.5"}, Case{"10", 0.1, "1"},
                          // Not a number: the text stays.
                          Case{"abc", 2.0, "1"}, Case{std::nullopt, 2.0, "1"}, Case{"1,5", std::nullopt, "1"}}) {
        SCOPED_TRACE(c.quantity.value_or("none"));
        tile->set(c.quantity, c.saleStep);
        EXPECT_EQ(tile->countLabel->text().value_or(""), c.shows);
    }
}

TEST_F(BasketTileTest, TheReplacementMarkComesAloneAndGoesWithTheNextQuantity) {
    auto tile = ui::View::make<BasketItemCollectionCell>(ui::Rect{0, 0, 60, 60});
    const auto marks = [&] {
        int count = 0;
        for (const auto& child : tile->subviews()) count += child == tile->swapImageView ? 1 : 0;
        return count;
    };
    tile->addSwaper();
    EXPECT_EQ(tile->imageView->alpha(), 0.5);
    EXPECT_EQ(marks(), 1);
    ASSERT_TRUE(tile->swapImageView);
    EXPECT_NEAR(tile->swapImageView->frame().size.width, 21, 0.01);
    tile->set("2", std::nullopt);
    EXPECT_EQ(tile->imageView->alpha(), 1);
    EXPECT_FALSE(tile->swapImageView);
    int pictures = 0;
    for (const auto& child : tile->subviews()) pictures += dynamic_cast<ui::ImageView*>(child.get()) ? 1 : 0;
    EXPECT_EQ(pictures, 1);
    tile->set("x", std::nullopt);
    tile->addSwaper();
    EXPECT_EQ(marks(), 1);
}

// The quantity is written across the middle of the tile's packshot; the name the demo packshots
// print on their label must stay clear of it, on the basket's grid tiles of every phone and in
// both languages (the order cards' tiles too).
TEST_F(BasketTileTest, TheQuantityKeepsOffTheNamePrintedOnThePackshot) {
    struct Case {
        const char* tile;
        ui::Float side;
    };
    const std::vector<Case> sides{{"compact basket grid", 320.0 / 6}, {"standard basket grid", 375.0 / 6},
                                  {"large basket grid", 414.0 / 6}, {"order card", 48}};
    for (const char* language : {"en", "he"}) {
        speak(language);
        for (const auto& [tileName, side] : sides) {
            for (const double step : {1.0, 0.1}) {
                for (const std::int64_t measure : {0, 1, 2}) {
                    SCOPED_TRACE(std::string(language) + ", " + tileName + ", step " + std::to_string(step) +
                                 ", measure " + std::to_string(measure));
                    auto tile = ui::View::make<BasketItemCollectionCell>(ui::Rect{0, 0, side, side});
                    tile->set("1", step);
                    const auto text = tile->countLabel->sizeThatFits({side, side});
                    ASSERT_GT(text.height, 0);
                    const ui::Rect written{(side - text.width) / 2, (side - text.height) / 2, text.width, text.height};
                    const auto area = demo::packshotNameArea(measure);
                    const ui::Rect name{area.x * side, area.y * side, area.width * side, area.height * side};
                    EXPECT_FALSE(written.intersects(name))
                        << "\"" << tile->countLabel->text().value_or("") << "\" reaches down to " << written.maxY()
                        << " pt; the name starts at " << name.minY() << " pt";
                }
            }
        }
    }
}

// The quantity keeps within the picture drawn in the tile: a weight wider than a narrow pack is
// shrunk to fit it, its text and font unchanged; a count that fits keeps its size.
TEST_F(BasketTileTest, TheQuantityIsShrunkToKeepWithinThePicture) {
    struct Case {
        const char* name;
        ui::Float pictureWidth;  // of a picture 100 high, drawn aspect-fit in a 48-point tile
        const char* quantity;
        bool shrunk;
    };
    const std::vector<Case> cases{{"a weight on a narrow tray", 50, "0.125", true},
                                  {"a weight on a square pack", 100, "0.1", false},
                                  {"a count on a narrow bottle", 40, "3", false},
                                  {"a long count on a narrow bottle", 40, "12", true}};
    for (const char* language : {"en", "he"}) {
        speak(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.name);
            const ui::Float side = 48;
            auto tile = ui::View::make<BasketItemCollectionCell>(ui::Rect{0, 0, side, side});
            const auto font = tile->countLabel->font();
            tile->imageView->setImage(ui::Image::filled({c.pictureWidth, 100}, ui::Color::white()));
            tile->set(c.quantity, std::nullopt);
            tile->layoutIfNeeded();
            EXPECT_EQ(tile->countLabel->text().value_or(""), c.quantity);
            EXPECT_EQ(tile->countLabel->font().pointSize, font.pointSize);
            const ui::Float drawnPicture = c.pictureWidth * side / 100;
            const auto text = tile->countLabel->usedRect({1e6, 1e6});
            const ui::Float written = text.width() * tile->countLabel->transform().a;
            EXPECT_LE(written, drawnPicture + 0.01) << "\"" << c.quantity << "\" " << written << " pt on a picture "
                                                     << drawnPicture << " pt wide";
            EXPECT_EQ(tile->countLabel->transform().a < 1, c.shrunk);
            // Centred on the tile either way.
            EXPECT_NEAR(tile->countLabel->center().x, side / 2, 0.01);
            EXPECT_NEAR(tile->countLabel->center().y, side / 2, 0.01);
        }
    }
}

// On a bag, a bottle or a box as the catalogue draws them, the quantity's ink stays on the
// package: nothing of a weight such as 0.1 is drawn on the empty sides of the picture, beside a
// bag's narrow top or a bottle's waist, on the basket's tiles or an order card's.
TEST_F(BasketTileTest, TheQuantitysInkStaysOnThePackage) {
    struct Tile {
        const char* name;
        ui::Size size;
    };
    const std::vector<Tile> tiles{{"compact basket grid", {320.0 / 6, 320.0 / 6}},
                                  {"standard basket grid", {375.0 / 6, 375.0 / 6}},
                                  {"order card", {62, 46}}};
    for (const char* language : {"en", "he"}) {
        speak(language);
        for (const auto& [tileName, size] : tiles) {
            for (const std::int64_t measure : {0, 1, 2}) {
                for (const char* quantity : {"0.1", "0.125", "3", "12"}) {
                    SCOPED_TRACE(std::string(language) + ", " + tileName + ", measure " + std::to_string(measure) +
                                 ", " + quantity);
                    auto tile = ui::View::make<BasketItemCollectionCell>(ui::Rect{{0, 0}, size});
                    tile->imageView->setImage(demo::packshotImage("Salmon Fillet", "Hollow Farm Seafood", measure,
                                                                  demo::packshotPixels("small"), false));
                    tile->set(quantity, std::nullopt);
                    tile->layoutIfNeeded();
                    ASSERT_EQ(tile->countLabel->text().value_or(""), quantity);
                    tile->countLabel->setHidden(true);
                    const auto package = render::renderView(*tile, {.scale = 2});
                    tile->countLabel->setHidden(false);
                    const auto drawn = render::renderView(*tile, {.scale = 2});
                    ASSERT_TRUE(package && drawn);
                    int spilt = 0;
                    int ink = 0;
                    for (int y = 0; y < drawn->pixelHeight(); ++y) {
                        for (int x = 0; x < drawn->pixelWidth(); ++x) {
                            const bool written = drawn->pixel(x, y).alpha > 0.5;
                            const bool onPackage = package->pixel(x, y).alpha > 0.05;
                            if (written && !onPackage) ++spilt;
                            if (written) ++ink;
                        }
                    }
                    EXPECT_GT(ink, 0);
                    EXPECT_EQ(spilt, 0) << "\"" << quantity << "\" leaves " << spilt
                                        << " pixels of ink beside the package";
                    // A single figure fits every package as it is: not shrunk for a box's
                    // rounded corners or a bag's top above and below the figure.
                    if (std::string(quantity) == "3") {
                        EXPECT_EQ(tile->countLabel->transform().a, 1);
                    }
                    // Centred on the tile either way.
                    EXPECT_NEAR(tile->countLabel->center().x, size.width / 2, 0.01);
                }
            }
        }
    }
}

std::string basketTileFixtureImage(const char* name) {
    std::ifstream file(test::sourceDir() / "tools/demo-backend/fixtures/files/Images" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class BasketTilePictureTest : public test::BasketPanelTest {
protected:
    std::string pathOf(const std::string& url) {
        const std::string rest = url.substr(server.url("").size());
        return rest.substr(0, rest.find('?'));
    }
};

TEST_F(BasketTilePictureTest, AReusedTileNeverShowsTheEarlierProductsPicture) {
    Manager::defaultsSave(Json(server.url("/img/")), Platform::Images::K_Base_Url, DataStorageIdentificators::platform);
    const auto a = Manager::DBGetProductByID(ids[0]);
    const auto b = Manager::DBGetProductByID(ids[1]);
    ASSERT_TRUE(a && b);
    const auto aURL = a->imageURL(1);
    const auto bURL = b->imageURL(1);
    ASSERT_TRUE(aURL && bURL && aURL->imageURL && bURL->imageURL);
    const std::string aPath = pathOf(*aURL->imageURL);
    const std::string bPath = pathOf(*bURL->imageURL);

    // A's picture (24 points) is answered only after B's (72 points) was: it arrives late.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool bServed = false;
        std::atomic<bool> aAnswered = false;
    };
    auto gate = std::make_shared<Gate>();
    const std::string small = basketTileFixtureImage("cart.png");
    const std::string large = basketTileFixtureImage("card@3x.png");
    server.on("GET", bPath, [gate, large](const test::RecordedRequest&) {
        {
            std::lock_guard lock(gate->mutex);
            gate->bServed = true;
        }
        gate->changed.notify_all();
        return test::Reply{200, large, "image/png"};
    });
    server.on("GET", aPath, [gate, small](const test::RecordedRequest&) {
        std::unique_lock lock(gate->mutex);
        gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->bServed; });
        gate->aAnswered = true;
        return test::Reply{200, small, "image/png"};
    });

    auto tile = ui::View::make<BasketItemCollectionCell>(ui::Rect{0, 0, 60, 60});
    tile->prdID = ids[0];
    tile->loadImages(*a);
    tile->loadImages(*a);  // the same product on the same tile downloads once
    ASSERT_TRUE(server.waitForCount(aPath, 1));
    tile->prepareForReuse();
    tile->prdID = ids[1];
    tile->loadImages(*b);

    ASSERT_TRUE(runUntil([&] {
        const auto image = tile->imageView->image();
        return image && image->size().width == 72;
    }, 10));
    ASSERT_TRUE(runUntil([&] { return gate->aAnswered.load(); }, 10));
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(10));
    settle(0.5);
    EXPECT_EQ(tile->imageView->image()->size().width, 72);
    EXPECT_EQ(server.count(aPath), 1u);
}

// An order card's tile writes its quantity while the product's picture is still on its way: when a
// narrow tray lands in place of the placeholder, the weight is fitted to it again, not left as wide
// as the tile.
TEST_F(BasketTilePictureTest, AQuantityWrittenBeforeThePictureLandsKeepsWithinIt) {
    const auto narrow = ui::Image::filled({40, 100}, ui::Color::white())->pngData();
    server.on("GET", "/narrow-tray.png", [narrow](const test::RecordedRequest&) {
        return test::Reply{200, std::string(narrow.begin(), narrow.end()), "image/png"};
    });
    const ui::Float side = 48;
    auto tile = ui::View::make<BasketItemCollectionCell>(ui::Rect{0, 0, side, side});
    // As an order line fills it: the picture asked for, then the quantity written.
    tile->setImageFromURL(server.url("/narrow-tray.png"));
    tile->set("0.125", std::nullopt);
    ASSERT_TRUE(runUntil([&] {
        const auto image = tile->imageView->image();
        return image && image->size().width == 40;
    }, 10));
    const ui::Float drawnPicture = 40 * side / 100;
    const ui::Float written = tile->countLabel->usedRect({1e6, 1e6}).width() * tile->countLabel->transform().a;
    EXPECT_EQ(tile->countLabel->text().value_or(""), "0.125");
    EXPECT_LE(written, drawnPicture + 0.01) << written << " pt written on a picture " << drawnPicture << " pt wide";
    EXPECT_NEAR(tile->countLabel->center().x, side / 2, 0.01);
}

}  // namespace
}  // namespace kartova
