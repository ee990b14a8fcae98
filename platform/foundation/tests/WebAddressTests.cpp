#include "foundation/WebAddress.hpp"

#include <gtest/gtest.h>

#include <cstdint>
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

// A numeric host is one IPv4 address however it is written, as a browser reads it.
TEST(WebAddress, NumericHostsAreOneIPv4AddressInEveryForm) {
    struct Case {
        const char* host;
        std::optional<std::string> address;  // none: the link does not resolve
        bool name = false;                   // read as a name, not an address
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"127.1", "127.0.0.1"},            // two parts: the last fills three bytes
        {"127.0.1", "127.0.0.1"},          // three parts: the last fills two
        {"2130706433", "127.0.0.1"},       // one part: all four
        {"1", "0.0.0.1"},
        {"1.1", "1.0.0.1"},
        {"10.127.1", "10.127.0.1"},
        {"0x7f.1", "127.0.0.1"},           // hex
        {"0X7F.0.0.0x1", "127.0.0.1"},
        {"0x7f000001", "127.0.0.1"},
        {"0177.0.0.01", "127.0.0.1"},      // octal
        {"017700000001", "127.0.0.1"},
        {"0x", "0.0.0.0"},
        {"00", "0.0.0.0"},
        {"127.0.0.1.", "127.0.0.1"},       // one final dot
        {"%31%32%37.1", "127.0.0.1"},      // decoded first
        {"255.255.255.255", "255.255.255.255"},
        {"4294967295", "255.255.255.255"},
        {"0000000000000000000000000000000000000001", "0.0.0.1"},
        // Numbers no address holds, and hosts ending in a number that are no address.
        {"256.0.0.1", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"1.16777216", std::nullopt},
        {"4294967296", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2", std::nullopt},
        {"08", std::nullopt},              // not octal
        {"0x1g.1", std::nullopt},
        {"example.1", std::nullopt},
        {"example.0x1", std::nullopt},
        // Not ending in a number: a name.
        {"1.example", "1.example", true},
        {"example.1a", "example.1a", true},
        {"0x1g", "0x1g", true},
        {"1.2.3.4.example", "1.2.3.4.example", true},
        {"1.2.3.4..", "1.2.3.4..", true},  // an empty last part after the dot a browser drops
    };
    for (const auto& c : cases) {
        for (const char* scheme : {"http", "https", "wss"}) {
            const std::string link = std::string(scheme) + "://" + c.host + ":8080/x";
            SCOPED_TRACE(link);
            const auto address = resolveWebAddress(link);
            ASSERT_EQ(address.has_value(), c.address.has_value());
            if (!address) continue;
            EXPECT_EQ(address->host, *c.address);
            EXPECT_EQ(address->port, std::uint16_t{8080});
            EXPECT_EQ(address->hostIsAddress(), !c.name);
        }
    }
    // A page at a short form and a link to the same address in another form: one site.
    const auto page = resolveWebAddress("http://127.1:8080/articles/a.html");
    ASSERT_TRUE(page);
    EXPECT_TRUE(resolveWebAddress("//0x7f.0.0.1:8080/b", &*page)->sameOrigin(*page));
    EXPECT_FALSE(resolveWebAddress("http://10.127.1:8080/x.html", &*page)->sameOrigin(*page));
    const auto bare = resolveWebAddress("http:1");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->host, "0.0.0.1");
    EXPECT_EQ(resolveWebAddress("//1.1", &*bare)->host, "1.0.0.1");
    // Other schemes' hosts are only names; bracketed hosts are addresses.
    EXPECT_EQ(resolveWebAddress("kartova://127.1/x")->host, "127.1");
    EXPECT_FALSE(resolveWebAddress("kartova://127.1/x")->hostIsAddress());
    EXPECT_TRUE(resolveWebAddress("https://[::1]/x")->hostIsAddress());
    EXPECT_FALSE(resolveWebAddress("https://example.com/x")->hostIsAddress());
}

}  // namespace
}  // namespace kartova::foundation
