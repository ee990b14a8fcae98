#pragma once

#include "support/BeforeCases.hpp"
#include "support/ShareFolder.hpp"
#include "support/SourceDir.hpp"
#include "demobackend/BrenmoorResources.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "support/ScreenTest.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace kartova::test {

namespace detail {

inline std::filesystem::path brenmoorFixtures() { return kartova::test::sourceDir() / "tools/demo-backend/fixtures"; }

inline std::filesystem::path sharedBrenmoorBundle() {
    const auto shared = shareFolder();
    return shared.empty() ? shared : shared / "brenmoor-bundle";
}

// When the share's bundle last had a file added, removed or renamed; 0 when there is none.
inline long long bundleChangedAt(const std::filesystem::path& bundle) {
    struct stat status {};
    if (bundle.empty() || ::stat(bundle.c_str(), &status) != 0) return 0;
    return static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
}

inline long long& sharedBundleWrittenAt() {
    static long long at = 0;
    return at;
}

}  // namespace detail

// The variant's theme and English texts are read and resolved once in a share's process, before
// its cases are forked: each case then finds them read, as a second screen of one launch does.
inline const bool brenmoorDocumentsReadBeforeCases =
    beforeCases([] { demo::readBrenmoorDocuments(detail::brenmoorFixtures()); });

// The application bundle (the four settings lists and the theme's 255 images) is written once in
// the share's folder before its cases are forked, and every case reads that one: the SDK never
// writes its bundle, and copying the images cost each case more than the rest of its set-up.
inline const bool brenmoorBundleWrittenBeforeCases = beforeCases([] {
    const auto bundle = detail::sharedBrenmoorBundle();
    if (bundle.empty()) return;
    const auto part = std::filesystem::path(bundle.string() + ".part");
    std::error_code ec;
    std::filesystem::remove_all(part, ec);
    demo::writeBrenmoorBundle(detail::brenmoorFixtures(), part);
    std::filesystem::rename(part, bundle, ec);
    if (ec) std::filesystem::remove_all(part, ec);
    detail::sharedBundleWrittenAt() = detail::bundleChangedAt(bundle);
});

/// A screen test with the demo backend's Brenmoor theme active (links resolved) and its English
/// texts (Hebrew with speak("he")); the theme's images are in the bundle.
class BrenmoorScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        const auto shared = detail::sharedBrenmoorBundle();
        if (detail::sharedBundleWrittenAt() != 0 && detail::bundleChangedAt(shared) == detail::sharedBundleWrittenAt()) {
            demo::installBrenmoorFilesWithBundle(detail::brenmoorFixtures(), shared);
        } else {
            demo::installBrenmoorFiles(detail::brenmoorFixtures(), makeTempDir("bundle"));
        }
        speak("en");
        demo::activateBrenmoorTheme();
        drain();
    }

    void TearDown() override {
        // The share's bundle serves the cases after this one: a case may not change what it holds.
        EXPECT_EQ(detail::bundleChangedAt(detail::sharedBrenmoorBundle()), detail::sharedBundleWrittenAt())
            << "a file was added to or taken from the application bundle";
        ScreenTest::TearDown();
    }

    /// Makes the variant's files of `code` ("en" or "he") the languages, the first one active.
    void speak(const std::string& code) {
        demo::speakBrenmoor(code);
        drain();
    }
};

}  // namespace kartova::test
