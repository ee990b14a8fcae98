#include "demobackend/BrenmoorResources.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Json.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace kartova::demo {
namespace {

void copyInto(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

void writeBrenmoorBundle(const std::filesystem::path& fixtures, const std::filesystem::path& bundle) {
    std::filesystem::create_directories(bundle);
    for (const char* name : {"Data", "StaticData", "Downloaded", "Platform"}) {
        std::ofstream(bundle / (std::string(name) + ".plist"))
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict/></plist>)";
    }
    const auto files = fixtures / "files";
    for (const auto& entry : std::filesystem::directory_iterator(files / "Images")) {
        copyInto(entry.path(), bundle / entry.path().filename());
    }
    // The onboarding videos lie in the application's bundle.
    if (std::filesystem::is_directory(files / "Videos")) {
        for (const auto& entry : std::filesystem::directory_iterator(files / "Videos")) {
            copyInto(entry.path(), bundle / entry.path().filename());
        }
    }
}

void installBrenmoorFiles(const std::filesystem::path& fixtures, const std::filesystem::path& bundle) {
    writeBrenmoorBundle(fixtures, bundle);
    installBrenmoorFilesWithBundle(fixtures, bundle);
}

void installBrenmoorFilesWithBundle(const std::filesystem::path& fixtures, const std::filesystem::path& bundle) {
    foundation::FileLocations::setBundleResources(bundle);
    const auto files = fixtures / "files";
    for (const char* theme : {"Brenmoor", "Kartova"}) {
        copyInto(files / "Themes" / (std::string(theme) + ".json"),
                 RMUtilities::getResourcesFolder(ResourceDirectories::themes) / (std::string(theme) + ".json"));
    }
    for (const char* file : {"Brenmoor-en", "Standard-en", "Brenmoor-he", "Standard-he"}) {
        copyInto(files / "Languages" / (std::string(file) + ".json"),
                 RMUtilities::getResourcesFolder(ResourceDirectories::languages) / (std::string(file) + ".json"));
    }

    auto& resources = ResourceManager::shared();
    resources.registerAndAddTheme("Brenmoor", 0, true);
    resources.registerAndAddTheme("Kartova", 1, false);
}

void activateBrenmoorTheme() {
    ResourceManager::shared().remplaceAllVariablesInLists(true, {});
    ThemeManager::switchTheme(*RegisteredThemes::theme("Brenmoor"), true);
}

void readBrenmoorDocuments(const std::filesystem::path& fixtures) {
    const auto files = fixtures / "files";
    const auto read = [](const std::filesystem::path& file) -> std::shared_ptr<const Json> {
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        return RMUtilities::parsedDocument(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    const auto resolve = [](std::vector<std::shared_ptr<const Json>> documents) {
        for (const auto& document : documents) {
            if (!document) return;
        }
        RMUtilities::resolvedDocuments(documents);
    };
    resolve({read(files / "Themes" / "Brenmoor.json"), read(files / "Themes" / "Kartova.json")});
    resolve({read(files / "Languages" / "Brenmoor-en.json"), read(files / "Languages" / "Standard-en.json")});
    // The Hebrew texts are resolved beside whatever a case spoke before; read, they are alike.
    read(files / "Languages" / "Brenmoor-he.json");
    read(files / "Languages" / "Standard-he.json");
}

void speakBrenmoor(const std::string& language) {
    auto& resources = ResourceManager::shared();
    resources.registerAndAddLanguage("Brenmoor-" + language, 0);
    resources.registerAndAddLanguage("Standard-" + language, 1);
    resources.remplaceAllVariablesInLists(false, {});
    LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Brenmoor-" + language), true);
}

}  // namespace kartova::demo
