// HTML texts from the server, read as attributed text.
#include "FuzzTarget.hpp"

#include "kartova/resources/HtmlText.hpp"

namespace html_harness {
namespace {

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = kartova::fuzz::text(data, size);
    (void)kartova::isHtmlText(input);
    (void)kartova::attributedStringFromHtml(input, kartova::ui::Font{});
    return 0;
}

}  // namespace
}  // namespace html_harness

KARTOVA_FUZZ_TARGET(html, html_harness::run, nullptr)
