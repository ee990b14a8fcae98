#include "ApiTestSupport.hpp"

#include "kartova/api/DefaultAddressAPILayer.hpp"
#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/api/DefaultRatingAPILayer.hpp"
#include "net/NetError.hpp"
#include "net/Session.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using apitest::TestRequest;
using net::HttpMethod;

class URLRequestConversion : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        Constants::setURL_API("https://shop.example/api/");
    }
};

TEST_F(URLRequestConversion, GetSendsParametersInTheQueryAndOtherMethodsInAJsonBody) {
    const Json parameters = {{"id", 7}, {"name", "a b"}};

    const auto get = TestRequest(HttpMethod::get, "carts", parameters).asURLRequest();
    EXPECT_EQ(get.url, "https://shop.example/api/carts?id=7&name=a%20b");
    EXPECT_TRUE(get.body.empty());
    EXPECT_EQ(get.cachePolicy, net::CachePolicy::reloadIgnoringLocalCacheData);

    for (const auto method : {HttpMethod::del, HttpMethod::put, HttpMethod::post}) {
        const auto request = TestRequest(method, "carts", parameters).asURLRequest();
        EXPECT_EQ(request.url, "https://shop.example/api/carts") << net::toString(method);
        EXPECT_EQ(Json::parse(request.body), parameters) << net::toString(method);
        EXPECT_EQ(request.headers.value("Content-Type"), "application/json") << net::toString(method);
    }

    const auto bare = TestRequest(HttpMethod::post, "carts").asURLRequest();
    EXPECT_TRUE(bare.body.empty());
}

struct JoinCase {
    const char* base;
    const char* path;
    const char* url;
};

