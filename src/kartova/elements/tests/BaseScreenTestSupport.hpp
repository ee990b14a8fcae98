#pragma once

#include "support/SourceDir.hpp"
#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "support/ScreenTest.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace kartova::test {

/// A screen test with settings stores that take writes and the demo backend's Brenmoor theme
/// (links resolved) active, plus a small language document of the test's own.
class BaseScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        installEmptySettingsBundle(makeTempDir("bundle"));
        const auto files = kartova::test::sourceDir() / "tools/demo-backend/fixtures/files";
        std::ifstream in(files / "Themes/Brenmoor.json");
        std::stringstream bytes;
        bytes << in.rdbuf();
        const auto theme = Json::parse(bytes.str());
        write(ResourceDirectories::themes, "Brenmoor", RMUtilities::replaceVariables(theme, {&theme}).dump());
        write(ResourceDirectories::languages, "Base-en",
              R"({"KovaViewController": {"StatusLineMessageTitle": "Dismiss"}})");
        ResourceManager::shared().registerAndAddTheme("Brenmoor", 0, true);
        ResourceManager::shared().registerAndAddLanguage("Base-en", 0);
        ThemeManager::switchTheme(*RegisteredThemes::theme("Brenmoor"), false);
        if (const auto language = RegisteredLanguages::getLanguage("Base-en")) {
            LocalizeManager::switchLanguage(*language, false);
        }
    }

    static void write(ResourceDirectories folder, std::string_view name, const std::string& json) {
        const auto path = RMUtilities::getResourcesFolder(folder) / (std::string(name) + ".json");
        ASSERT_FALSE(foundation::writeFileAtomically(path, json));
    }
};

}  // namespace kartova::test
