#include "net/ParameterEncoding.hpp"

#include "NetTestFixture.hpp"
#include "net/NetError.hpp"
#include "net/Request.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova::net {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"/?#[]@", "%2F%3F%23%5B%5D%40"},
        {"%", "%25"},
        {"\xC3\xA9", "%C3%A9"},  // é in UTF-8
        {std::string("\0x", 2), "%00x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncode(c.input), c.expected) << c.input;
        EXPECT_EQ(percentDecode(c.expected), c.input) << c.expected;
    }
}

TEST(PercentEncoding, DecodeKeepsMalformedEscapes) {
    EXPECT_EQ(percentDecode("100%"), "100%");
    EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(percentDecode("%41%42"), "AB");
}

TEST(FlattenParameters, NestsObjectsAndArraysWithBrackets) {
    Json parameters = {
        {"b", true},
        {"a", {{"x", 1}, {"y", {"p", "q"}}}},
        {"c", nullptr},
        {"d", 2.5},
        {"e", false},
    };
    EXPECT_THAT(flattenParameters(parameters),
                ElementsAre(Pair("a[x]", "1"), Pair("a[y][]", "p"), Pair("a[y][]", "q"), Pair("b", "1"),
                            Pair("c", ""), Pair("d", "2.5"), Pair("e", "0")));
}

TEST(FlattenParameters, RejectsNonObjects) {
    for (const Json& value : {Json::array({1, 2}), Json(3), Json("text")}) {
        try {
            flattenParameters(value);
            ADD_FAILURE() << "accepted " << value.dump();
        } catch (const NetException& error) {
            EXPECT_EQ(error.error().code, NetErrorCode::parameterEncodingFailed);
        }
    }
}

TEST(AppendQuery, JoinsWithTheRightSeparatorAndKeepsTheFragment) {
    struct Case {
        std::string url;
        std::string expected;
    };
    const Case cases[] = {
        {"http://h/p", "http://h/p?q=1"},
        {"http://h/p?a=2", "http://h/p?a=2&q=1"},
        {"http://h/p?", "http://h/p?q=1"},
        {"http://h/p?a=2&", "http://h/p?a=2&q=1"},
        {"http://h/p#top", "http://h/p?q=1#top"},
        {"http://h/p?a=2#top", "http://h/p?a=2&q=1#top"},
    };
    for (const auto& c : cases) EXPECT_EQ(appendQuery(c.url, "q=1"), c.expected) << c.url;
    EXPECT_EQ(appendQuery("http://h/p", ""), "http://h/p");
}

TEST(EncodeParameters, SetsBodyUrlAndContentTypePerEncoding) {
    const Json parameters = {{"name", "Ann Lee"}, {"tags", {"a&b"}}};
    struct Case {
        ParameterEncoding encoding;
        std::string url;
        std::string body;
        std::string contentType;
    };
    const Case cases[] = {
        {ParameterEncoding::urlQuery, "http://h/p?name=Ann%20Lee&tags%5B%5D=a%26b", "", ""},
        {ParameterEncoding::form, "http://h/p", "name=Ann%20Lee&tags%5B%5D=a%26b",
         "application/x-www-form-urlencoded; charset=utf-8"},
        {ParameterEncoding::json, "http://h/p", R"({"name":"Ann Lee","tags":["a&b"]})", "application/json"},
    };
    for (const auto& c : cases) {
        Request request(HttpMethod::post, "http://h/p");
        request.encode(parameters, c.encoding);
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.headers.value("Content-Type"), c.contentType);
    }
}

TEST(EncodeParameters, NullChangesNothingAndAnExistingContentTypeIsKept) {
    Request request(HttpMethod::post, "http://h/p");
    request.encode(nullptr, ParameterEncoding::json);
    request.encode(nullptr, ParameterEncoding::urlQuery);
    EXPECT_EQ(request.url, "http://h/p");
    EXPECT_TRUE(request.body.empty());
    EXPECT_TRUE(request.headers.empty());

    request.setHeader("content-type", "application/vnd.kartova+json");
    request.encode(Json::array({1}), ParameterEncoding::json);
    EXPECT_EQ(request.body, "[1]");
    EXPECT_EQ(request.headers.value("Content-Type"), "application/vnd.kartova+json");
    EXPECT_EQ(request.headers.size(), 1u);
}

