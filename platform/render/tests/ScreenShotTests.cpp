#include "RenderTest.hpp"

#include "render/ScreenShots.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/views/View.hpp"

namespace kartova::render::test {
namespace {

/// A screen painted in one colour, which its fixture picks.
class SwatchScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        view().setBackgroundColor(colour);
        auto band = ui::View::make<ui::View>(ui::Rect{0, 0, 50, 50});
        band->setBackgroundColor(ui::Color::rgba(0, 0, 0));
        view().addSubview(band);
    }
    ui::Color colour = ui::Color::rgba(1, 0, 0);
};

using ScreenShotTest = RenderTest;

TEST_F(ScreenShotTest, DrawsARegisteredScreenWithItsFixtureOnTheDevice) {
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScreen("Shop", "Swatch", ui::ScreenRegistry::factoryOf<SwatchScreen>());
    registry.registerFixture("Shop", "Swatch", [](ui::ViewController& screen) {
        static_cast<SwatchScreen&>(screen).colour = ui::Color::rgba(0, 0, 1);
    });

    ScreenShotOptions options;
    options.device = ui::DeviceProfile::compact();
    auto image = renderRegisteredScreen(registry, "Swatch", options);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    EXPECT_TRUE(pixelIs(*image, 600, 1100, ui::Color::rgba(0, 0, 1)));
    EXPECT_TRUE(pixelIs(*image, 20, 80, ui::Color::rgba(0, 0, 0)));

    // In a navigation controller the bar covers the top of the screen.
    options.inNavigation = true;
    auto navigated = renderRegisteredScreen(registry, "Shop/Swatch", options);
    ASSERT_TRUE(navigated);
    EXPECT_FALSE(pixelIs(*navigated, 20, 80, ui::Color::rgba(0, 0, 0)));
    EXPECT_TRUE(pixelIs(*navigated, 600, 1100, ui::Color::rgba(0, 0, 1)));

    std::string error;
    EXPECT_EQ(renderRegisteredScreen(registry, "Shop/Nothing", options, &error), nullptr);
    EXPECT_NE(error.find("Shop/Nothing"), std::string::npos) << error;
}

}  // namespace
}  // namespace kartova::render::test
