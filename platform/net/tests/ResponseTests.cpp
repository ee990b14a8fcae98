#include "net/Response.hpp"

#include "net/HttpHeaders.hpp"
#include "net/ResponseCache.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova::net {
namespace {

TEST(HttpHeaders, NamesIgnoreCaseAndSetReplacesEveryDuplicate) {
    HttpHeaders headers;
    headers.add("Set-Cookie", "a=1");
    headers.add("set-cookie", "b=2");
    headers.set("Accept", "text/plain");
    EXPECT_EQ(headers.value("SET-COOKIE"), "a=1");
    EXPECT_EQ(headers.size(), 3u);

    headers.set("SET-COOKIE", "c=3");
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.value("Set-Cookie"), "c=3");
    EXPECT_EQ(headers.begin()->first, "Set-Cookie");  // first spelling kept

    headers.remove("accept");
    EXPECT_FALSE(headers.contains("Accept"));
    EXPECT_EQ(headers.value("Missing", "fallback"), "fallback");
}

TEST(Response, ExpectedContentLengthNeedsAWholeNumber) {
    struct Case {
        const char* header;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {{"4096", 4096}, {" 12 ", 12}, {"0", 0}, {"-5", std::nullopt},
                          {"12abc", std::nullopt}, {"", std::nullopt}, {nullptr, std::nullopt}};
    for (const auto& c : cases) {
        Response response;
        if (c.header) response.headers.set("Content-Length", c.header);
        EXPECT_EQ(response.expectedContentLength(), c.expected) << (c.header ? c.header : "(absent)");
    }
}

TEST(Response, SuggestedFilenameNeverLeavesTheFolder) {
    struct Case {
        std::string url;
        std::string disposition;
        std::string expected;
    };
    const Case cases[] = {
        {"http://h/files/catalog.zip?v=3", "", "catalog.zip"},
        {"http://h/files/my%20file.zip", "", "my file.zip"},
        {"http://h/", "", "download"},
        {"http://h", "", "download"},
        {"http://h/a/..", "", "download"},
        {"http://h/x", "attachment; filename=\"store 12.zip\"", "store 12.zip"},
        {"http://h/x", "attachment; filename=plain.zip; size=3", "plain.zip"},
        {"http://h/x", "attachment; filename*=UTF-8''caf%C3%A9.zip", "caf\xC3\xA9.zip"},
        {"http://h/x", "attachment; filename=\"../../etc/passwd\"", "passwd"},
        {"http://h/x", "attachment; filename=\"..\\..\\boot.ini\"", "boot.ini"},
        {"http://h/x", "attachment; filename=\"..\"", "x"},
        {"http://h/a%2F..%2Fb", "", "b"},
    };
    for (const auto& c : cases) {
        Response response;
        response.url = c.url;
        if (!c.disposition.empty()) response.headers.set("Content-Disposition", c.disposition);
        EXPECT_EQ(response.suggestedFilename(), c.expected) << c.url << " " << c.disposition;
    }
}

TEST(Response, MediaTypePatterns) {
    struct Case {
        const char* pattern;
        const char* type;
        bool matches;
    };
    const Case cases[] = {
        {"application/json", "application/json; charset=utf-8", true},
        {"application/json", "Application/JSON", true},
        {"application/json", "text/json", false},
        {"image/*", "image/png", true},
        {"image/*", "imagery/png", false},
        {"*/*", "anything/at-all", true},
        {" text/html;q=0.9", "text/html", true},
    };
    for (const auto& c : cases) EXPECT_EQ(mediaTypeMatches(c.pattern, c.type), c.matches) << c.pattern << " " << c.type;
}

TEST(Validation, StatusRangesAreInclusive) {
    Validation rules;
    EXPECT_FALSE(rules.acceptsStatus(199));
    EXPECT_TRUE(rules.acceptsStatus(200));
    EXPECT_TRUE(rules.acceptsStatus(299));
    EXPECT_FALSE(rules.acceptsStatus(300));
    rules.acceptableStatusCodes = {{200, 200}, {304, 304}};
    EXPECT_TRUE(rules.acceptsStatus(304));
    EXPECT_FALSE(rules.acceptsStatus(201));
}

class ResponseCacheTest : public ::testing::Test {
protected:
    static Request get(const std::string& url) { return Request(HttpMethod::get, url); }

    static Response answer(const std::string& body, const std::string& cacheControl, int status = 200) {
        Response response;
        response.statusCode = status;
        response.body = body;
        if (!cacheControl.empty()) response.headers.set("Cache-Control", cacheControl);
        return response;
    }

    std::shared_ptr<dispatch::ManualClock> clock = std::make_shared<dispatch::ManualClock>();
};

TEST_F(ResponseCacheTest, ServesOnlyWhileFresh) {
    ResponseCache cache(10000, clock);
    cache.store(get("http://h/a"), answer("A", "public, max-age=60"));
    ASSERT_TRUE(cache.lookup(get("http://h/a")).has_value());
    EXPECT_EQ(cache.lookup(get("http://h/a"))->body, "A");
    clock->advance(59.5);
    EXPECT_TRUE(cache.lookup(get("http://h/a")).has_value());
    clock->advance(0.5);
    EXPECT_FALSE(cache.lookup(get("http://h/a")).has_value());
}

TEST_F(ResponseCacheTest, StoresOnlyWhatTheServerAllows) {
    ResponseCache cache(10000, clock);
    struct Case {
        const char* name;
        Response response;
    };
    Response withVary = answer("x", "max-age=60");
    withVary.headers.set("Vary", "Accept-Language");
    Response aged = answer("x", "max-age=60");
    aged.headers.set("Age", "60");
    Response failed = answer("x", "max-age=60");
    failed.error = NetError::make(NetErrorCode::timedOut);
    const Case cases[] = {
        {"no Cache-Control", answer("x", "")},
        {"no-store", answer("x", "no-store, max-age=60")},
        {"no-cache", answer("x", "no-cache, max-age=60")},
        {"zero max-age", answer("x", "max-age=0")},
        {"malformed max-age", answer("x", "max-age=soon")},
        {"status 206", answer("x", "max-age=60", 206)},
        {"Vary", withVary},
        {"already as old as max-age", aged},
        {"failed", failed},
    };
    for (const auto& c : cases) {
        cache.store(get("http://h/a"), c.response);
        EXPECT_FALSE(cache.lookup(get("http://h/a")).has_value()) << c.name;
    }

    cache.store(Request(HttpMethod::post, "http://h/a"), answer("x", "max-age=60"));
    EXPECT_FALSE(cache.lookup(get("http://h/a")).has_value()) << "POST";
}

TEST_F(ResponseCacheTest, RequestsCanBypassTheCache) {
    ResponseCache cache(10000, clock);
    cache.store(get("http://h/a"), answer("A", "max-age=60"));
    Request reload = get("http://h/a");
    reload.cachePolicy = CachePolicy::reloadIgnoringLocalCacheData;
    EXPECT_FALSE(cache.lookup(reload).has_value());
    Request noCache = get("http://h/a");
    noCache.setHeader("Cache-Control", "no-cache");
    EXPECT_FALSE(cache.lookup(noCache).has_value());
    EXPECT_TRUE(cache.lookup(get("http://h/a")).has_value());
}

TEST_F(ResponseCacheTest, EvictsLeastRecentlyUsedWithinCapacity) {
    // Each entry costs its URL (10 bytes) plus body (40) plus header (13 + 10).
    ResponseCache cache(200, clock);
    const std::string body(40, 'b');
    for (const char* url : {"http://h/1", "http://h/2"}) cache.store(get(url), answer(body, "max-age=60"));
    ASSERT_TRUE(cache.lookup(get("http://h/1")).has_value());  // 1 is now the most recent
    cache.store(get("http://h/3"), answer(body, "max-age=60"));
    EXPECT_TRUE(cache.lookup(get("http://h/1")).has_value());
    EXPECT_FALSE(cache.lookup(get("http://h/2")).has_value());
    EXPECT_TRUE(cache.lookup(get("http://h/3")).has_value());
    EXPECT_LE(cache.currentMemoryUsage(), cache.memoryCapacity());

    cache.store(get("http://h/big"), answer(std::string(500, 'x'), "max-age=60"));
    EXPECT_FALSE(cache.lookup(get("http://h/big")).has_value());
    EXPECT_TRUE(cache.lookup(get("http://h/3")).has_value()) << "a too large entry evicts nothing";

    cache.removeAll();
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_FALSE(cache.lookup(get("http://h/3")).has_value());
}

}  // namespace
}  // namespace kartova::net