TEST_F(URLRequestConversion, JoinsBaseAndPathWithOneSlashAndEscapesThePath) {
    const JoinCase cases[] = {
        {"https://shop.example/api/", "carts", "https://shop.example/api/carts"},
        {"https://shop.example/api", "carts", "https://shop.example/api/carts"},
        {"https://shop.example/api/", "/carts", "https://shop.example/api/carts"},
        {"https://shop.example/api", "/carts/3/products", "https://shop.example/api/carts/3/products"},
        {"https://shop.example/api/", "my carts", "https://shop.example/api/my%20carts"},
        {"https://shop.example/api/", "a?b=1#c", "https://shop.example/api/a%3Fb=1%23c"},
        {"https://shop.example/api/", "100%", "https://shop.example/api/100%25"},
        {"https://shop.example/api/", "", "https://shop.example/api/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestRequest(HttpMethod::get, c.path).withBase(c.base).asURLRequest().url, c.url)
            << c.base << " + " << c.path;
    }
}

TEST_F(URLRequestConversion, IdsBecomeExactlyOnePathSegment) {
    EXPECT_EQ(pathSegment("12"), "12");
    EXPECT_EQ(pathSegment("../admin"), "..%2Fadmin");
    EXPECT_EQ(pathSegment("a/b?c#d"), "a%2Fb%3Fc%23d");
    EXPECT_EQ(pathSegment("50%"), "50%25");
    EXPECT_EQ(pathSegment("שלום"), "%D7%A9%D7%9C%D7%95%D7%9D");
    // Dot segments would be removed on the way; dots inside a longer id are plain text.
    EXPECT_EQ(pathSegment("."), "%2E");
    EXPECT_EQ(pathSegment(".."), "%2E%2E");
    EXPECT_EQ(pathSegment("..."), "...");
    EXPECT_EQ(pathSegment("v1.2"), "v1.2");

    // The conversion keeps the segment's escapes as they are (no double escaping).
    const auto request = TestRequest(HttpMethod::del, "addresses/" + pathSegment("7/../../x")).asURLRequest();
    EXPECT_EQ(request.url, "https://shop.example/api/addresses/7%2F..%2F..%2Fx");
}

// What actually reaches a server: the transfer drops "." and ".." segments it is given.
using IdsOnTheWire = apitest::BackendTest;

TEST_F(IdsOnTheWire, ProductStoreAndAddressIdsStayInTheirSegment) {
    struct Id {
        const char* id;
        const char* segment;
    };
    const Id ids[] = {{".", "%2E"}, {"..", "%2E%2E"}, {"a/b", "a%2Fb"}, {"%", "%25"}};
    net::Session session;
    for (const auto& [id, segment] : ids) {
        struct Sent {
            net::Request request;
            std::string target;
        };
        const Sent sent[] = {
            {DefaultRatingRequests::disfavor(id).asURLRequest(), "/api/products/" + std::string(segment) + "/favorite"},
            {DefaultAddressRequests::update(Json{{"addressId", id}}).asURLRequest(),
             "/api/addresses/" + std::string(segment)},
            {DefaultCartRequests::deleteProduct(id, 3).asURLRequest(),
             "/api/carts/3/products/" + std::string(segment)},
        };
        for (const auto& [request, target] : sent) {
            const auto before = server.requests().size();
            bool answered = false;
            session.dataTask(request, [&](const net::Response&) { answered = true; });
            ASSERT_TRUE(runUntil([&] { return answered; }, 30)) << target;
            const auto requests = server.requests();
            ASSERT_EQ(requests.size(), before + 1) << target;
            EXPECT_EQ(requests.back().target, target) << "id " << id;
        }
    }
}

TEST_F(URLRequestConversion, SetsTheRequestTypesHeaders) {
    const auto request = TestRequest(HttpMethod::get, "app-config/homepage")
                             .withHeaders({{"Accept", "application/json"}, {"X-App-Version", "1.2"}})
                             .asURLRequest();
    EXPECT_EQ(request.headers.value("Accept"), "application/json");
    EXPECT_EQ(request.headers.value("X-App-Version"), "1.2");
}

TEST_F(URLRequestConversion, RefusesABaseThatIsNotAnAbsoluteWebAddress) {
    for (const char* base : {"", "shop.example/api/", "ftp://shop.example/", "https://", "https://shop example/"}) {
        try {
            (void)TestRequest(HttpMethod::get, "carts").withBase(base).asURLRequest();
            ADD_FAILURE() << "accepted " << base;
        } catch (const net::NetException& e) {
            EXPECT_EQ(e.error().code, net::NetErrorCode::badURL) << base;
        }
    }
}

TEST_F(URLRequestConversion, DescriptionShowsMethodAndPathButNoParameters) {
    const TestRequest request(HttpMethod::post, "auth/signin", {{"password", "hunter2"}});
    EXPECT_EQ(request.description(), "POST auth/signin");
}

// Pages and pictures the backend names by their path are on the backend's host, whatever port it
// listens on; other addresses are left alone.
TEST_F(URLRequestConversion, BackendAddressesResolveAPathAgainstTheRestBasesOrigin) {
    Constants::setURL_API("http://127.0.0.1:41234/api/");
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/content/articles/winter-soups.html", "http://127.0.0.1:41234/content/articles/winter-soups.html"},
        {"/img/home/article-1.png?size=2", "http://127.0.0.1:41234/img/home/article-1.png?size=2"},
        {"https://content.example/a.html", "https://content.example/a.html"},
        {"//cdn.example/a.png", "//cdn.example/a.png"},
        {"articles/a.html", "articles/a.html"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(backendAddress(given), expected) << given;
    Constants::setURL_API("not a url");
    EXPECT_EQ(backendAddress("/content/a.html"), "/content/a.html") << "no base to resolve against";
}

TEST(UrlParts, OriginAndPath) {
    EXPECT_EQ(urlOrigin("https://Shop.Example/api/x?y"), "https://shop.example");
    EXPECT_EQ(urlOrigin("https://shop.example:443/api/"), "https://shop.example");
    EXPECT_EQ(urlOrigin("http://user:pw@shop.example:8080/a"), "http://shop.example:8080");
    EXPECT_EQ(urlOrigin("not a url"), "");
    EXPECT_NE(urlOrigin("http://127.0.0.1:1000/"), urlOrigin("http://127.0.0.1:1001/"));

    EXPECT_EQ(urlPath("https://shop.example/api/carts?token=x#f"), "/api/carts");
    EXPECT_EQ(urlPath("https://shop.example"), "/");
}

}  // namespace
}  // namespace kartova
