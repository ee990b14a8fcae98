// catalog-generator <out folder> [products] [version]: writes the snapshot archive, one delta
// archive to the next version and the stores' full inventory archives of a generated catalogue,
// with "catalogue.json" naming the version and the default store (the demo backend reads it).
// catalog-generator --shipped <archive file> [products]: writes only a snapshot archive, the
// catalogue an application ships in its resources for a first start that cannot download one.
#include "CatalogGenerator.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace kartova::catalog_generator;

// The version the SDK installs a shipped catalogue as.
constexpr std::int64_t kShippedVersion = 261;

int writeShipped(const std::filesystem::path& archive, const CatalogSpec& spec) {
    const auto scratch = std::filesystem::path(archive.string() + ".scratch");
    std::filesystem::create_directories(scratch);
    const std::string bytes = snapshotZip(generate(spec, kShippedVersion), scratch);
    std::filesystem::remove_all(scratch);
    if (archive.has_parent_path()) std::filesystem::create_directories(archive.parent_path());
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "catalog-generator: cannot write %s\n", archive.c_str());
        return 1;
    }
    std::printf("%s (%zu bytes)\n", archive.filename().c_str(), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool shipped = argc > 1 && std::string_view(argv[1]) == "--shipped";
    const int first = shipped ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s <out folder> [products] [version]\n       %s --shipped <archive file> [products]\n",
                     argv[0], argv[0]);
        return 2;
    }
    CatalogSpec spec;
    if (argc > first + 1) spec.products = std::atoi(argv[first + 1]);
    const std::int64_t version = !shipped && argc > first + 2 ? std::atoll(argv[first + 2]) : 1;
    if (spec.products <= 0 || version <= 0) {
        std::fprintf(stderr, "products and version must be positive\n");
        return 2;
    }
    try {
        if (shipped) return writeShipped(argv[first], spec);
        for (const auto& [name, size] : writeCatalogueFolder(argv[first], spec, version)) {
            std::printf("%s (%zu bytes)\n", name.c_str(), size);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "catalog-generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
