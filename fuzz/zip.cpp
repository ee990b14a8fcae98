// Catalogue archives unpacked over a folder that already holds a catalogue. Whatever the
// archive, the folder ends either fully replaced or exactly as it was.
#include "FuzzTarget.hpp"

#include "kartova/catalog/ZipArchive.hpp"
#include "kartova/util/Utilities.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zip_harness {
namespace {

namespace fs = std::filesystem;

fs::path archive;
fs::path folder;
constexpr const char* kOld = "old catalogue";

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
    archive = kartova::fuzz::scratchFolder() / "download.zip";
    folder = kartova::fuzz::scratchFolder() / "catalog";
}

int run(const std::uint8_t* data, std::size_t size) {
    fs::remove_all(folder);
    fs::create_directories(folder / "links");
    std::ofstream(folder / "Product.csv", std::ios::binary) << kOld;
    std::ofstream(folder / "links" / "Item.csv", std::ios::binary) << kOld;
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                   static_cast<std::streamsize>(size));
    // Small limits keep each run quick; the checks are the same at any size.
    const kartova::UnzipLimits limits{1 << 20, 4 << 20};
    try {
        kartova::unzipArchive(archive, folder, nullptr, limits);
    } catch (const std::exception&) {
        // Refused: nothing may have changed.
        if (read(folder / "Product.csv") != kOld || read(folder / "links" / "Item.csv") != kOld) std::abort();
        std::size_t items = 0;
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
            ++items;
        }
        if (items != 3) std::abort();
    }
    // Nothing of the unpacking is left beside the folder.
    for (const auto& item : fs::directory_iterator(kartova::fuzz::scratchFolder())) {
        const auto name = item.path().filename().string();
        if (name != "download.zip" && name != "catalog") std::abort();
    }
    return 0;
}

}  // namespace
}  // namespace zip_harness

KARTOVA_FUZZ_TARGET(zip, zip_harness::run, zip_harness::initialize)
