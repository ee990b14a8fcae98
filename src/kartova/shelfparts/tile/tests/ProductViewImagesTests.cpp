#include "kartova/shelfparts/tile/ProductView.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "ShelfTileTest.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>


namespace kartova {
namespace {

// Tiles against the demo backend's packshots: a catalogue folder naming the test's variants.
class ProductViewImagesTest : public test::ShelfTileTest {
protected:
    void SetUp() override {
        ShelfTileTest::SetUp();
        servePackshots(Json::parse(R"({"milk": {"name": "Oat milk", "brand": "Hollow Farm", "measure": 2},
                                      "rice": {"name": "Basmati rice", "brand": "Kestrel", "measure": 1}})"));
    }

    std::size_t picturesServed() const {
        std::size_t n = 0;
        for (const auto& request : backend->requests()) n += request.path.rfind("/img/", 0) == 0;
        return n;
    }

    // The unavailable-product image is made afresh while the theme has no picture for it.
    static bool isUnavailableImage(const std::shared_ptr<const ui::Image>& image) {
        const auto expected = Manager::getUnavailableProductImage(false);
        return image && image->pixelWidth() == expected->pixelWidth() && image->pixels() == expected->pixels();
    }

    static bool isGrey(const ui::Image& image) {
        const auto& pixels = image.pixels();
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            if (pixels[i] != pixels[i + 1] || pixels[i + 1] != pixels[i + 2]) return false;
        }
        return true;
    }
};

TEST_F(ProductViewImagesTest, PlaceholderThenPreviewThenTheProductPicture) {
    auto milk = pictured("milk");
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(milk, false, std::nullopt, false, false);
    EXPECT_EQ(tile->imageView->image(), Manager::getProductPlaceHolder(false));
    EXPECT_EQ(tile->downloadImageID, std::string(emptyStringID));  // the addresses come on a later turn
    ASSERT_TRUE(runUntil([&] { return tile->originalImage() != nullptr; }));
    EXPECT_EQ(tile->downloadImageID, "milk");
    EXPECT_EQ(tile->imageView->image(), tile->originalImage());
    EXPECT_FALSE(isGrey(*tile->originalImage()));
    const auto served = backend->requests();
    ASSERT_EQ(picturesServed(), 2u);
    std::vector<std::string> paths;
    for (const auto& r : served) {
        if (r.path.rfind("/img/", 0) == 0) paths.push_back(r.path);
    }
    EXPECT_NE(paths[0].find("/products/milk/"), std::string::npos);
    EXPECT_NE(paths[0].find("/shadow/1"), std::string::npos);  // the faint preview first
    EXPECT_EQ(paths[1].find("/shadow/"), std::string::npos);
}

TEST_F(ProductViewImagesTest, ThePreviewIsTheShadowPictureWithAFifthOfItsAlpha) {
    auto milk = pictured("milk");
    std::optional<ProductImageURLs> urls;
    milk.getAsyncImageURL("", false, 1, [&urls](std::optional<ProductImageURLs> found) { urls = std::move(found); });
    ASSERT_TRUE(runUntil([&] { return urls.has_value(); }));
    ASSERT_TRUE(urls->shadowURL);
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(milk, false, std::nullopt, false, false);
    ASSERT_TRUE(runUntil([&] { return tile->originalImage() != nullptr; }));
    const auto shadow = KVImageDownloader::cache().object(*urls->shadowURL);
    const auto preview = KVImageDownloader::cache().object(*urls->shadowURL + "#faint");
    ASSERT_TRUE(shadow && preview);
    ASSERT_EQ(preview->pixelWidth(), shadow->pixelWidth());
    ASSERT_EQ(preview->pixelHeight(), shadow->pixelHeight());
    EXPECT_EQ(preview->scale(), shadow->scale());
    const auto& faint = preview->pixels();
    const auto& source = shadow->pixels();
    std::size_t seen = 0, translucent = 0;
    for (std::size_t i = 0; i < source.size(); i += 4) {
        const auto alpha = std::lround(source[i + 3] * 0.2);
        if (faint[i + 3] != alpha) {
            ADD_FAILURE() << "pixel " << i / 4 << ": alpha " << int(faint[i + 3]) << " for " << int(source[i + 3]);
            break;
        }
        translucent += source[i + 3] > 0;
        // The colour stays as it is: only its cover changes.
        if (source[i + 3] > 0 && !std::equal(faint.begin() + std::ptrdiff_t(i), faint.begin() + std::ptrdiff_t(i) + 3,
                                             source.begin() + std::ptrdiff_t(i))) {
            ADD_FAILURE() << "pixel " << i / 4 << " changed its colour";
            break;
        }
        ++seen;
    }
    EXPECT_EQ(seen, source.size() / 4);
    EXPECT_GT(translucent, 0u);  // the shadow has something to fade
}

TEST_F(ProductViewImagesTest, RebindingTheSameProductKeepsThePictureUntilItsAvailabilityChanges) {
    auto milk = pictured("milk");
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(milk, false, std::nullopt, false, false);
    ASSERT_TRUE(runUntil([&] { return tile->originalImage() != nullptr; }));
    const auto sentinel = ui::Image::filled(ui::Size(2, 2), ui::Color::redColor());
    tile->imageView->setImage(sentinel);
    tile->setProduct(milk, false, std::nullopt, false, false);
    drain();
    EXPECT_EQ(tile->imageView->image(), sentinel);

    const auto chain = tile->imageDownloaderDisposable;
    create("Product", {{"productId", "milk"}, {"productIsActive", false}});
    tile->setProduct(*Manager::DBGetProductByID("milk"), false, std::nullopt, false, false);
    EXPECT_EQ(tile->imageView->image(), sentinel);  // its picture was loaded: no placeholder again
    EXPECT_FALSE(tile->prdIsAvailable);
    ASSERT_TRUE(runUntil([&] { return tile->imageDownloaderDisposable != chain; }));  // loaded anew
}

TEST_F(ProductViewImagesTest, AProductThatCannotBeBoughtShowsItsPictureInGrey) {
    // In stock but no longer sold: the tile greys it.
    auto rice = pictured("rice", Json{{"productIsActive", false}});
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(rice, false, std::nullopt, false, false);
    ASSERT_TRUE(runUntil([&] { return tile->originalImage() != nullptr; }));
    drain();
    ASSERT_NE(tile->imageView->image(), nullptr);
    EXPECT_NE(tile->imageView->image(), tile->originalImage());
    EXPECT_TRUE(isGrey(*tile->imageView->image()));
}

TEST_F(ProductViewImagesTest, ALoadForAProductNoLongerShownIsDropped) {
    auto milk = pictured("milk");
    auto gone = pictured("nopicture");  // the backend has no packshot for it
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(milk, false, std::nullopt, false, false);
    tile->setProduct(gone, false, std::nullopt, false, false);
    ASSERT_TRUE(runUntil([&] { return isUnavailableImage(tile->imageView->image()); }));
    drain();
    EXPECT_EQ(tile->originalImage(), nullptr);
    EXPECT_TRUE(isUnavailableImage(tile->imageView->image()));
    EXPECT_EQ(tile->prdID, "nopicture");
}

TEST_F(ProductViewImagesTest, PictureAddressesOfAProductNoLongerShownStartNoLoad) {
    auto milk = pictured("milk");
    auto bare = product("bare", Json::object(), {{"productVariantInventoryPrice", 1.0}});
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(milk, false, std::nullopt, false, false);  // its addresses come later
    tile->setProduct(bare, false, std::nullopt, false, false);
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(10));
    drain();
    EXPECT_EQ(picturesServed(), 0u);
    EXPECT_EQ(tile->downloadImageID, std::string(emptyStringID));
    EXPECT_TRUE(isUnavailableImage(tile->imageView->image()));
}

