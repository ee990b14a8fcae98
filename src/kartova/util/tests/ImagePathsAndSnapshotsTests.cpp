#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "support/KartovaTest.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kartova {
namespace {

class ImagePathTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        const auto bundle = makeTempDir("bundle");
        foundation::FileLocations::setBundleResources(bundle);
        std::ofstream(bundle / "Platform.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict/>
</plist>
)";
    }
    void TearDown() override {
        ui::Screen::main().reset();
        KartovaTest::TearDown();
    }
    static void setImagesSupport(bool on) {
        Manager::defaultsSave(Json(on), "modules.images_support", DataStorageIdentificators::platform);
    }
    static void setScale(double scale) {
        auto profile = ui::DeviceProfile::standard();
        profile.scale = scale;
        ui::Screen::main().setProfile(profile);
    }
};

struct PathCase {
    const char* name;
    bool imagesSupport;
    ImageSize size;
    std::vector<std::string> stamps;
    bool shadowed;
    std::int64_t index;
    std::string expected;
};

class ImagePathCases : public ImagePathTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ImagePathCases, BuildsThePath) {
    const auto& c = GetParam();
    setImagesSupport(c.imagesSupport);
    EXPECT_EQ(Utilities::urlSuffix("ID", c.size, c.stamps, c.shadowed, c.index), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ImagePathCases,
    ::testing::Values(
        PathCase{"ProductsShadowSecond", true, ImageSize::medium, {"s1", "s2"}, true, 2, "/products/ID/medium/shadow/2?s2"},
        PathCase{"ProductsPlainFirst", true, ImageSize::large, {"s1", "s2"}, false, 1, "/products/ID/large/1?s1"},
        PathCase{"ProductsNoStamps", true, ImageSize::extra_large, {}, false, 1, "/products/ID/extra_large/1?"},
        PathCase{"IndexPastTheStampsUsesTheFirst", true, ImageSize::small, {"s1", "s2"}, false, 5, "/products/ID/small/5?s1"},
        PathCase{"IndexZeroUsesTheFirst", true, ImageSize::orig, {"s1", "s2"}, false, 0, "/products/ID/orig/0?s1"},
        PathCase{"NegativeIndexUsesTheFirst", false, ImageSize::orig, {"s1", "s2"}, false, -3, "/orig/s1.png"},
        PathCase{"PngPlainSecond", false, ImageSize::large, {"s1", "s2"}, false, 2, "/large/s2.png"},
        PathCase{"PngShadow", false, ImageSize::extra_small, {"s1"}, true, 1, "/extra_small/shadow/s1.png"},
        PathCase{"PngNoStamps", false, ImageSize::small, {}, false, 1, "/small/.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImagePathTest, AMissingSwitchChoosesThePngScheme) {
    EXPECT_EQ(Utilities::urlSuffix("ID", ImageSize::medium, {"s"}, false, 1), "/medium/s.png");
}

TEST_F(ImagePathTest, AutomaticFollowsTheScreenScaleOncePerProcess) {
    struct Case {
        double scale;
        const char* plain;
        const char* shadow;
    };
    for (const Case c : {Case{1.0, "small", "extra_small"}, Case{2.0, "medium", "small"}, Case{3.0, "large", "medium"},
                         Case{2.6, "medium", "small"}}) {
        foundation::resetSharedInstances();
        setImagesSupport(false);
        setScale(c.scale);
        EXPECT_EQ(Utilities::imageSize(), std::nullopt);
        EXPECT_EQ(Utilities::urlSuffix("ID", ImageSize::automatic, {"s"}, false, 1), "/" + std::string(c.plain) + "/s.png")
            << c.scale;
        EXPECT_EQ(Utilities::urlSuffix("ID", ImageSize::automatic, {"s"}, true, 1),
                  "/" + std::string(c.shadow) + "/shadow/s.png")
            << c.scale;
    }
    // Kept: a later change of scale does not change what automatic means.
    const auto kept = Utilities::imageSize();
    setScale(1.0);
    EXPECT_EQ(Utilities::urlSuffix("ID", ImageSize::automatic, {"s"}, false, 1), "/medium/s.png");
    EXPECT_EQ(Utilities::imageSize(), kept);
    EXPECT_EQ(Utilities::shadowImageSize(), ImageSize::small);
}

TEST(ImageSizeText, RoundTripsAndAutomaticIsNil) {
    for (auto size : {ImageSize::small, ImageSize::medium, ImageSize::large, ImageSize::extra_small,
                      ImageSize::extra_large, ImageSize::orig, ImageSize::automatic}) {
        EXPECT_EQ(imageSizeFromString(toString(size)), size);
    }
    EXPECT_EQ(toString(ImageSize::automatic), "nil");
    EXPECT_EQ(imageSizeFromString("huge"), std::nullopt);
}

// --- Map snapshots ---------------------------------------------------------------------------

const ui::Color kRed{1, 0, 0, 1};
const ui::Color kBlue{0, 0, 1, 1};
const ui::Color kGreen{0, 1, 0, 1};

class MapSnapshotTest : public test::KartovaTest {
protected:
    void TearDown() override {
        ui::Screen::main().reset();
        KartovaTest::TearDown();
    }

    struct Request {
        bool isStore = true;
        std::string lon = "5.0";
        std::string lat = "52.0";
        std::optional<ui::Size> size = ui::Size{100, 80};
        Utilities::ImagePtr pin;
    };

    // Calls for a snapshot; `calledInside` tells whether the answer came before the call returned.
    Utilities::ImagePtr snapshot(const Request& r, bool* calledInside = nullptr, bool wait = true) {
        auto result = std::make_shared<Utilities::ImagePtr>();
        auto called = std::make_shared<bool>(false);
        Utilities::getMapSnapShotForAddress(r.isStore, r.lon, r.lat, 3500, r.size, 44, r.pin,
                                            [result, called](Utilities::ImagePtr image) {
                                                *result = std::move(image);
                                                *called = true;
                                            });
        if (calledInside) *calledInside = *called;
        if (wait) {
            EXPECT_TRUE(runUntil([&] { return *called; }));
        }
        return *result;
    }

    static bool isColor(const ui::Image& image, double xPoints, double yPoints, const ui::Color& color) {
        const auto p = image.pixel(static_cast<int>(xPoints * image.scale()), static_cast<int>(yPoints * image.scale()));
        return std::abs(p.red - color.red) < 0.02 && std::abs(p.green - color.green) < 0.02 &&
               std::abs(p.blue - color.blue) < 0.02;
    }
};

TEST_F(MapSnapshotTest, PinIsThirtyPointsHighWithItsLeftAndTopFifteenPointsFromTheCentre) {
    Request r;
    r.pin = ui::Image::filled({10, 20}, kRed);  // drawn 15 x 30: the offset ignores the width
    const auto image = snapshot(r);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 200);  // 100 x 80 points at the standard screen's 2x
    EXPECT_EQ(image->pixelHeight(), 160);
    // The centre (50, 40) lies on the pin's right edge; the pin spans x 35..50, y 25..55.
    EXPECT_TRUE(isColor(*image, 35.5, 25.5, kRed));
    EXPECT_TRUE(isColor(*image, 49.5, 54.5, kRed));
    EXPECT_FALSE(isColor(*image, 50.5, 40, kRed));
    EXPECT_FALSE(isColor(*image, 34.5, 40, kRed));
    EXPECT_FALSE(isColor(*image, 40, 24.5, kRed));
    EXPECT_FALSE(isColor(*image, 40, 55.5, kRed));
}

TEST_F(MapSnapshotTest, ThemePinsForStoreAndAddress) {
    std::vector<std::string> asked;
    Utilities::setThemeImageLookup([&](std::string_view keyPath) -> Utilities::ImagePtr {
        asked.emplace_back(keyPath);
        return ui::Image::filled({20, 20}, keyPath == "LocationCellImage" ? kBlue : kGreen);
    });
    Request store;
    const auto storeImage = snapshot(store);
    Request address;
    address.isStore = false;
    address.lat = "52.5";
    const auto addressImage = snapshot(address);
    ASSERT_TRUE(storeImage && addressImage);
    EXPECT_TRUE(isColor(*storeImage, 45, 45, kBlue));
    EXPECT_TRUE(isColor(*addressImage, 45, 45, kGreen));
    EXPECT_EQ(asked, (std::vector<std::string>{"LocationCellImage",
                                               "Profile.BottomCardViews.AddressCard.AddressCardPinImage"}));
}

TEST_F(MapSnapshotTest, WithoutAnyPinTheMapAloneIsGiven) {
    Request r;
    r.size = std::nullopt;
    const auto image = snapshot(r);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 512);  // the map's default 256 points
    EXPECT_FALSE(isColor(*image, 128, 128, kRed));
}

TEST_F(MapSnapshotTest, ACachedCoordinateAnswersInsideTheCallAndOtherTextsMakeNewSnapshots) {
    Request r;
    r.pin = ui::Image::filled({10, 10}, kRed);
    bool inside = true;
    const auto first = snapshot(r, &inside);
    EXPECT_FALSE(inside);

    r.pin = ui::Image::filled({10, 10}, kBlue);  // ignored: the cached image answers
    const auto again = snapshot(r, &inside, false);
    EXPECT_TRUE(inside);
    EXPECT_EQ(again, first);

    r.lat = "52.00";  // the same place written differently is another key
    const auto other = snapshot(r, &inside);
    EXPECT_FALSE(inside);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_TRUE(isColor(*other, 45, 45, kBlue));
}

TEST_F(MapSnapshotTest, AMapKeptSmallerThanAskedIsDrawnAgainAtTheAskedSize) {
    Request r;
    r.pin = ui::Image::filled({10, 10}, kRed);
    const auto small = snapshot(r);
    ASSERT_TRUE(small);

    // Smaller or equal: the kept one answers at once.
    bool inside = false;
    r.size = ui::Size{50, 40};
    EXPECT_EQ(snapshot(r, &inside, false), small);
    EXPECT_TRUE(inside);

    // Larger: drawn again at that size, and kept in place of the small one.
    r.size = ui::Size{300, 240};
    const auto large = snapshot(r, &inside);
    EXPECT_FALSE(inside);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size().width, 300);
    EXPECT_EQ(large->size().height, 240);
    r.size = ui::Size{100, 80};
    EXPECT_EQ(snapshot(r, &inside, false), large);
    EXPECT_TRUE(inside);
}

