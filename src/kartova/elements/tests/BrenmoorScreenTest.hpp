#pragma once

#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "support/ScreenTest.hpp"

#include <filesystem>
#include <string>

namespace kartova::test {

/// A screen test with the demo backend's Brenmoor theme active (links resolved) and its English
/// texts (Hebrew with speak("he")); the theme's images are in the bundle.
class BrenmoorScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        const auto bundle = makeTempDir("bundle");
        installEmptySettingsBundle(bundle);
        const std::filesystem::path files =
            std::filesystem::path(KARTOVA_SOURCE_DIR) / "tools/demo-backend/fixtures/files";
        auto copy = [](const std::filesystem::path& from, const std::filesystem::path& to) {
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        };
        for (const char* theme : {"Brenmoor", "Kartova"}) {
            copy(files / "Themes" / (std::string(theme) + ".json"),
                 RMUtilities::getResourcesFolder(ResourceDirectories::themes) / (std::string(theme) + ".json"));
        }
        for (const char* language : {"Brenmoor-en", "Standard-en", "Brenmoor-he", "Standard-he"}) {
            copy(files / "Languages" / (std::string(language) + ".json"),
                 RMUtilities::getResourcesFolder(ResourceDirectories::languages) / (std::string(language) + ".json"));
        }
        for (const auto& entry : std::filesystem::directory_iterator(files / "Images"))
            copy(entry.path(), bundle / entry.path().filename());

        auto& resources = ResourceManager::shared();
        resources.registerAndAddTheme("Brenmoor", 0, true);
        resources.registerAndAddTheme("Kartova", 1, false);
        speak("en");
        resources.remplaceAllVariablesInLists(true, {});
        ThemeManager::switchTheme(*RegisteredThemes::theme("Brenmoor"), true);
        drain();
    }

    /// Makes the variant's files of `code` ("en" or "he") the languages, the first one active.
    void speak(const std::string& code) {
        auto& resources = ResourceManager::shared();
        resources.registerAndAddLanguage("Brenmoor-" + code, 0);
        resources.registerAndAddLanguage("Standard-" + code, 1);
        resources.remplaceAllVariablesInLists(false, {});
        LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Brenmoor-" + code), true);
        drain();
    }
};

}  // namespace kartova::test
