#pragma once

#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/QuilloPlistManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace kartova::test {

/// Each test gets the four settings lists as empty templates in its own bundle folder, and the
/// log lines written while it runs.
class ConfigTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        // Tests that install a catalogue change the object database's default; put it back.
        defaultDatabase_ = db::Configuration::defaultConfiguration();
        bundle_ = makeTempDir("bundle");
        test::installEmptySettingsBundle(bundle_);
        previousSink_ = Utilities::setPrintSink([this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
    }

    void TearDown() override {
        Utilities::setPrintSink(previousSink_);
        db::Configuration::setDefaultConfiguration(defaultDatabase_);
        KartovaTest::TearDown();
    }

    const std::filesystem::path& bundle() const { return bundle_; }

    /// The whole dictionary stored in a list's file (not through the read cache).
    static Json stored(DataStorageIdentificators list) {
        const auto plist = Plist::open(std::string(toString(list)));
        if (!plist) return nullptr;
        return plist->getMutablePlistFile().value_or(Json());
    }

    /// The value at a dotted key of the "Platform" list's file; null when absent.
    static Json storedPlatform(std::string_view key) {
        Json current = stored(DataStorageIdentificators::platform);
        std::size_t start = 0;
        while (true) {
            const auto dot = key.find('.', start);
            const auto part =
                std::string(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
            if (!current.is_object() || !current.contains(part)) return nullptr;
            Json next = current[part];
            current = std::move(next);
            if (dot == std::string_view::npos) return current;
            start = dot + 1;
        }
    }

    static void save(const Json& document) { Platform::saveToPlist(document); }

    bool logged(std::string_view fragment) const {
        std::lock_guard lock(logMutex_);
        return std::any_of(log_.begin(), log_.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

private:
    std::filesystem::path bundle_;
    db::Configuration defaultDatabase_;
    Utilities::PrintSink previousSink_;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace kartova::test
