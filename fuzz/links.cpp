// Links a page leads to: an article's links against its page and the valid hosts, and the card
// page's navigations against the card page. The input is "link\0page\0valid host\0...".
#include "FuzzTarget.hpp"

#include "kartova/richcontent/RichContentView.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"

#include "foundation/WebAddress.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace links_harness {
namespace {

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

void checkAddress(const kartova::foundation::WebAddress& address) {
    const auto& host = address.host;
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    // What ends or hides a host in a browser never stays in one.
    if (!bracketed && host.find_first_of("/\\@:?#") != std::string::npos) std::abort();
    if (address.scheme.empty()) std::abort();
    // A numeric host is read once, into the dotted form that reads back as itself.
    if (address.hostIsAddress() && !bracketed) {
        const auto again = kartova::foundation::resolveWebAddress("http://" + host + "/");
        if (!again || again->host != host || std::count(host.begin(), host.end(), '.') != 3) std::abort();
    }
}

int run(const std::uint8_t* data, std::size_t size) {
    using namespace kartova;
    std::vector<std::string> parts;
    std::string_view input = fuzz::text(data, size);
    while (parts.size() < 8) {
        const auto end = input.find('\0');
        parts.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    const std::string& link = parts[0];
    const std::string page = parts.size() > 1 ? parts[1] : std::string();
    const std::vector<std::string> valid(parts.begin() + std::min<std::ptrdiff_t>(2, std::ssize(parts)), parts.end());

    const auto pageAddress = foundation::resolveWebAddress(page);
    if (pageAddress) checkAddress(*pageAddress);
    const auto target = foundation::resolveWebAddress(link, pageAddress ? &*pageAddress : nullptr);
    if (target) checkAddress(*target);

    // An address has no subdomains: a web link to one loads only where the page or a valid link
    // names that very address ("about:" pages load no site and always pass).
    const bool web = target && (target->scheme == "http" || target->scheme == "https");
    if (web && target->hostIsAddress() && RichContentView::isAllowedArticleLink(link, page, valid)) {
        const auto names = [&target](const std::string& site) {
            for (const std::string& text : {site, "https://" + site}) {
                const auto named = foundation::resolveWebAddress(text);
                if (named && named->host == target->host) return true;
            }
            return false;
        };
        if (!names(page) && std::none_of(valid.begin(), valid.end(), names)) std::abort();
    }

    using End = BrenmoorCreditCardInfoViewController::EndPage;
    const auto end = BrenmoorCreditCardInfoViewController::endPageOf(link, page);
    if (end == End::confirmed || end == End::refused) {
        // Only a page with a host of its own ends on its own site, at the path a browser loads.
        if (!pageAddress || pageAddress->host.empty() || !target || !target->sameOrigin(*pageAddress)) std::abort();
        const char* path = end == End::confirmed ? BrenmoorCreditCardInfoViewController::successPath
                                                 : BrenmoorCreditCardInfoViewController::failPath;
        if (target->path != path) std::abort();
    }
    return 0;
}

}  // namespace
}  // namespace links_harness

KARTOVA_FUZZ_TARGET(links, links_harness::run, links_harness::initialize)
