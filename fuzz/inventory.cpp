// A store's inventory files written over a stored catalogue, the whole road from the folder to
// the commit. Input: "full" or "update" on the first line (anything else: full), then the CSV text.
#include "FuzzTarget.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/catalog/PlatformDataBaseFileType.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/util/CSVParser.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Object.hpp"
#include "objectdb/Value.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace inventory_harness {
namespace {

namespace fs = std::filesystem;

fs::path fileFolder;
fs::path seededFile;  // the stored catalogue, made once and copied for each input
kartova::db::Configuration configuration;

// The catalogue the file lands on: two variants, two stores, a promotion and stored inventories
// of both stores.
void seedCatalogue(const kartova::db::Configuration& seeded) {
    using kartova::Json;
    auto database = kartova::db::Database::open(seeded);
    if (!database) std::abort();
    database->write([&] {
        for (const char* id : {"v1", "v2"}) database->create("ProductVariant", {{"productVariantId", id}});
        for (const char* id : {"s0", "s1"}) database->create("Store", {{"storeId", id}});
        database->create("Promotion", {{"promotionId", "P1"}});
        database->create("Inventory", {{"inventoryId", "p1_s0"},
                                       {"inventoryProductVariant", {{"productVariantId", "v1"}}},
                                       {"inventoryStore", {{"storeId", "s0"}}},
                                       {"inventoryPrice", 9.5}},
                         kartova::db::UpdatePolicy::all);
        database->create("Inventory", {{"inventoryId", "p2_s1"},
                                       {"inventoryProductVariant", {{"productVariantId", "v2"}}},
                                       {"inventoryStore", {{"storeId", "s1"}}},
                                       {"inventoryPrice", 4.0}},
                         kartova::db::UpdatePolicy::all);
    });
}

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
    kartova::dispatch::MainQueue::shared().bindToCurrentThread();
    const fs::path root = kartova::fuzz::scratchFolder();
    kartova::foundation::FileLocations::setRoot(root / "app");
    fileFolder = root / "inventory";
    configuration.file = root / "catalog.kdb";
    configuration.objectTypes = kartova::Manager::platformRealmClasses();
    kartova::db::Configuration::setDefaultConfiguration(configuration);
    auto seeded = configuration;
    seeded.file = seededFile = root / "seeded.kdb";
    seedCatalogue(seeded);
    // Closed, the seeded file holds every write: a copy of it is the stored catalogue.
    fs::copy_file(seededFile, configuration.file, fs::copy_options::overwrite_existing);
    const auto copy = kartova::db::Database::open(configuration);
    if (!copy || copy->object("Inventory", kartova::db::Value("p2_s1")).isNull()) std::abort();
}

// What a full file leaves as each key's price: the last plain number its rows give (none when a
// later row's cell is another text). Empty when the file has no single key and price column or
// does not read.
std::map<std::string, double> expectedPrices(const std::string& csv) {
    std::map<std::string, double> prices;
    try {
        kartova::CSVReader reader{csv};
        const auto& header = reader.headerRow();
        if (std::count(header.begin(), header.end(), "inventoryId") != 1 ||
            std::count(header.begin(), header.end(), "inventoryPrice") != 1) {
            return {};
        }
        const auto key = static_cast<std::size_t>(std::find(header.begin(), header.end(), "inventoryId") - header.begin());
        const auto price = static_cast<std::size_t>(std::find(header.begin(), header.end(), "inventoryPrice") - header.begin());
        static const std::regex plain("[0-9]{1,6}(\\.[0-9]{1,2})?");
        while (auto row = reader.next()) {
            if (kartova::cell::isEmptyRow(*row) || row->size() <= std::max(key, price)) continue;
            const std::string& id = (*row)[key];
            const std::string& cell = (*row)[price];
            // "#" leaves a field alone; "@" copies the default store's.
            if (id == "#" || id == "@" || cell == "#") continue;
            if (std::regex_match(cell, plain)) {
                prices[id] = std::stod(cell);
            } else {
                prices.erase(id);
            }
        }
    } catch (const kartova::CSVError&) {
        return {};
    }
    return prices;
}

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = kartova::fuzz::text(data, size);
    const auto newline = input.find('\n');
    const bool update = input.substr(0, newline) == "update";
    const std::string csv(newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));

    kartova::db::Database::deleteFiles(configuration.file);
    fs::copy_file(seededFile, configuration.file, fs::copy_options::overwrite_existing);
    fs::remove_all(fileFolder);
    fs::create_directories(fileFolder);
    std::ofstream(fileFolder / "inventory.csv", std::ios::binary).write(csv.data(), static_cast<std::streamsize>(csv.size()));

    auto& manager = kartova::UpdateManager::shared();
    manager.setCSVFileSource([](const kartova::PlatformDataBaseFileType&) {
        return kartova::Utilities::listOfFiles(fileFolder, "csv");
    });
    std::optional<bool> result;
    const auto done = [&result](bool success) { result = success; };
    if (update) {
        manager.updateInventoryStore("s1", done);
    } else {
        manager.insertInventory("s1", done);
    }
    if (!kartova::dispatch::MainQueue::shared().runUntil([&] { return result.has_value(); }, 120)) std::abort();
    if (update || !*result) return 0;

    // Every key of a full file takes its last row's price, wherever its key column stands and
    // whether or not it was stored.
    auto database = kartova::db::Database::open(configuration);
    if (!database) std::abort();
    for (const auto& [id, price] : expectedPrices(csv)) {
        const auto inventory = database->object("Inventory", kartova::db::Value(id));
        if (inventory.isNull() || inventory.value("inventoryPrice") != kartova::db::Value(price)) std::abort();
    }
    return 0;
}

}  // namespace
}  // namespace inventory_harness

KARTOVA_FUZZ_TARGET(inventory, inventory_harness::run, inventory_harness::initialize)
