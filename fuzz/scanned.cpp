// Codes read by the shelf's scanner: the link check that decides between a link and a barcode,
// and the reading of a link into its pieces and query.
#include "FuzzTarget.hpp"

#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/storage/URLText.hpp"
#include "kartova/util/Utilities.hpp"

namespace scanned_harness {
namespace {

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

int run(const std::uint8_t* data, std::size_t size) {
    const std::string code(kartova::fuzz::text(data, size));
    if (!kartova::StringExtensions::isValidURL(code)) return 0;
    (void)kartova::linkPieces(code, '/');
    (void)kartova::urlParams(code);
    (void)kartova::parseURL(code);
    return 0;
}

}  // namespace
}  // namespace scanned_harness

KARTOVA_FUZZ_TARGET(scanned, scanned_harness::run, scanned_harness::initialize)
