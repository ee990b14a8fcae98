// The products' 360-degree videos the backend draws.
#include "demobackend/TestBackend.hpp"

#include "media/VideoAsset.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kartova::demo {
namespace {

TEST(PanoramaServiceTest, ServesATurningVideoPerProductWithItsTimeAndPointsTheConfigurationHere) {
    char pattern[] = "/tmp/kartova-panoramas-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    std::ofstream(folder / "catalogue.json") << R"({"version": 3, "defaultStoreId": "1"})";
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    httplib::Client http(backend.baseURL());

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

}  // namespace
}  // namespace kartova::demo
