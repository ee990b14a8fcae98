#include "support/ScreenTest.hpp"

#include "render/PangoTextMeasurer.hpp"
#include "render/Renderer.hpp"
#include "render/ScreenShots.hpp"
#include "support/GoldenImage.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <cstdlib>

namespace kartova::test {

void ScreenTest::SetUp() {
    KartovaTest::SetUp();
    render::PangoTextMeasurer::install();
    useDevice(ui::DeviceProfile::standard());
}

void ScreenTest::TearDown() {
    if (window_) window_->setHidden(true);
    alerts_.reset();
    touch_.reset();
    navigation_.reset();
    window_.reset();
    KartovaTest::TearDown();
    ui::setCurrentTextMeasurer(nullptr);
}

void ScreenTest::useDevice(const ui::DeviceProfile& profile) {
    device_ = profile;
    ui::Screen::main().setProfile(profile);
    if (window_) window_->setHidden(true);
    navigation_.reset();
    window_ = std::make_shared<ui::Window>(profile.bounds());
    window_->makeKeyAndVisible();
    touch_ = std::make_unique<ui::TouchDriver>(window_);
    alerts_ = std::make_unique<ui::AlertDriver>(window_);
    drain();
}

void ScreenTest::showController(std::shared_ptr<ui::ViewController> screen, Container container) {
    std::shared_ptr<ui::ViewController> root = screen;
    navigation_.reset();
    if (container == Container::navigation) {
        navigation_ = ui::ViewController::make<ui::NavigationController>(screen);
        root = navigation_;
    }
    ui::setRootViewController(*window_, root);
    settle();
}

std::shared_ptr<ui::ViewController> ScreenTest::showRegistered(std::string_view name, Container container) {
    auto& registry = ui::ScreenRegistry::shared();
    const auto resolved = registry.resolveScreenName(name);
    if (!resolved) {
        ADD_FAILURE() << "no single registered screen is called \"" << name << "\"";
        return nullptr;
    }
    auto screen = registry.instantiateWithFixture(resolved->first, resolved->second);
    if (!screen) {
        ADD_FAILURE() << "the screen \"" << name << "\" could not be made";
        return nullptr;
    }
    showController(screen, container);
    return screen;
}

void ScreenTest::settle(double seconds) {
    drain();
    if (seconds > 0) advance(seconds);
}

std::string ScreenTest::failureText(const std::string& what) const {
    return what + "; the window shows:\n" + ui::finders::describe(*window_);
}

ui::View& ScreenTest::findView(std::string_view identifier) {
    if (auto* view = ui::finders::byIdentifier(*window_, identifier)) return *view;
    throw ScreenTestFailure(failureText("no view \"" + std::string(identifier) + "\""));
}

ui::View& ScreenTest::findText(std::string_view text) {
    if (auto* view = ui::finders::byText(*window_, text)) return *view;
    throw ScreenTestFailure(failureText("no visible view shows \"" + std::string(text) + "\""));
}

bool ScreenTest::exists(std::string_view identifier) {
    return ui::finders::byIdentifier(*window_, identifier) != nullptr;
}

std::filesystem::path ScreenTest::pngDirectory() {
    if (const char* dir = std::getenv("KARTOVA_SCREENS_DIR"); dir && *dir) return dir;
    return KARTOVA_SCREENS_DEFAULT_DIR;
}

std::shared_ptr<ui::Image> ScreenTest::snapshot() {
    window_->layoutIfNeeded();
    return render::renderView(*window_, {.scale = device_.scale, .presentation = true});
}

std::filesystem::path ScreenTest::png(const std::string& name) {
    const auto path = pngDirectory() / (name + ".png");
    auto image = snapshot();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!image || !render::writePng(*image, path)) ADD_FAILURE() << "cannot write " << path;
    return path;
}

::testing::AssertionResult ScreenTest::matchesGolden(const std::string& name, const std::filesystem::path& goldenDir) {
    auto image = snapshot();
    if (!image) return ::testing::AssertionFailure() << "the window drew nothing";
    return kartova::test::matchesGolden(*image, goldenDir / (name + ".png"), pngDirectory() / "golden-actual");
}

}  // namespace kartova::test
