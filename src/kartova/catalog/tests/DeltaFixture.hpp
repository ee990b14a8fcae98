#pragma once

#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "support/KartovaTest.hpp"

#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace kartova::test {

/// Real seconds to wait for work on background threads: generous, since many sanitized test
/// processes share the machine.
inline constexpr double kBackgroundWait = 60;

/// A catalogue of small record types: shelves keyed by integer, items by text, categories
/// (whose delta file is "Category") and owners.
inline const db::ObjectSchema& shelfSchema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Shelf")
                                          .integer("shelfId").primaryKey()
                                          .string("name")
                                          .optionalString("note")
                                          .integer("capacity")
                                          .optionalInteger("rank")
                                          .boolean("active").defaultValue(true)
                                          .optionalBoolean("featured")
                                          .optionalDouble("price")
                                          .doubleValue("latitude")
                                          .date("createdAt")
                                          .link("owner", "Owner")
                                          .linkList("items", "Item")
                                          .build();
    return s;
}
inline const db::ObjectSchema& itemSchema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Item")
                                          .string("itemId").primaryKey()
                                          .string("title")
                                          .link("shelf", "Shelf")
                                          .build();
    return s;
}
inline const db::ObjectSchema& categoriesSchema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Categories")
                                          .string("categoryId").primaryKey()
                                          .string("categoryName")
                                          .linkList("categoryChildren", "Categories")
                                          .build();
    return s;
}
inline const db::ObjectSchema& ownerSchema() {
    static const db::ObjectSchema s =
        db::ObjectSchema::Builder("Owner").integer("ownerId").primaryKey().string("ownerName").build();
    return s;
}
inline const db::ObjectSchema& keylessSchema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Keyless").string("label").build();
    return s;
}

/// Runs delta updates against the small catalogue, with the update files in a folder of the test.
class DeltaTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        previousDatabase_ = db::Configuration::defaultConfiguration();
        db::Configuration configuration;
        configuration.file = root() / "catalog.kdb";
        configuration.objectTypes = {&shelfSchema(), &itemSchema(), &categoriesSchema(), &ownerSchema(),
                                     &keylessSchema()};
        db::Configuration::setDefaultConfiguration(configuration);
        updateFolder_ = makeTempDir("update");
        installSource(UpdateManager::shared());
        previousSink_ = Utilities::setPrintSink([this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
    }
    void TearDown() override {
        Utilities::setPrintSink(previousSink_);
        realm_.reset();
        KartovaTest::TearDown();
        db::Configuration::setDefaultConfiguration(previousDatabase_);
    }

    /// Catalogue update files in updateFolder_, a store's inventory files in storeFolder().
    void installSource(UpdateManager& manager) {
        manager.setCSVFileSource([this](const PlatformDataBaseFileType& type) {
            using Kind = PlatformDataBaseFileType::Kind;
            switch (type.kind) {
            case Kind::catalogUpdate: return Utilities::listOfFiles(updateFolder_, "csv");
            case Kind::inventory: return Utilities::listOfFiles(storeFolder(type.payload, false), "csv");
            case Kind::inventoryUpdate: return Utilities::listOfFiles(storeFolder(type.payload, true), "csv");
            default: return UpdateManager::CSVFiles{};
            }
        });
    }

    /// The settings stores start from the empty lists of the bundle.
    void useEmptySettingsStores() {
        test::installEmptySettingsBundle(makeTempDir("bundle"));
    }

    std::filesystem::path storeFolder(const std::string& storeId, bool update) {
        auto folder = root() / "stores" / storeId / (update ? "update" : "full");
        std::filesystem::create_directories(folder);
        return folder;
    }

    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(updateFolder_ / name, std::ios::binary) << text;
    }

    /// The main thread's connection, moved to the latest commit.
    db::Database& realm() {
        if (!realm_) realm_ = db::Database::open();
        realm_->refresh();
        return *realm_;
    }

    /// Writes records before the update, in one transaction.
    void seed(const std::function<void(db::Database&)>& block) {
        auto& database = realm();
        ASSERT_FALSE(database.write([&] { block(database); }).has_value());
    }

    struct Outcome {
        bool finished = false;
        bool success = false;
        std::vector<float> progress;
    };

    Outcome runUpdate(UpdateManager& manager) {
        Outcome outcome;
        manager.updateCatalog(
            PlatformDataBaseFileType::catalogUpdate(),
            [&outcome](std::optional<float> p) { outcome.progress.push_back(p.value_or(-1)); },
            [&outcome](bool success, std::optional<KovaError>) {
                outcome.finished = true;
                outcome.success = success;
            });
        EXPECT_TRUE(runUntil([&] { return outcome.finished; }, kBackgroundWait));
        return outcome;
    }
    Outcome runUpdate() { return runUpdate(UpdateManager::shared()); }

    db::Object shelf(std::int64_t id) { return realm().object("Shelf", db::Value(id)); }
    db::Object item(const std::string& id) { return realm().object("Item", db::Value(id)); }

    /// Every line logged since SetUp, one per line.
    std::string logText() {
        std::lock_guard lock(logMutex_);
        std::string text;
        for (const auto& line : log_) text.append(line).append("\n");
        return text;
    }

    std::filesystem::path updateFolder_;

private:
    std::shared_ptr<db::Database> realm_;
    db::Configuration previousDatabase_;
    Utilities::PrintSink previousSink_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace kartova::test
