#include "render/ScreenShots.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "render/Renderer.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"

namespace kartova::render {

std::shared_ptr<ui::Window> showOnNewWindow(const std::shared_ptr<ui::ViewController>& screen, bool inNavigation) {
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    std::shared_ptr<ui::ViewController> root = screen;
    if (inNavigation) root = ui::ViewController::make<ui::NavigationController>(screen);
    ui::setRootViewController(*window, root);
    return window;
}

std::optional<DrawnScreen> drawRegisteredScreen(ui::ScreenRegistry& registry, std::string_view name,
                                                const ScreenShotOptions& options, std::string* error) {
    const auto fail = [&](std::string why) -> std::optional<DrawnScreen> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto resolved = registry.resolveScreenName(name);
    if (!resolved) return fail("no single registered screen is called '" + std::string(name) + "'");
    ui::Screen::main().setProfile(options.device);
    auto screen = registry.instantiateWithFixture(resolved->first, resolved->second);
    if (!screen) return fail("the screen '" + std::string(name) + "' could not be made");
    auto window = showOnNewWindow(screen, options.inNavigation);
    auto& queue = dispatch::MainQueue::shared();
    queue.drain();
    if (options.settleSeconds > 0) queue.advance(options.settleSeconds);
    // Settled includes what background work hands back (decoded pictures, video frames).
    if (dispatch::waitUntilBackgroundIdle(5)) queue.drain();
    auto image = renderScreen({.scale = options.device.scale, .presentation = true});
    if (!image) {
        window->setHidden(true);
        return fail("the screen '" + std::string(name) + "' drew nothing");
    }
    return DrawnScreen{std::move(screen), std::move(window), std::move(image)};
}

std::shared_ptr<ui::Image> renderRegisteredScreen(ui::ScreenRegistry& registry, std::string_view name,
                                                  const ScreenShotOptions& options, std::string* error) {
    auto drawn = drawRegisteredScreen(registry, name, options, error);
    if (!drawn) return nullptr;
    drawn->window->setHidden(true);
    return drawn->image;
}

}  // namespace kartova::render