TEST_F(MapSnapshotTest, TextsThatRunTogetherAlikeAreDifferentPlaces) {
    // "32.08" + "34.78" and "32.083" + "4.78" are the same characters side by side.
    Request r;
    r.lat = "32.08";
    r.lon = "34.78";
    r.pin = ui::Image::filled({10, 10}, kRed);
    const auto first = snapshot(r);
    r.lat = "32.083";
    r.lon = "4.78";
    r.pin = ui::Image::filled({10, 10}, kBlue);
    bool inside = true;
    const auto other = snapshot(r, &inside);
    EXPECT_FALSE(inside);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_TRUE(isColor(*other, 45, 45, kBlue));
}

TEST_F(MapSnapshotTest, AMapIsKeptOnDiskForTheNextLaunchAndABrokenFileIsDrawnAgain) {
    const auto file = foundation::FileLocations::caches() / "MapSnapshots" / "52.0_5.0.png";
    Request r;
    r.pin = ui::Image::filled({10, 10}, kRed);
    ASSERT_TRUE(snapshot(r));
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(file); }));

    // A new launch: the memory is empty, the disk answers (after the call, not inside it).
    foundation::resetSharedInstances();
    r.pin = ui::Image::filled({10, 10}, kBlue);
    bool inside = true;
    const auto stored = snapshot(r, &inside);
    EXPECT_FALSE(inside);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pixelWidth(), 200);
    EXPECT_TRUE(isColor(*stored, 45, 45, kRed));
    snapshot(r, &inside, false);
    EXPECT_TRUE(inside);  // and is in memory again

    foundation::resetSharedInstances();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a picture";
    const auto redrawn = snapshot(r);
    ASSERT_TRUE(redrawn);
    EXPECT_TRUE(isColor(*redrawn, 45, 45, kBlue));
}

