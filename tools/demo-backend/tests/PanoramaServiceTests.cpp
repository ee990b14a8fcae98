// The products' 360-degree videos the backend draws.
#include "demobackend/Packshots.hpp"
#include "demobackend/TestBackend.hpp"

#include "media/VideoAsset.hpp"
#include "support/LoopbackClient.hpp"
#include "ui/images/Image.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace kartova::demo {
namespace {

// How many pixels of the frame's `area` (fractions of its side) are near white, and how many are
// dark and colourless (printed text, where the package's own colour is saturated).
struct AreaInk {
    int light = 0;
    int text = 0;
    int total = 0;
};

AreaInk inkIn(const ui::Image& frame, const PackshotArea& area) {
    AreaInk ink;
    const auto& rgba = frame.pixels();
    const int width = frame.pixelWidth(), height = frame.pixelHeight();
    for (int y = static_cast<int>(area.y * height); y < static_cast<int>((area.y + area.height) * height); ++y) {
        for (int x = static_cast<int>(area.x * width); x < static_cast<int>((area.x + area.width) * width); ++x) {
            const auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
            ++ink.total;
            if (low > 225) ++ink.light;
            if (high < 110 && high - low < 40) ++ink.text;
        }
    }
    return ink;
}

std::shared_ptr<ui::Image> frameOf(const std::string& video, const std::filesystem::path& file, double seconds) {
    std::ofstream(file, std::ios::binary) << video;
    const auto asset = media::FileVideoAsset::open(file);
    if (!asset) return nullptr;
    return asset->frameAt(media::MediaTime::fromSeconds(seconds, 600), nullptr, nullptr);
}

TEST(PanoramaServiceTest, ServesATurningVideoPerProductWithItsTimeAndPointsTheConfigurationHere) {
    char pattern[] = "/tmp/kartova-panoramas-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    std::ofstream(folder / "catalogue.json") << R"({"version": 3, "defaultStoreId": "1"})";
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    // The first answer draws the package, which starts the font machinery.
    auto http = test::loopbackClient(backend.baseURL());

    const auto config = http.Get("/api/app-config/10042?applicationId=10042");
    ASSERT_TRUE(config);
    EXPECT_EQ(Json::parse(config->body).at("data").at("product_panorama").at("videos_url_template"),
              backend.baseURL() + "/panorama/");

    const auto first = http.Get("/panorama/100001/360.mp4");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "video/mp4");
    const auto modified = first->get_header_value("Last-Modified");
    EXPECT_FALSE(modified.empty());
    const auto head = http.Head("/panorama/100001/360.mp4");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Last-Modified"), modified) << "the same copy until the backend restarts";
    const auto again = http.Get("/panorama/100001/360.mp4");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, first->body) << "drawn the same way every time";

    const auto file = folder / "v.mp4";
    std::ofstream(file, std::ios::binary) << first->body;
    auto video = media::FileVideoAsset::open(file);
    ASSERT_TRUE(video);
    EXPECT_FLOAT_EQ(video->nominalFrameRate(), 12);
    EXPECT_NEAR(video->duration().seconds(), 3.0, 0.01);
    EXPECT_EQ(http.Get("/panorama/..%2Fcatalogue.json/360.mp4")->status, 404);
    std::filesystem::remove_all(folder);
}

// The shopper turns the product she long-pressed: its package with the name on its label, read
// facing her and again half a turn on; a quarter turn on, the package is seen narrower.
TEST(PanoramaServiceTest, TheVideoTurnsTheProductsPackageWithItsNameOnTheLabel) {
    char pattern[] = "/tmp/kartova-panoramas-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    std::ofstream(folder / "catalogue.json") << R"({"version": 3, "defaultStoreId": "1"})";
    std::ofstream(folder / "packshots.json")
        << R"({"100001": {"name": "Whole Milk 3%", "brand": "Hollow Farm", "measure": 2}})";
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    // The first answer draws the package, which starts the font machinery.
    auto http = test::loopbackClient(backend.baseURL());
    const auto video = http.Get("/panorama/100001/360.mp4");
    ASSERT_TRUE(video);
    ASSERT_EQ(video->status, 200);

    const auto name = packshotNameArea(2);
    // The three-second video turns once: facing, a quarter turn, half a turn on.
    for (const double seconds : {0.0, 1.5}) {
        SCOPED_TRACE(seconds);
        const auto frame = frameOf(video->body, folder / "frame.mp4", seconds);
        ASSERT_TRUE(frame);
        const auto ink = inkIn(*frame, name);
        EXPECT_GT(ink.light, ink.total / 3) << "the label band";
        EXPECT_GT(ink.text, ink.total / 100) << "with the product's name printed on it";
    }
    const auto edge = frameOf(video->body, folder / "frame.mp4", 0.75);
    ASSERT_TRUE(edge);
    EXPECT_EQ(inkIn(*edge, PackshotArea{0.25, 0.5, 0.1, 0.05}).light, inkIn(*edge, PackshotArea{0.25, 0.5, 0.1, 0.05}).total)
        << "seen edge-on, the package leaves the white ground beside it";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kartova::demo
