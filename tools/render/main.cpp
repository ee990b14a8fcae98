// Draws a named scene, or a registered screen with its fixture data, to a PNG.
#include "ScreenCatalogue.hpp"

#include "demobackend/BrenmoorResources.hpp"

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "render/Renderer.hpp"
#include "render/Scenes.hpp"
#include "render/ScreenShots.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/View.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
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
                 "usage: render <scene | screen> <out.png> [--device <name>] [--navigation] [--language en|he]\n"
                 "              [--settle <seconds>]\n"
                 "       render --list\n"
                 "A screen is named Storyboard/Identifier, or by its identifier alone when that is unique;\n"
                 "it is drawn with its fixture data, in the demo's Brenmoor theme and texts, once its\n"
                 "appearance has settled (after 1 s of its clock, or the seconds given).\n");
    listNames(stderr);
    return 2;
}

std::optional<DeviceProfile> deviceNamed(const std::string& name) {
    for (const auto& device : DeviceProfile::all()) {
        if (device.name == name) return device;
    }
    return std::nullopt;
}

// The SDK's folders for one run: screens read the theme and texts from them, and nothing the
// tool draws is left behind.
class ScratchFolders {
public:
    ScratchFolders() {
        char pattern[] = "/tmp/kartova-render-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) root_ = made;
    }
    ~ScratchFolders() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Without the fixtures (a tool copied away from its checkout) screens are drawn unthemed.
bool installTheme(const ScratchFolders& folders, const std::string& language) {
    const std::filesystem::path fixtures = KARTOVA_DEMO_FIXTURES;
    if (folders.root().empty() || !std::filesystem::is_directory(fixtures)) return false;
    kartova::foundation::FileLocations::setRoot(folders.root() / "home");
    auto& queue = kartova::dispatch::MainQueue::shared();
    kartova::demo::installBrenmoorFiles(fixtures, folders.root() / "bundle");
    kartova::demo::speakBrenmoor(language);
    queue.drain();
    kartova::demo::activateBrenmoorTheme();
    queue.drain();
    return true;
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
    std::string language = "en";
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--language" && i + 1 < argc) {
            language = argv[++i];
            if (language != "en" && language != "he") return usage();
        } else if (arg == "--settle" && i + 1 < argc) {
            // Screens that animate for longer (a splash) are drawn once they are done.
            options.settleSeconds = std::strtod(argv[++i], nullptr);
            if (!(options.settleSeconds >= 0)) return usage();
        } else if (arg == "--navigation") {
            options.inNavigation = true;
        } else if (arg == "--device" && i + 1 < argc) {
            const auto device = deviceNamed(argv[++i]);
            if (!device) return usage();
            options.device = *device;
        } else {
            return usage();
        }
    }

    const ScratchFolders folders;
    if (!installTheme(folders, language)) {
        std::fprintf(stderr, "render: cannot set up the demo theme from %s; drawing without it\n", KARTOVA_DEMO_FIXTURES);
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
