// URLs and deep links from home-page content and notifications.
#include "FuzzTarget.hpp"

#include "kartova/customization/DeepLinksManager.hpp"
#include "kartova/storage/URLText.hpp"
#include "kartova/util/Utilities.hpp"

#include <cstdlib>

namespace url_harness {
namespace {

void initialize() {
    // Unparsable links are logged; the log is not what is under test.
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = kartova::fuzz::text(data, size);
    if (const auto url = kartova::parseURL(input)) {
        if (url->text.empty()) std::abort();
        (void)url->isBarePath();
    }
    (void)kartova::DeepLinksManager::context(input);
    (void)kartova::DeepLinksManager::parseShelf(input);
    (void)kartova::DeepLinksManager::parseHomepage(input);
    return 0;
}

}  // namespace
}  // namespace url_harness

KARTOVA_FUZZ_TARGET(url, url_harness::run, url_harness::initialize)
