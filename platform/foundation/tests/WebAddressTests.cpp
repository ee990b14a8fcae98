#include "foundation/WebAddress.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kartova::foundation {
namespace {

struct WebAddressCase {
    const char* link;
    std::optional<std::string> host;  // none: the link does not resolve
    std::string path = "";
    std::optional<std::uint16_t> port = std::nullopt;
    std::string scheme = "https";
};

// Where a browser goes, link by link, from the page https://content.example.com/articles/a.html.
TEST(WebAddress, LinksResolveAgainstThePageAsABrowserReadsThem) {
    const auto page = resolveWebAddress("https://content.example.com/articles/a.html?x=1");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->host, "content.example.com");
    EXPECT_EQ(page->path, "/articles/a.html");
    EXPECT_EQ(page->query, "x=1");

    const WebAddressCase cases[] = {
        {"https://content.example.com/b", "content.example.com", "/b"},
        {"HTTPS://Content.Example.COM", "content.example.com", "/"},
        {"https://content.example.com:443/b", "content.example.com", "/b"},            // the default port
        {"https://content.example.com:8443/b", "content.example.com", "/b", 8443},
        {"http://content.example.com/b", "content.example.com", "/b", std::nullopt, "http"},
        // Relative links stay on the page's site.
        {"b.html", "content.example.com", "/articles/b.html"},
        {"/b.html", "content.example.com", "/b.html"},
        {"../b.html", "content.example.com", "/b.html"},
        {"?y=2", "content.example.com", "/articles/a.html"},
        {"#top", "content.example.com", "/articles/a.html"},
        {"https:b.html", "content.example.com", "/articles/b.html"},   // same scheme: relative
        {"https:/b.html", "content.example.com", "/b.html"},
        // A network-path link goes to another host, with any mix and number of slashes.
        {"//other.example/x", "other.example", "/x"},
        {"\\\\other.example/x", "other.example", "/x"},
        {"/\\other.example/x", "other.example", "/x"},
        {"https:\\\\other.example/x", "other.example", "/x"},
        {"https:///other.example/x", "other.example", "/x"},
        {"http:other.example/x", "other.example", "/x", std::nullopt, "http"},  // another scheme: a host follows
        {" \t//other.example", "other.example", "/"},                        // blanks around go
        {"/\t/other.example/x", "other.example", "/x"},                      // tabs inside go
        // A backslash ends the host in http(s); the last "@" ends the user part.
        {"https://other.example\\@content.example.com/x", "other.example", "/@content.example.com/x"},
        {"https://content.example.com@other.example/x", "other.example", "/x"},
        {"https://a@b@other.example/x", "other.example", "/x"},
        {"https://user:pw@content.example.com/x", "content.example.com", "/x"},
        {"https://%63ontent.example.com/x", "content.example.com", "/x"},     // a host is decoded
        {"https://content.example.com/a/./b/../../card/%2e/x", "content.example.com", "/card/x"},
        {"https://content.example.com/a\\b", "content.example.com", "/a/b"},
        // No host, or no host a browser would load: nothing.
        {"https://", std::nullopt},
        {"https://#", std::nullopt},
        {"https:///", std::nullopt},
        {"https://:443/x", std::nullopt},
        {"https://user@/x", std::nullopt},
        {"https://content.example.com:99999/", std::nullopt},
        {"https://content.example.com:8a/", std::nullopt},
        {"https://con tent.example.com/", std::nullopt},
        {"https://%2F@x/", "x", "/"},
        {"https://x%2Fy/", std::nullopt},
        {"https://[::1]:8080/x", "[::1]", "/x", 8080},
        {"mailto:noa@example.com", "", "noa@example.com", std::nullopt, "mailto"},
        {"javascript:alert(1)", "", "alert(1)", std::nullopt, "javascript"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const auto address = resolveWebAddress(c.link, &*page);
        ASSERT_EQ(address.has_value(), c.host.has_value());
        if (!address) continue;
        EXPECT_EQ(address->scheme, c.scheme);
        EXPECT_EQ(address->host, *c.host);
        EXPECT_EQ(address->path, c.path);
        EXPECT_EQ(address->port, c.port);
    }
    // Without a page a relative link goes nowhere.
    EXPECT_FALSE(resolveWebAddress("/b.html"));
    EXPECT_FALSE(resolveWebAddress("//other.example/x"));
    EXPECT_EQ(resolveWebAddress("https:other.example/x")->host, "other.example");
    const auto other = resolveWebAddress("https://content.example.com:443/z");
    EXPECT_TRUE(other->sameOrigin(*page));
    EXPECT_FALSE(resolveWebAddress("http://content.example.com/z")->sameOrigin(*page));
    EXPECT_FALSE(resolveWebAddress("https://content.example.com:8443/z")->sameOrigin(*page));
}

}  // namespace
}  // namespace kartova::foundation
