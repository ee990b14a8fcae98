// An animated product picture on the carousel: it stands on its first frame until the strip
// enlarges the centred tile, then plays on the clock, and stops when the strip moves on.
#include "ShelfStripTest.hpp"

#include "demobackend/DemoBackend.hpp"
#include "demobackend/TestBackend.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/images/AnimatedImage.hpp"

#include <fstream>

namespace kartova {
namespace {

class ShelfStripGifTest : public test::ShelfStripTest {
protected:
    void SetUp() override {
        ShelfStripTest::SetUp();
        const auto folder = makeTempDir("packshots");
        std::ofstream(folder / "catalogue.json") << R"({"version": 1, "defaultStoreId": "1"})";
        std::ofstream(folder / "packshots.json") << R"({"g0": {"name": "Rice", "brand": "Kestrel", "measure": 1},
            "g1": {"name": "Fizz", "brand": "Pop", "measure": 2, "animated": true},
            "g2": {"name": "Tea", "brand": "Hollow Farm", "measure": 0}})";
        backend = std::make_unique<demo::DemoBackend>(
            demo::BackendOptions{.dataFolder = demo::projectFixturesFolder(), .catalogueFolder = folder});
        ASSERT_TRUE(backend->start());
        Manager::defaultsSave(Json(backend->baseURL() + "/img"), Platform::Images::K_Base_Url,
                              DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(true), Platform::Modules::K_Images_Support, DataStorageIdentificators::platform);
        KVImageDownloader::cache().removeAll();
    }
    void TearDown() override {
        ShelfStripTest::TearDown();
        backend.reset();
    }

    std::vector<Product> picturedProducts() {
        std::vector<Product> made;
        db().write([&] {
            for (int i = 0; i < 3; ++i) {
                const std::string id = "g" + std::to_string(i);
                made.emplace_back(db().create(
                    "Product",
                    Json{{"productId", id},
                         {"productName", id},
                         {"productRank", static_cast<double>(i)},
                         {"productIsActive", true},
                         {"productInventoryAvailable", true},
                         {"productVariants", Json::array({{{"productVariantId", id},
                                                           {"productVariantHasImage", true},
                                                           {"productVariantInventoryPrice", 2.5},
                                                           {"productVariantImages", "[\"" + id + "-stamp\"]"}}})}},
                    db::UpdatePolicy::modified));
            }
        });
        return made;
    }

    std::unique_ptr<demo::DemoBackend> backend;
};

TEST_F(ShelfStripGifTest, TheCentredTilesAnimatedPicturePlaysWhileTheStripEnlargesIt) {
    auto& shelf = showStripOf(picturedProducts());
    centre(1);
    auto tile = shelf.viewFor(1);
    ASSERT_EQ(tile->prdID, "g1");
    ASSERT_TRUE(runUntil([&] { return tile->GIFReady; }));
    ASSERT_TRUE(tile->isGIF);
    ASSERT_TRUE(tile->GIFData);
    const auto& frames = tile->GIFData->frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(tile->imageView->image(), frames[0].image);
    EXPECT_FALSE(tile->imageView->isAnimating());
    advance(0.3);
    EXPECT_EQ(tile->imageView->image(), frames[0].image) << "still until the strip asks";

    // A still neighbour is no animated tile.
    auto still = shelf.viewFor(0);
    ASSERT_TRUE(runUntil([&] { return still->originalImage() != nullptr; }));
    EXPECT_FALSE(still->isGIF);
    EXPECT_FALSE(still->GIFReady);

    shelf.makeCenterViewBigger();
    EXPECT_TRUE(tile->GIFStarted);
    EXPECT_TRUE(tile->mustBeBigger);
    EXPECT_TRUE(tile->imageView->isAnimating());
    advance(0.2);  // 0.15 s a frame
    EXPECT_EQ(tile->imageView->image(), frames[1].image);
    advance(0.3);
    EXPECT_EQ(tile->imageView->image(), frames[3].image);

    shelf.returnCenterViewToNormal();
    EXPECT_FALSE(tile->GIFStarted);
    EXPECT_FALSE(tile->imageView->isAnimating());
    const auto stopped = tile->imageView->image();
    advance(1);
    EXPECT_EQ(tile->imageView->image(), stopped);

    // A reused tile forgets the frames.
    tile->prepareToReuse();
    EXPECT_FALSE(tile->isGIF);
    EXPECT_FALSE(tile->GIFReady);
    EXPECT_FALSE(tile->GIFData);
}

// The picture is loaded again while it plays (a new address for the product): the frames come
// from the memory cache and play on, since the strip still wants them.
TEST_F(ShelfStripGifTest, APictureLoadedAgainWhileTheStripWantsItPlaysOn) {
    auto& shelf = showStripOf(picturedProducts());
    centre(1);
    auto tile = shelf.viewFor(1);
    ASSERT_TRUE(runUntil([&] { return tile->GIFReady; }));
    shelf.makeCenterViewBigger();
    const auto first = tile->GIFData;
    const auto url = Manager::DBGetProductByID("g1")->imageURL(1)->imageURL.value();
    tile->changeImageAtForAnother(foundation::Notification(ProductView::changeImageNotification, nullptr, Json(),
                                                           std::pair<std::string, std::string>(url, "g1")));
    EXPECT_FALSE(tile->GIFReady) << "the frames go with the load";
    ASSERT_TRUE(runUntil([&] { return tile->GIFReady; }));
    EXPECT_EQ(tile->GIFData, first) << "from the cache";
    EXPECT_TRUE(tile->imageView->isAnimating());
    advance(0.2);
    EXPECT_EQ(tile->imageView->image(), first->frames()[1].image);
}

}  // namespace
}  // namespace kartova
