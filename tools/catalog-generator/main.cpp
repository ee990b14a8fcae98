// catalog-generator [--language en|he] [--leaflet] [--promotion-icons <address>] <out folder> [products]
// [version]: writes the
// snapshot archive (with the rich contents the demo backend serves, in that language, and with
// --leaflet the weekly leaflet of a variant whose pages show one), one delta archive
// to the next version and the stores' full inventory archives of a generated catalogue, with
// "catalogue.json" naming the version and the default store (the demo backend reads it).
// catalog-generator --shipped <archive file> [products]: writes only a snapshot archive, the
// catalogue an application ships in its resources for a first start that cannot download one.
#include "CatalogGenerator.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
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

void printUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: catalog-generator [--language en|he] [--leaflet] [--promotion-icons <address>] <out folder>\n"
                 "                         [products] [version]\n"
                 "       catalog-generator --shipped <archive file> [products]\n"
                 "       catalog-generator --help\n"
                 "Writes a generated Brenmoor catalogue (default %d products, version 1): the snapshot archive,\n"
                 "one delta archive to the next version, the stores' inventory archives and catalogue.json;\n"
                 "the snapshot carries articles and shoppable videos in the --language given (default en),\n"
                 "and with --leaflet the weekly leaflet (a \"magazine\" content) too; with --promotion-icons the\n"
                 "promotions carry icons at <address>/img/promotions/<kind>.png, as the demo backend serves them;\n"
                 "with --shipped, only the snapshot archive an application ships among its resources.\n",
                 CatalogSpec{}.products);
}

// A whole positive number, or nothing (so "12abc" or "--x" is not taken as a count).
std::optional<long long> positiveNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    std::string language = "en";
    bool leaflet = false;
    std::string promotionIcons;
    // The leading options, in any order; the rest reads as if they were not there.
    while (argc > 1) {
        const std::string_view option = argv[1];
        if (option == "--language") {
            if (argc < 3 || (std::string_view(argv[2]) != "en" && std::string_view(argv[2]) != "he")) {
                std::fprintf(stderr, "catalog-generator: --language takes en or he\n");
                return 2;
            }
            language = argv[2];
            argv[2] = argv[0];
            argv += 2;
            argc -= 2;
        } else if (option == "--promotion-icons") {
            if (argc < 3 || !(std::string_view(argv[2]).starts_with("http://") || std::string_view(argv[2]).starts_with("https://"))) {
                std::fprintf(stderr, "catalog-generator: --promotion-icons takes the address that serves them (http://...)\n");
                return 2;
            }
            promotionIcons = argv[2];
            argv[2] = argv[0];
            argv += 2;
            argc -= 2;
        } else if (option == "--leaflet") {
            leaflet = true;
            argv[1] = argv[0];
            argv += 1;
            argc -= 1;
        } else {
            break;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (arg.starts_with("-") && !(i == 1 && arg == "--shipped")) {
            std::fprintf(stderr, "catalog-generator: unknown option %s (catalog-generator --help shows the usage)\n",
                         argv[i]);
            return 2;
        }
    }
    const bool shipped = argc > 1 && std::string_view(argv[1]) == "--shipped";
    const int first = shipped ? 2 : 1;
    const int most = shipped ? first + 2 : first + 3;
    if (argc <= first || argc > most) {
        printUsage(stderr);
        return 2;
    }
    CatalogSpec spec;
    spec.richContents = true;
    // A retailer's catalogue hangs its departments under one root: the stacked shelves find
    // their rows (the aisles under the departments) from it.
    spec.rootCategory = true;
    spec.language = language;
    spec.leaflet = leaflet;
    spec.promotionIconBase = promotionIcons;
    std::int64_t version = 1;
    if (argc > first + 1) {
        const auto products = positiveNumber(argv[first + 1]);
        if (!products || *products > std::numeric_limits<int>::max()) {
            std::fprintf(stderr, "catalog-generator: products must be a positive whole number, not %s\n", argv[first + 1]);
            return 2;
        }
        spec.products = static_cast<int>(*products);
    }
    if (!shipped && argc > first + 2) {
        const auto given = positiveNumber(argv[first + 2]);
        if (!given) {
            std::fprintf(stderr, "catalog-generator: version must be a positive whole number, not %s\n", argv[first + 2]);
            return 2;
        }
        version = *given;
    }
    if (spec.products <= 0 || version <= 0) {
        std::fprintf(stderr, "products and version must be positive\n");
        return 2;
    }
    try {
        if (shipped) return writeShipped(argv[first], spec);
        // Each file is named as it lands: a large catalogue takes a while.
        std::printf("generating %d products, version %lld\n", spec.products, static_cast<long long>(version));
        std::fflush(stdout);
        writeCatalogueFolder(argv[first], spec, version, [](const std::string& name, std::size_t size) {
            std::printf("%s (%zu bytes)\n", name.c_str(), size);
            std::fflush(stdout);
        });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "catalog-generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
