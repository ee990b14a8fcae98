#include "DemoTheme.hpp"

#include "demobackend/BrenmoorResources.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/common/EnvironmentConfig.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/TextInputMode.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <string_view>
#include <system_error>

namespace kartova::tools {

namespace {

// Where the demo's remote files would come from; never contacted: every one of them is already
// in the resource cache, as a first launch against the demo backend leaves it.
constexpr const char* kRenderDemoResourcesBaseURL = "http://demo-backend.invalid";

// The theme names its remote fonts, images and drawables relative to the resources server; the
// SDK reads them from its cache under their full addresses (a font the theme names, such as the
// price font, is found only there).
void cacheRemoteFiles(const std::filesystem::path& fixtures) {
    const auto files = fixtures / "files";
    for (const char* folder : {"Fonts", "Images", "Drawables"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(files / folder, error)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream read;
            read << in.rdbuf();
            const std::string bytes = std::move(read).str();
            if (bytes.empty()) continue;
            const auto address = std::string(kRenderDemoResourcesBaseURL) + "/" + folder + "/" +
                                 entry.path().filename().string();
            RemoteResourceManager::setCacheFor(address, bytes);
        }
    }
}

// The template of a home copied to `to`, the resource cache's files linked rather than copied:
// two hundred and more files for every drawing were most of its file work. The cache writes a
// file by replacing it and removes it by unlinking, so a home never changes the template's.
bool copyHome(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(to, error);
    if (error) return false;
    const fs::path linked = fs::path("Documents") / "Resources";
    for (auto it = fs::recursive_directory_iterator(from, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const auto relative = it->path().lexically_relative(from);
        const auto into = to / relative;
        if (it->is_directory(error)) {
            fs::create_directories(into, error);
        } else if (relative.parent_path() == linked) {
            fs::create_hard_link(it->path(), into, error);
            if (error) {
                error.clear();
                fs::copy_file(it->path(), into, error);
            }
        } else {
            fs::copy_file(it->path(), into, error);
        }
    }
    return !error;
}

}  // namespace

// Where the fixtures' files are copied once: the template of every start's home, and the bundle.
constexpr const char* kTemplateFolder = "home-template";
constexpr const char* kBundleFolder = "bundle";

DemoThemeFiles::DemoThemeFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
    const std::filesystem::path fixtures = KARTOVA_DEMO_FIXTURES;
    if (folder_.empty() || !std::filesystem::is_directory(fixtures)) return;
    foundation::FileLocations::setRoot(folder_ / kTemplateFolder);
    demo::installBrenmoorFiles(fixtures, folder_ / kBundleFolder);
    cacheRemoteFiles(fixtures);
    dispatch::MainQueue::shared().drain();
    ready_ = true;
}

namespace {
std::shared_ptr<const ui::Image> resourcesImage(std::string_view keyPath) {
    return ResourceManager::shared().UIImageBy(keyPath, true);
}
}  // namespace

bool DemoThemeFiles::install(const std::filesystem::path& root, const std::string& language) const {
    if (!ready_) return false;
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (!copyHome(folder_ / kTemplateFolder, root / "home")) return false;
    foundation::FileLocations::setRoot(root / "home");
    foundation::FileLocations::setBundleResources(folder_ / kBundleFolder);
    EnvironmentConfig environment = ExtractedLogic::currentEnvironment();
    environment.resourcesBaseURL = kRenderDemoResourcesBaseURL;
    ExtractedLogic::setCurrentEnvironment(environment);
    auto& resources = ResourceManager::shared();
    resources.registerAndAddTheme("Brenmoor", 0, true);
    resources.registerAndAddTheme("Kartova", 1, false);
    // A reader of the language holds a device set to it: what the SDK takes from the device's
    // languages (the country picker's names) reads in it too.
    foundation::setPreferredLanguages(std::vector<std::string>{language == "he" ? "he-IL" : "en-US"});
    // Its keyboard is the language's first, English beside a Hebrew one.
    ui::TextInputMode::setActiveInputModes(language == "he" ? std::vector<ui::TextInputMode>{{"he-IL"}, {"en-US"}}
                                                            : std::vector<ui::TextInputMode>{{"en-US"}});
    auto& queue = dispatch::MainQueue::shared();
    demo::speakBrenmoor(language);
    queue.drain();
    demo::activateBrenmoorTheme();
    queue.drain();
    // As start-up wires it: the catalogue model's unit texts ("kg" under a weighed tile) come
    // from the language files.
    catalogServices().localizedString = [](std::string_view keyPath) {
        return ResourceManager::shared().LocalizedStringBy(keyPath);
    };
    // And the shopper's favourites, which the favourites tile and filter read.
    catalogServices().favoriteProductIds = [] { return Manager::getFavoriteProductsIds(); };
    // The map pins of the store and address cards are theme pictures.
    Utilities::setThemeImageLookup([](std::string_view keyPath) { return resourcesImage(keyPath); });
    // The direction defaults the window shell sets whenever it shows a screen: labels, tables,
    // switches and text fields read the language's direction, containers stay left to right.
    resetAppearanceDirections();
    return true;
}

}  // namespace kartova::tools