TEST_F(MapSnapshotTest, TheCacheForgetsTheOldestCoordinatesBeyondItsLimit) {
    Request r;
    r.size = ui::Size{4, 4};
    for (std::size_t i = 0; i <= Utilities::kLocationImagesCountLimit; ++i) {
        r.lon = std::to_string(i);
        ASSERT_TRUE(snapshot(r));
    }
    bool inside = false;
    r.lon = std::to_string(Utilities::kLocationImagesCountLimit);  // the newest is still there
    snapshot(r, &inside, false);
    EXPECT_TRUE(inside);
    r.lon = "0";  // the oldest is gone and is drawn again
    snapshot(r, &inside);
    EXPECT_FALSE(inside);
}

TEST_F(MapSnapshotTest, UnparsableCoordinatesEndSilently) {
    for (const auto& [lat, lon] : std::vector<std::pair<std::string, std::string>>{{"abc", "5.0"}, {"52.0", ""}, {"52.0x", "5"}}) {
        Request r;
        r.lat = lat;
        r.lon = lon;
        bool inside = false;
        snapshot(r, &inside, false);
        drain();
        EXPECT_FALSE(inside) << lat << "," << lon;
    }
}

TEST(MapImageComposition, PinIsBlendedByItsAlphaAndClippedAtTheEdges) {
    const auto base = ui::Image::filled({4, 4}, {1, 1, 1, 1}, 2);
    const auto pin = ui::Image::filled({2, 2}, {0, 0, 0, 0.5});
    const auto out = Utilities::imageToImage(*base, *pin, {3, 3}, {2, 2});  // hangs off the corner
    ASSERT_EQ(out->pixelWidth(), 8);  // the standard screen's 2x
    const auto blended = out->pixel(7, 7);
    EXPECT_NEAR(blended.red, 0.5, 0.01);
    EXPECT_NEAR(blended.alpha, 1, 0.01);
    EXPECT_NEAR(out->pixel(5, 5).red, 1, 0.01);
}

}  // namespace
}  // namespace kartova
