#include "render/ScreenShots.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/SerialWork.hpp"
#include "net/TransfersInFlight.hpp"
#include "render/Renderer.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/text/FirstResponder.hpp"

#include <map>

namespace kartova::render {

namespace {

std::map<std::string, std::string>& backdrops() {
    static std::map<std::string, std::string> names;
    return names;
}

}  // namespace

void registerBackdrop(const std::string& name, const std::string& backdrop) {
    if (backdrop.empty()) {
        backdrops().erase(name);
    } else {
        backdrops()[name] = backdrop;
    }
}

std::optional<std::string> backdropOf(const std::string& name) {
    const auto it = backdrops().find(name);
    if (it == backdrops().end()) return std::nullopt;
    return it->second;
}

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
    auto& queue = dispatch::MainQueue::shared();
    const auto settle = [&] {
        queue.drain();
        // What the screen reads on a queue of its own (a store list from the catalogue) lands
        // before the clock moves: landing somewhere in the settle, by the machine's load, it
        // left what it starts (a drawer closing) caught half-way.
        if (dispatch::waitUntilSerialQueuesIdle(5)) queue.drain();
        if (options.settleSeconds > 0) queue.advance(options.settleSeconds);
    };
    // A popup is drawn as the shopper meets it: presented over its page, which is shown first.
    std::shared_ptr<ui::Window> window;
    if (const auto backdrop = backdropOf(resolved->first + "/" + resolved->second)) {
        const auto pageName = registry.resolveScreenName(*backdrop);
        if (!pageName) return fail("the backdrop '" + *backdrop + "' of '" + std::string(name) + "' is not registered");
        auto page = registry.instantiateWithFixture(pageName->first, pageName->second);
        if (!page) return fail("the backdrop '" + *backdrop + "' could not be made");
        window = showOnNewWindow(page, options.inNavigation);
        settle();
        // The popup takes the focus: the page's keyboard goes down.
        ui::endEditing(*window, true);
        settle();
    }
    auto screen = registry.instantiateWithFixture(resolved->first, resolved->second);
    if (!screen) {
        if (window) window->setHidden(true);
        return fail("the screen '" + std::string(name) + "' could not be made");
    }
    if (window) {
        screen->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
        if (auto* root = ui::rootViewController(*window)) root->present(screen, false);
    } else {
        window = showOnNewWindow(screen, options.inNavigation);
    }
    settle();
    // Settled includes what background work hands back (decoded pictures, video frames), also
    // when handing back starts more of it (a fetch whose answers each load a picture), and what
    // a transfer still in flight brings (a loopback server may answer after the page is idle).
    // A transfer that outlasts its wait (a stream) is not waited for again, and neither is a
    // queue of the screen's own that never goes idle.
    bool handedBack = false;
    bool transfersSettle = true;
    bool serialSettles = true;
    for (int round = 0; round < 8; ++round) {
        if (transfersSettle) transfersSettle = net::waitUntilNoTransferInFlight(5);
        if (serialSettles) serialSettles = dispatch::waitUntilSerialQueuesIdle(5);
        if (!dispatch::waitUntilBackgroundIdle(5) || queue.drain() == 0) break;
        handedBack = true;
    }
    // What it handed back may animate into place (a list reloading its rows).
    if (handedBack && options.settleSeconds > 0) settle();
    if (options.beforeDrawing) {
        options.beforeDrawing(*screen);
        queue.drain();
    }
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
