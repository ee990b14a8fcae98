// The home page document from the application configuration: its sections and their settings.
#include "FuzzTarget.hpp"

#include "kartova/home/HomePageData.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/JsonReader.hpp"

#include <exception>

namespace homepage_harness {
namespace {

void initialize() {
    // Sections that do not decode are logged; the log is not what is under test.
    kartova::Utilities::setPrintSink([](std::string_view) {});
    kartova::registerHomePageSections();
}

int run(const std::uint8_t* data, std::size_t size) {
    const auto document = kartova::foundation::parseJson(kartova::fuzz::text(data, size));
    if (!document) return 0;
    try {
        const auto decoded = kartova::HomePageData::decode(*document);
        // What was kept is written back as the service caches it.
        (void)decoded.encode().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        // A document the decoder refuses is an answer the home page reports as bad.
    }
    return 0;
}

}  // namespace
}  // namespace homepage_harness

KARTOVA_FUZZ_TARGET(homepage, homepage_harness::run, homepage_harness::initialize)
