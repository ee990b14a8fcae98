#pragma once

#include "support/BeforeCases.hpp"
#include "support/SourceDir.hpp"
#include "demobackend/BrenmoorResources.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "support/ScreenTest.hpp"

#include <filesystem>
#include <string>

namespace kartova::test {

// The variant's theme and English texts are read and resolved once in a share's process, before
// its cases are forked: each case then finds them read, as a second screen of one launch does.
inline const bool brenmoorDocumentsReadBeforeCases =
    beforeCases([] { demo::readBrenmoorDocuments(kartova::test::sourceDir() / "tools/demo-backend/fixtures"); });

/// A screen test with the demo backend's Brenmoor theme active (links resolved) and its English
/// texts (Hebrew with speak("he")); the theme's images are in the bundle.
class BrenmoorScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        demo::installBrenmoorFiles(kartova::test::sourceDir() / "tools/demo-backend/fixtures",
                                   makeTempDir("bundle"));
        speak("en");
        demo::activateBrenmoorTheme();
        drain();
    }

    /// Makes the variant's files of `code` ("en" or "he") the languages, the first one active.
    void speak(const std::string& code) {
        demo::speakBrenmoor(code);
        drain();
    }
};

}  // namespace kartova::test
