// catalog-generator <out folder> [products] [version]: writes the snapshot archive, one delta
// archive to the next version and the stores' full inventory archives of a generated catalogue.
#include "CatalogGenerator.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    using namespace kartova::catalog_generator;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out folder> [products] [version]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    CatalogSpec spec;
    if (argc > 2) spec.products = std::atoi(argv[2]);
    const std::int64_t version = argc > 3 ? std::atoll(argv[3]) : 1;
    if (spec.products <= 0 || version <= 0) {
        std::fprintf(stderr, "products and version must be positive\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(out);
        const auto write = [&](const std::string& name, const std::string& bytes) {
            std::ofstream(out / name, std::ios::binary) << bytes;
            std::printf("%s (%zu bytes)\n", name.c_str(), bytes.size());
        };
        const Catalog catalog = generate(spec, version);
        write(std::to_string(version) + ".zip", snapshotZip(catalog, out / ".scratch"));
        const Delta delta = evolve(catalog, DeltaSpec{}, version + 1);
        write(std::to_string(version) + "_" + std::to_string(version + 1) + ".zip", zip(delta.files));
        for (const auto& store : catalog.stores) {
            write("store-" + store.id + ".zip", zip({{"inventory.csv", inventoryCsv(delta.to, store.id)}}));
        }
        std::filesystem::remove_all(out / ".scratch");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "catalog-generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
