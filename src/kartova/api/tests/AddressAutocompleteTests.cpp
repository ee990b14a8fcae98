#include "ApiTestSupport.hpp"

#include "kartova/api/DefaultAddressAPILayer.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using apitest::runAndWait;

AutoCompleteAddressData query(AddressSearchTerm term, std::string typed, std::string city = "",
                              std::string street = "") {
    return {std::move(city), std::move(street), "", term, std::move(typed)};
}

class AddressAutocompleteTest : public apitest::BackendTest {
protected:
    DefaultAddressAPILayer layer_;
};

TEST_F(AddressAutocompleteTest, AnswersBecomeSuggestionsAndIndicators) {
    struct Case {
        const char* data;
        std::vector<std::string> suggestions;
        std::optional<CityIndicators> indicators;
    };
    const std::vector<Case> cases = {
        {R"([{"value":"Main"},{"value":""},{"other":1}])", {"Main"}, std::nullopt},
        {R"([{"value":"A","hasStreets":true,"hasNumbers":false},{"value":"B"}])", {"A", "B"}, CityIndicators{true, false}},
        {R"([{"hasStreets":false,"hasNumbers":true}])", {}, CityIndicators{false, true}},
        {R"([{"value":"A","hasStreets":true}])", {"A"}, std::nullopt},
        {R"([{"value":"A","hasStreets":"true","hasNumbers":false}])", {"A"}, std::nullopt},
        {R"([{"value":"A","hasStreets":true,"hasNumbers":1}])", {"A"}, std::nullopt},
        {R"([{"value":"A"},{"value":"B","hasStreets":true,"hasNumbers":true}])", {"A", "B"}, std::nullopt},
        {R"([{"value":5},"text",{"value":null},{"value":"B"}])", {"B"}, std::nullopt},
        {R"([])", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        server.on("POST", "/api/addresses/autocomplete", test::Reply::json(std::string(R"({"data":)") + c.data + "}"));
        const auto run = runAndWait(layer_.autocomplete(query(AddressSearchTerm::street, "Ma", "Haifa")));
        ASSERT_EQ(run.values.size(), 1u);
        EXPECT_EQ(run.completed, 1);
        EXPECT_EQ(run.values[0], (AddressHints{c.suggestions, "street", c.indicators}));
    }
}

TEST_F(AddressAutocompleteTest, TheQueryIsPostedWithItsSearchTermAsText) {
    server.on("POST", "/api/addresses/autocomplete", test::Reply::json(R"({"data":[]})"));
    for (const auto& [term, text] : std::vector<std::pair<AddressSearchTerm, std::string>>{
             {AddressSearchTerm::city, "city"}, {AddressSearchTerm::street, "street"}, {AddressSearchTerm::house, "house"}}) {
        const auto run = runAndWait(layer_.autocomplete({"Haifa", "Herzl", "1", term, "Ha"}));
        ASSERT_EQ(run.values.size(), 1u);
        EXPECT_EQ(run.values[0].searchTerm, text);
        const auto sent = server.requests().back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(Json::parse(sent.body), (Json{{"city", "Haifa"},
                                                {"street", "Herzl"},
                                                {"house", "1"},
                                                {"searchField", "Ha"},
                                                {"searchTerm", text}}));
    }
}

TEST_F(AddressAutocompleteTest, FailuresEndTheUnfailableQueryWithoutAValue) {
    for (const auto& [reply, code] : std::vector<std::pair<test::Reply, std::int64_t>>{
             {test::Reply::json(R"({"message":"down"})", 500), 500}, {test::Reply::json(R"({"data":{}})"), 100500}}) {
        SCOPED_TRACE(code);
        server.on("POST", "/api/addresses/autocomplete", reply);
        const auto failing = runAndWait(layer_.autocomplete(query(AddressSearchTerm::city, "H")));
        ASSERT_TRUE(failing.error);
        EXPECT_EQ(failing.error->code, code);
        EXPECT_TRUE(failing.values.empty());
        const auto quiet = runAndWait(layer_.autocompleteUnfailable(query(AddressSearchTerm::city, "H")));
        EXPECT_FALSE(quiet.error);
        EXPECT_TRUE(quiet.values.empty());
        EXPECT_EQ(quiet.completed, 1);
    }
}

TEST_F(AddressAutocompleteTest, ValidationWithoutAServerCheckFailsOnceAndSendsNothing) {
    int calls = 0;
    std::optional<PlatformError> failure;
    layer_.validateAddress(Json{{"city", "Haifa"}}, [&](bool valid, std::optional<Json> address,
                                                        std::optional<PlatformError> error) {
        ++calls;
        EXPECT_FALSE(valid);
        EXPECT_FALSE(address);
        failure = std::move(error);
    });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    drain();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -1);
    EXPECT_TRUE(server.requests().empty());
}

class DemoAddressAutocompleteTest : public apitest::DemoBackendTest {};

TEST_F(DemoAddressAutocompleteTest, TheGazetteerSuggestsFieldByField) {
    struct Case {
        AutoCompleteAddressData query;
        std::vector<std::string> suggestions;
        std::optional<CityIndicators> indicators;
    };
    const std::vector<Case> cases = {
        {query(AddressSearchTerm::city, "ha"), {"Haifa", "Hadera"}, CityIndicators{true, false}},
        {query(AddressSearchTerm::city, "Kfar"), {"Kfar Tavor"}, CityIndicators{false, false}},
        {query(AddressSearchTerm::city, "Zz"), {}, std::nullopt},
        {query(AddressSearchTerm::street, "H", "Haifa"), {"Herzl", "Hagana", "Hanamal"}, CityIndicators{true, true}},
        {query(AddressSearchTerm::street, "Hanamal", "Haifa"), {"Hanamal"}, CityIndicators{true, false}},
        {query(AddressSearchTerm::street, "H", "Nowhere"), {}, std::nullopt},
        // A city's streets that share their start all come up, as its street list has them.
        {query(AddressSearchTerm::street, "Di", "Tel Aviv"), {"Dizengoff", "Disenchik", "Disraeli"}, CityIndicators{true, true}},
        {query(AddressSearchTerm::street, "\u05D3\u05D9", "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1"),
         {"\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3", "\u05D3\u05D9\u05E1\u05E0\u05E6'\u05D9\u05E7",
          "\u05D3\u05D9\u05D6\u05E8\u05E2\u05D0\u05DC\u05D9"},
         CityIndicators{true, true}},
        {query(AddressSearchTerm::street, "Be", "Tel Aviv"), {"Ben Yehuda", "Ben Gurion"}, CityIndicators{true, true}},
        {query(AddressSearchTerm::house, "1", "Haifa", "Herzl"), {"1", "12", "14"}, std::nullopt},
        {query(AddressSearchTerm::house, "", "Hadera", "Herzl"), {"7", "9"}, std::nullopt},
    };
    DefaultAddressAPILayer addresses;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.searchField + " in " + c.query.city + "/" + c.query.street);
        const auto run = runAndWait(addresses.autocomplete(c.query));
        ASSERT_EQ(run.values.size(), 1u);
        EXPECT_EQ(run.values[0].suggestions, c.suggestions);
        EXPECT_EQ(run.values[0].indicators, c.indicators);
        EXPECT_EQ(run.values[0].searchTerm, toString(c.query.searchTerm));
    }
}

}  // namespace
}  // namespace kartova
