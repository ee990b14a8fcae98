#include "RenderTest.hpp"

#include "render/PangoTextMeasurer.hpp"
#include "render/Scenes.hpp"
#include "ui/views/View.hpp"

#include <cstdlib>

namespace kartova::render::test {
namespace {

// Set to regenerate the golden images from what renders now.
constexpr const char* kUpdateVariable = "KARTOVA_UPDATE_GOLDEN";
// Antialiasing and font versions move edges a little between machines.
constexpr int kChannelTolerance = 24;
constexpr double kMaxDifferingShare = 0.002;

struct Difference {
    bool sameSize = false;
    std::size_t differing = 0;
    int largest = 0;
};

Difference compare(const ui::Image& actual, const ui::Image& expected) {
    Difference d;
    d.sameSize = actual.pixelWidth() == expected.pixelWidth() && actual.pixelHeight() == expected.pixelHeight();
    if (!d.sameSize) return d;
    const auto& a = actual.pixels();
    const auto& e = expected.pixels();
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(e[i + c])));
        d.largest = std::max(d.largest, worst);
        if (worst > kChannelTolerance) ++d.differing;
    }
    return d;
}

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

    const std::filesystem::path golden = std::filesystem::path(KARTOVA_RENDER_GOLDEN_DIR) / (name + ".png");
    if (std::getenv(kUpdateVariable) != nullptr) {
        ASSERT_TRUE(writePng(*image, golden));
        std::printf("updated %s\n", golden.c_str());
        return;
    }
    const auto expected = ui::Image::fromFile(golden);
    const Difference difference = expected ? compare(*image, *expected) : Difference{};
    const std::size_t allowed = std::size_t(kMaxDifferingShare * image->pixelWidth() * image->pixelHeight());
    if (expected && difference.sameSize && difference.differing <= allowed) return;

    const std::filesystem::path actual = std::filesystem::path(KARTOVA_RENDER_ACTUAL_DIR) / (name + ".png");
    ASSERT_TRUE(writePng(*image, actual));
    if (!expected) {
        FAIL() << "no golden image " << golden << "; this run's image is " << actual << " (set " << kUpdateVariable
               << "=1 to accept it)";
    }
    FAIL() << name << " differs from " << golden << ": "
           << (difference.sameSize ? std::to_string(difference.differing) + " pixels beyond tolerance, largest "
                                         "channel difference " + std::to_string(difference.largest)
                                   : std::string("sizes differ"))
           << "; see " << actual;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenImageTest, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) {
                             std::string id = info.param;
                             std::replace(id.begin(), id.end(), '-', '_');
                             return id;
                         });

TEST(SceneTest, UnknownNameGivesNoScene) { EXPECT_EQ(makeScene("no-such-scene"), nullptr); }

}  // namespace
}  // namespace kartova::render::test
