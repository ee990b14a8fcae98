// catalog-generator <out folder> [products] [version]: writes the snapshot archive, one delta
// archive to the next version and the stores' full inventory archives of a generated catalogue,
// with "catalogue.json" naming the version and the default store (the demo backend reads it).
#include "CatalogGenerator.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace kartova::catalog_generator;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out folder> [products] [version]\n", argv[0]);
        return 2;
    }
    CatalogSpec spec;
    if (argc > 2) spec.products = std::atoi(argv[2]);
    const std::int64_t version = argc > 3 ? std::atoll(argv[3]) : 1;
    if (spec.products <= 0 || version <= 0) {
        std::fprintf(stderr, "products and version must be positive\n");
        return 2;
    }
    try {
        for (const auto& [name, size] : writeCatalogueFolder(argv[1], spec, version)) {
            std::printf("%s (%zu bytes)\n", name.c_str(), size);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "catalog-generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