TEST(EncodeParameters, JsonWithInvalidUtf8FailsAsEncodingError) {
    Request request(HttpMethod::post, "http://h/p");
    try {
        request.encode(Json{{"bad", "\xFF\xFE"}}, ParameterEncoding::json);
        ADD_FAILURE() << "encoded invalid UTF-8";
    } catch (const NetException& error) {
        EXPECT_EQ(error.error().code, NetErrorCode::parameterEncodingFailed);
    }
}

TEST(MultipartFormData, WritesPartsBetweenBoundaries) {
    MultipartFormData form("XyZ");
    form.appendField("note", "hi");
    form.appendFile("photo", "a\"b.png", "image/png", std::string("\x89PNG", 4));
    EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=XyZ");
    EXPECT_EQ(form.encode(),
              "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhi\r\n"
              "--XyZ\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a%22b.png\"\r\n"
              "Content-Type: image/png\r\n\r\n\x89PNG\r\n"
              "--XyZ--\r\n");
    EXPECT_NE(MultipartFormData().boundary(), MultipartFormData().boundary());
}

// The server side is an independent HTTP parser: it must read back exactly what was encoded.
class EncodingOnTheWire : public testing::NetTest {};

TEST_F(EncodingOnTheWire, ServerDecodesQueryFormAndJson) {
    const Json parameters = {{"q", "milk & honey/2%"}, {"ids", {3, 4}}, {"emoji", "\xF0\x9F\x8D\x8E"}};
    server.on("GET", "/search", Reply::text("ok"));
    server.on("POST", "/form", Reply::text("ok"));
    server.on("PUT", "/json", Reply::text("ok"));

    ASSERT_TRUE(fetch(Request(HttpMethod::get, server.url("/search")).encode(parameters, ParameterEncoding::urlQuery))
                    .succeeded());
    ASSERT_TRUE(fetch(Request(HttpMethod::post, server.url("/form")).encode(parameters, ParameterEncoding::form))
                    .succeeded());
    ASSERT_TRUE(fetch(Request(HttpMethod::put, server.url("/json")).encode(parameters, ParameterEncoding::json))
                    .succeeded());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (int i : {0, 1}) {
        const auto& params = requests[i].params;
        EXPECT_EQ(params.find("q")->second, "milk & honey/2%");
        EXPECT_EQ(params.find("emoji")->second, "\xF0\x9F\x8D\x8E");
        auto [first, last] = params.equal_range("ids[]");
        std::vector<std::string> ids;
        for (auto it = first; it != last; ++it) ids.push_back(it->second);
        EXPECT_THAT(ids, ElementsAre("3", "4"));
    }
    EXPECT_TRUE(requests[0].body.empty());
    EXPECT_EQ(requests[1].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(Json::parse(requests[2].body), parameters);
    EXPECT_EQ(requests[2].header("Content-Type"), "application/json");
}

TEST_F(EncodingOnTheWire, ServerReadsMultipartFieldsAndFiles) {
    server.on("POST", "/upload", Reply::text("ok"));
    Request request(HttpMethod::post, server.url("/upload"));
    MultipartFormData form;
    form.appendField("caption", "Basket \"weekly\"");
    std::string bytes(3000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    form.appendFile("receipt", "receipt.bin", "application/octet-stream", bytes);
    form.applyTo(request);
    ASSERT_TRUE(fetch(std::move(request)).succeeded());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& parts = requests[0].parts;
    ASSERT_EQ(parts.size(), 2u);
    auto byName = [&](const std::string& name) {
        return *std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.name == name; });
    };
    EXPECT_EQ(byName("caption").content, "Basket \"weekly\"");
    EXPECT_EQ(byName("receipt").filename, "receipt.bin");
    EXPECT_EQ(byName("receipt").contentType, "application/octet-stream");
    EXPECT_EQ(byName("receipt").content, bytes);
}

TEST_F(EncodingOnTheWire, MultipartParametersBecomeTextParts) {
    server.on("PATCH", "/profile", Reply::text("ok"));
    Request request(HttpMethod::patch, server.url("/profile"));
    request.encode(Json{{"name", "Ann"}, {"prefs", {{"sms", true}}}}, ParameterEncoding::multipart);
    ASSERT_TRUE(fetch(std::move(request)).succeeded());
    auto parts = server.requests().at(0).parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "name");
    EXPECT_EQ(parts[0].content, "Ann");
    EXPECT_EQ(parts[1].name, "prefs[sms]");
    EXPECT_EQ(parts[1].content, "1");
}

}  // namespace
}  // namespace kartova::net
