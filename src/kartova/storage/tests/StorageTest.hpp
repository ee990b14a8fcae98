#pragma once

#include "kartova/util/tests/LogCapture.hpp"

#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/util/QuilloPlistManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"
#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace kartova::test {

/// Each test gets the four settings lists as empty templates in its own bundle folder; their
/// writable copies appear in the test's documents folder on first use.
class StorageTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        bundle_ = makeTempDir("bundle");
        test::installEmptySettingsBundle(bundle_);
    }

    /// The whole dictionary stored in a list's file; null when the list cannot be read.
    static Json stored(DataStorageIdentificators list) {
        const auto plist = Plist::open(std::string(toString(list)));
        if (!plist) return nullptr;
        return plist->getMutablePlistFile().value_or(Json());
    }

    /// Replaces a list's file behind the settings store's back.
    static void storeInFile(DataStorageIdentificators list, const Json& dictionary) {
        Plist::open(std::string(toString(list)))->addValuesToPlistFile(dictionary);
    }

    /// Makes the writable copy of a list unreadable, so every write to it fails.
    static void breakList(DataStorageIdentificators list) {
        const auto plist = Plist::open(std::string(toString(list)));
        std::ofstream(*plist->destinationPath()) << "not a property list";
    }

private:
    std::filesystem::path bundle_;
};

/// Collects the log lines written while it lives.
using LogLines = LogCapture;

}  // namespace kartova::test
