// Draws a named scene, or a registered screen with its fixture data, to a PNG.
#include "ScreenCatalogue.hpp"

#include "demobackend/BrenmoorResources.hpp"

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/common/EnvironmentConfig.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/storage/CatalogServices.hpp"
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
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

void printUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: render <scene | screen> <out.png> [--device <name>] [--navigation] [--language en|he]\n"
                 "              [--settle <seconds>]\n"
                 "       render --list\n"
                 "A screen is named Storyboard/Identifier, or by its identifier alone when that is unique;\n"
                 "it is drawn with its fixture data, in the demo's Brenmoor theme and texts, once its\n"
                 "appearance has settled (after 1 s of its clock, or the seconds given).\n"
                 "       render --help\n");
    listNames(out);
}

int usage() {
    printUsage(stderr);
    return 2;
}

// A mistyped option is named on its own line, so it is not lost above the long usage text.
int unknownOption(const std::string& arg) {
    std::fprintf(stderr, "render: unknown option %s (render --help lists the options)\n", arg.c_str());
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

// Where the demo's remote files would come from; never contacted: every one of them is already
// in the resource cache, as a first launch against the demo backend leaves it.
constexpr const char* kRenderDemoResourcesBaseURL = "http://demo-backend.invalid";

// The theme names its remote fonts, images and drawables relative to the resources server; the
// SDK reads them from its cache under their full addresses (a font the theme names, such as the
// price font, is found only there).
void cacheRemoteFiles(const std::filesystem::path& fixtures) {
    kartova::EnvironmentConfig environment = kartova::ExtractedLogic::currentEnvironment();
    environment.resourcesBaseURL = kRenderDemoResourcesBaseURL;
    kartova::ExtractedLogic::setCurrentEnvironment(environment);
    const auto files = fixtures / "files";
    for (const char* folder : {"Fonts", "Images", "Drawables"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(files / folder, error)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (bytes.empty()) continue;
            const auto address = std::string(kRenderDemoResourcesBaseURL) + "/" + folder + "/" +
                                 entry.path().filename().string();
            kartova::RemoteResourceManager::setCacheFor(address, bytes);
        }
    }
}

// Without the fixtures (a tool copied away from its checkout) screens are drawn unthemed.
bool installTheme(const ScratchFolders& folders, const std::string& language) {
    const std::filesystem::path fixtures = KARTOVA_DEMO_FIXTURES;
    if (folders.root().empty() || !std::filesystem::is_directory(fixtures)) return false;
    kartova::foundation::FileLocations::setRoot(folders.root() / "home");
    auto& queue = kartova::dispatch::MainQueue::shared();
    kartova::demo::installBrenmoorFiles(fixtures, folders.root() / "bundle");
    cacheRemoteFiles(fixtures);
    kartova::demo::speakBrenmoor(language);
    queue.drain();
    kartova::demo::activateBrenmoorTheme();
    queue.drain();
    // As start-up wires it: the catalogue model's unit texts ("kg" under a weighed tile) come
    // from the language files.
    kartova::catalogServices().localizedString = [](std::string_view keyPath) {
        return kartova::ResourceManager::shared().LocalizedStringBy(keyPath);
    };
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage(stdout);
            return 0;
        }
    }
    if (argc >= 2 && argv[1][0] == '-') {
        const std::string first = argv[1];
        if (first != "--language" && first != "--settle" && first != "--device" && first != "--navigation") {
            return unknownOption(first);
        }
        std::fprintf(stderr, "render: the scene or screen and the PNG come before %s\n", first.c_str());
        return 2;
    }
    if (argc < 3) return usage();
    const std::string name = argv[1];
    const std::string out = argv[2];
    kartova::render::ScreenShotOptions options;
    std::string language = "en";
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--language" || arg == "--settle" || arg == "--device") && i + 1 >= argc) {
            std::fprintf(stderr, "render: %s needs a value\n", arg.c_str());
            return 2;
        }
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
        } else if (arg.starts_with("-")) {
            return unknownOption(arg);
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
