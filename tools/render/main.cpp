// Draws a named scene, or a registered screen with its fixture data, to a PNG.
#include "ScreenCatalogue.hpp"

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "render/Renderer.hpp"
#include "render/Scenes.hpp"
#include "render/ScreenShots.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/View.hpp"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kartova::ui::DeviceProfile;
using kartova::ui::ScreenRegistry;

void listNames(std::FILE* out) {
    std::fprintf(out, "scenes:");
    for (const auto& name : kartova::render::sceneNames()) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\nscreens:");
    for (const auto& [storyboard, identifier] : ScreenRegistry::shared().screenNames()) {
        std::fprintf(out, " %s/%s", storyboard.c_str(), identifier.c_str());
    }
    std::fprintf(out, "\ndevices:");
    for (const auto& device : DeviceProfile::all()) std::fprintf(out, " %s", device.name.c_str());
    std::fprintf(out, "\n");
}

int usage() {
    std::fprintf(stderr,
                 "usage: render <scene | screen> <out.png> [--device <name>] [--navigation]\n"
                 "       render --list\n"
                 "A screen is named Storyboard/Identifier, or by its identifier alone when that is unique;\n"
                 "it is drawn with its fixture data once its appearance has settled.\n");
    listNames(stderr);
    return 2;
}

std::optional<DeviceProfile> deviceNamed(const std::string& name) {
    for (const auto& device : DeviceProfile::all()) {
        if (device.name == name) return device;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    auto& queue = kartova::dispatch::MainQueue::shared();
    queue.bindToCurrentThread();
    // Screens settle on a clock the tool moves, so every run draws the same picture.
    queue.setClock(std::make_shared<kartova::dispatch::ManualClock>());
    kartova::render::PangoTextMeasurer::install();
    kartova::tools::registerRenderableScreens(ScreenRegistry::shared());

    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        listNames(stdout);
        return 0;
    }
    if (argc < 3) return usage();
    const std::string name = argv[1];
    const std::string out = argv[2];
    kartova::render::ScreenShotOptions options;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--navigation") {
            options.inNavigation = true;
        } else if (arg == "--device" && i + 1 < argc) {
            const auto device = deviceNamed(argv[++i]);
            if (!device) return usage();
            options.device = *device;
        } else {
            return usage();
        }
    }

    std::shared_ptr<kartova::ui::Image> image;
    if (auto scene = kartova::render::makeScene(name)) {
        image = kartova::render::renderView(*scene);
    } else {
        std::string error;
        image = kartova::render::renderRegisteredScreen(ScreenRegistry::shared(), name, options, &error);
        if (!image) {
            std::fprintf(stderr, "render: %s\n", error.c_str());
            return usage();
        }
    }
    if (!image || !kartova::render::writePng(*image, out)) {
        std::fprintf(stderr, "render: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d pixels\n", out.c_str(), image->pixelWidth(), image->pixelHeight());
    return 0;
}
