// Draws a named scene, or a registered screen with its fixture data, to a PNG.
#include "DemoTheme.hpp"
#include "ScreenCatalogue.hpp"
#include "ScreenGallery.hpp"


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
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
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
                 "       render --gallery <folder> [--language en,he] [--device standard,compact,large]\n"
                 "       render --list\n"
                 "A screen is named Storyboard/Identifier, or by its identifier alone when that is unique;\n"
                 "it is drawn with its fixture data, in the demo's Brenmoor theme and texts, once its\n"
                 "appearance has settled (after 1 s of its clock, or the seconds given).\n"
                 "--gallery draws every registered screen in each language and device into the folder, with\n"
                 "index.html as their contact sheet and the screen check's findings under each picture.\n"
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

// Splits "en,he" into its parts.
std::vector<std::string> listOf(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) parts.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// render --gallery <folder> [--language en,he] [--device standard,compact,large]
int drawGalleryInto(int argc, char** argv) {
    if (argc < 3 || argv[2][0] == '-') {
        std::fprintf(stderr, "render: --gallery needs a folder\n");
        return 2;
    }
    kartova::tools::GalleryOptions options;
    options.folder = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--language" || arg == "--device") && i + 1 >= argc) {
            std::fprintf(stderr, "render: %s needs a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--language") {
            options.languages = listOf(argv[++i]);
            for (const auto& language : options.languages) {
                if (language != "en" && language != "he") return usage();
            }
        } else if (arg == "--device") {
            options.devices.clear();
            for (const auto& name : listOf(argv[++i])) {
                const auto device = deviceNamed(name);
                if (!device) return usage();
                options.devices.push_back(*device);
            }
        } else if (arg.starts_with("-")) {
            return unknownOption(arg);
        } else {
            return usage();
        }
    }
    if (options.languages.empty() || options.devices.empty()) return usage();
    std::size_t failures = 0;
    options.progress = [&](const kartova::tools::GalleryEntry& entry, std::size_t done, std::size_t total) {
        if (!entry.error.empty()) ++failures;
        std::printf("[%zu/%zu] %s %s %s (%.1f s): %s\n", done, total, entry.name().c_str(), entry.language.c_str(),
                    entry.device.c_str(), entry.seconds,
                    !entry.error.empty()        ? entry.error.c_str()
                    : entry.findings.empty()    ? "no findings"
                                                : (std::to_string(entry.findings.size()) + " findings").c_str());
        std::fflush(stdout);
    };
    std::vector<kartova::tools::GalleryEntry> entries;
    {
#if defined(__SANITIZE_ADDRESS__)
        // A sanitized build draws a hundred screens in this process; their leaks are reported by
        // their own tests, not as the gallery's exit status.
        const __lsan::ScopedDisabler leaksBelongToTheScreensOwnTests;
#endif
        entries = kartova::tools::drawGallery(kartova::tools::registerRenderableScreens, options);
    }
    if (!kartova::tools::writeGalleryIndex(options.folder, entries)) {
        std::fprintf(stderr, "render: cannot write %s\n", (options.folder / "index.html").c_str());
        return 1;
    }
    std::printf("%s: %zu pictures\n", (options.folder / "index.html").c_str(), entries.size());
    if (failures > 0) {
        std::fprintf(stderr, "render: %zu screens could not be drawn\n", failures);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto& queue = kartova::dispatch::MainQueue::shared();
    queue.bindToCurrentThread();
    // Screens settle on a clock the tool moves, on the shopper's day, so a run draws the same
    // picture all day.
    queue.setClock(kartova::tools::shoppersClock());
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
    if (argc >= 2 && std::strcmp(argv[1], "--gallery") == 0) return drawGalleryInto(argc, argv);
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
    options.beforeDrawing = kartova::tools::bringRunningTextsHome;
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
    const kartova::tools::DemoThemeFiles theme(folders.root());
    if (!theme.install(folders.root() / "screen", language)) {
        std::fprintf(stderr, "render: cannot set up the demo theme from %s; drawing without it\n", KARTOVA_DEMO_FIXTURES);
    }

    std::shared_ptr<kartova::ui::Image> image;
    if (auto scene = kartova::render::makeScene(name)) {
        image = kartova::render::renderView(*scene);
    } else {
        std::string error;
        if (const auto resolved = ScreenRegistry::shared().resolveScreenName(name)) {
            options.beforeDrawing = kartova::tools::beforeDrawingFor(resolved->first + "/" + resolved->second);
        }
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
