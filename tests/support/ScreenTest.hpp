#pragma once

#include "support/KartovaTest.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/View.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kartova::test {

/// What a finder of the harness throws when the view is not there: the test stops with the
/// message, which holds the window's view tree.
class ScreenTestFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The fixture of screen tests: the shared fixture (manual clock, fresh folders and shared
/// instances) plus a key window on a device profile, the screen under test as its root (bare or
/// in a navigation controller), touch, keyboard and alert drivers, a call log, finders that fail
/// with a picture of the view tree, and PNGs of the window drawn with real (Pango) text metrics.
///
///     class BasketScreenTest : public kartova::test::ScreenTest {};
///     TEST_F(BasketScreenTest, ...) {
///         auto screen = show(std::make_shared<BasketViewController>(), Container::navigation);
///         touch().tap(find("BasketViewController_buyButton"));
///         png("basket-after-buy");
///     }
///
/// PNGs go to $KARTOVA_SCREENS_DIR when set, else to the build tree's screens/ folder.
class ScreenTest : public KartovaTest {
protected:
    enum class Container { bare, navigation };

    void SetUp() override;
    void TearDown() override;

    /// A new key window on `profile` (the main screen takes it); what was shown is dropped.
    void useDevice(const ui::DeviceProfile& profile);
    const ui::DeviceProfile& device() const { return device_; }
    ui::Window& window() { return *window_; }
    const std::shared_ptr<ui::Window>& windowPtr() const { return window_; }

    /// Makes `screen` the window's root (in a new navigation controller when asked) and lets
    /// its appearance settle.
    template <typename T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen, Container container = Container::bare) {
        showController(screen, container);
        return screen;
    }
    /// A screen of the shared screen registry by name ("Storyboard/Identifier" or a unique
    /// identifier), with its fixture; the test fails when there is none.
    std::shared_ptr<ui::ViewController> showRegistered(std::string_view name, Container container = Container::bare);
    /// The navigation controller `show` made (nullptr for a bare screen).
    ui::NavigationController* navigation() const { return navigation_.get(); }
    /// Runs the main clock on so transitions and animations end.
    void settle(double seconds = 1);

    ui::TouchDriver& touch() { return *touch_; }
    ui::KeyboardDriver& keyboard() { return keyboard_; }
    ui::AlertDriver& alerts() { return *alerts_; }
    ui::CallLog& calls() { return calls_; }

    /// The view with the accessibility identifier in the window (a T); throws ScreenTestFailure
    /// with the window's view tree when there is none or it is another type.
    template <typename T = ui::View>
    T& find(std::string_view identifier) {
        ui::View& view = findView(identifier);
        if (auto* typed = dynamic_cast<T*>(&view)) return *typed;
        throw ScreenTestFailure(failureText("the view \"" + std::string(identifier) + "\" is a " + view.typeName() +
                                            ", not the type asked for"));
    }
    /// The visible view showing exactly `text`; throws like find.
    ui::View& findText(std::string_view text);
    bool exists(std::string_view identifier);

    /// Draws what the window shows now at the device's scale and writes `<name>.png`; returns
    /// its path (the test fails when it cannot be written).
    std::filesystem::path png(const std::string& name);
    /// What the window shows now, drawn at the device's scale.
    std::shared_ptr<ui::Image> snapshot();
    /// Compares what the window shows with `<goldenDir>/<name>.png` (see matchesGolden).
    ::testing::AssertionResult matchesGolden(const std::string& name, const std::filesystem::path& goldenDir);
    /// Where png() writes.
    static std::filesystem::path pngDirectory();

private:
    void showController(std::shared_ptr<ui::ViewController> screen, Container container);
    ui::View& findView(std::string_view identifier);
    std::string failureText(const std::string& what) const;

    ui::DeviceProfile device_ = ui::DeviceProfile::standard();
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::unique_ptr<ui::TouchDriver> touch_;
    std::unique_ptr<ui::AlertDriver> alerts_;
    ui::KeyboardDriver keyboard_;
    ui::CallLog calls_;
};

}  // namespace kartova::test