TEST_F(ProductViewImagesTest, AProductWithoutPictureShowsTheUnavailableImageAtOnce) {
    auto bare = product("bare", Json::object(), {{"productVariantInventoryPrice", 1.0}});
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(bare, false, std::nullopt, false, false);
    EXPECT_TRUE(isUnavailableImage(tile->imageView->image()));
    EXPECT_EQ(tile->originalImage(), nullptr);
    EXPECT_EQ(picturesServed(), 0u);
}

TEST_F(ProductViewImagesTest, ImageChangeNotificationsReachOnlyTilesNotYetReused) {
    auto milk = pictured("milk");
    auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120});
    tile->setProduct(milk, false, std::nullopt, false, false);
    ASSERT_TRUE(runUntil([&] { return tile->originalImage() != nullptr; }));
    const auto other = backend->baseURL() + "/img/products/rice/large/1";
    const auto post = [&](const std::string& productId) {
        foundation::NotificationCenter::defaultCenter().post(foundation::Notification(
            ProductView::changeImageNotification, nullptr, Json(), std::make_pair(other, productId)));
    };
    auto chain = tile->imageDownloaderDisposable;
    post("rice");  // another product's picture: not this tile's
    EXPECT_EQ(tile->imageDownloaderDisposable, chain);
    post("milk");
    EXPECT_NE(tile->imageDownloaderDisposable, chain);
    const auto originalBefore = tile->originalImage();
    ASSERT_TRUE(runUntil([&] { return tile->originalImage() != originalBefore; }));

    tile->prepareToReuse();
    tile->setProduct(milk, false, std::nullopt, false, false);
    ASSERT_TRUE(runUntil([&] { return tile->imageDownloaderDisposable != nullptr && tile->downloadImageID == "milk"; }));
    chain = tile->imageDownloaderDisposable;
    post("milk");
    EXPECT_EQ(tile->imageDownloaderDisposable, chain);
}

}  // namespace
}  // namespace kartova
