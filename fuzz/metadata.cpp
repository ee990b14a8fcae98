// The product metadata document of the platform configuration ("info_page_meta"): the walk
// into titles and aliases and its extra objects.
#include "FuzzTarget.hpp"

#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/JsonReader.hpp"

namespace metadata_harness {
namespace {

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

int run(const std::uint8_t* data, std::size_t size) {
    const auto document = kartova::foundation::parseJson(kartova::fuzz::text(data, size));
    if (!document) return 0;
    (void)kartova::MetadataManager::walkMetaData(*document);
    (void)kartova::MetadataManager::parseExtraObjects(*document);
    (void)kartova::MetadataManager::metaDataAreEqual(*document, *document);
    return 0;
}

}  // namespace
}  // namespace metadata_harness

KARTOVA_FUZZ_TARGET(metadata, metadata_harness::run, metadata_harness::initialize)
