// Catalogue delta files applied to an empty catalogue. Input: the file's base name on the
// first line ("Product", "Categories_categoryProducts", ...), then the CSV text.
#include "FuzzTarget.hpp"

#include "kartova/catalog/PlatformDataBaseFileType.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace delta_harness {
namespace {

namespace fs = std::filesystem;

fs::path updateFolder;
kartova::db::Configuration configuration;

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
    kartova::dispatch::MainQueue::shared().bindToCurrentThread();
    const fs::path root = kartova::fuzz::scratchFolder();
    kartova::foundation::FileLocations::setRoot(root / "app");
    updateFolder = root / "update";
    configuration.file = root / "catalog.kdb";
    configuration.objectTypes = kartova::Manager::platformRealmClasses();
    kartova::db::Configuration::setDefaultConfiguration(configuration);
}

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = kartova::fuzz::text(data, size);
    const auto newline = input.find('\n');
    std::string name(input.substr(0, std::min(newline, input.size())));
    const bool plainName = !name.empty() && name.size() < 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plainName) name = "Product";
    const std::string_view csv = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    fs::remove_all(updateFolder);
    fs::create_directories(updateFolder);
    std::ofstream(updateFolder / (name + ".csv"), std::ios::binary)
        .write(csv.data(), static_cast<std::streamsize>(csv.size()));
    kartova::db::Database::deleteFiles(configuration.file);

    auto& manager = kartova::UpdateManager::shared();
    manager.setCSVFileSource([](const kartova::PlatformDataBaseFileType&) {
        return kartova::Utilities::listOfFiles(updateFolder, "csv");
    });
    bool finished = false;
    manager.updateCatalog(kartova::PlatformDataBaseFileType::catalogUpdate(), nullptr,
                          [&finished](bool, std::optional<kartova::KovaError>) { finished = true; });
    if (!kartova::dispatch::MainQueue::shared().runUntil([&] { return finished; }, 120)) std::abort();
    return 0;
}

}  // namespace
}  // namespace delta_harness

KARTOVA_FUZZ_TARGET(delta, delta_harness::run, delta_harness::initialize)
