#include "RenderTest.hpp"

#include "render/PangoTextMeasurer.hpp"
#include "render/Scenes.hpp"
#include "support/GoldenImage.hpp"
#include "ui/views/View.hpp"

namespace kartova::render::test {
namespace {

class GoldenImageTest : public RenderTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        PangoTextMeasurer::install();
    }
    void TearDown() override {
        ui::setCurrentTextMeasurer(nullptr);
        RenderTest::TearDown();
    }
};

TEST_P(GoldenImageTest, MatchesTheGoldenImage) {
    const std::string name = GetParam();
    auto scene = makeScene(name);
    ASSERT_TRUE(scene);
    auto image = renderView(*scene, {.scale = 2});
    ASSERT_TRUE(image);
    EXPECT_TRUE(kartova::test::matchesGolden(*image, std::filesystem::path(KARTOVA_RENDER_GOLDEN_DIR) / (name + ".png"),
                                             KARTOVA_RENDER_ACTUAL_DIR));
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenImageTest, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) {
                             std::string id = info.param;
                             std::replace(id.begin(), id.end(), '-', '_');
                             return id;
                         });

TEST(SceneTest, UnknownNameGivesNoScene) { EXPECT_EQ(makeScene("no-such-scene"), nullptr); }

TEST(GoldenCompareTest, CountsPixelsBeyondTheTolerance) {
    auto image = [](std::initializer_list<int> reds) {
        std::vector<std::uint8_t> px;
        for (int r : reds) px.insert(px.end(), {std::uint8_t(r), 0, 0, 255});
        return ui::Image(4, 1, std::move(px));
    };
    const auto expected = image({100, 100, 100, 100});
    const auto d = kartova::test::compareImages(image({100, 124, 125, 200}), expected);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.differing, 2u);  // 24 is within the tolerance, 25 and 100 are not
    EXPECT_EQ(d.largest, 100);
    EXPECT_FALSE(kartova::test::compareImages(ui::Image(2, 2, std::vector<std::uint8_t>(16)), expected).sameSize);
}

}  // namespace
}  // namespace kartova::render::test
