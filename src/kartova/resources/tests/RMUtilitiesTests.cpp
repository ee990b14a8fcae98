#include "kartova/resources/RMUtilities.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace kartova {
namespace {

// Two theme documents of ranks 0 and 1; links resolve against both in that order.
const Json kRank0 = Json::parse(R"({
  "Root": {"Colors": {"Primary": "#111111", "Alias": "$Colors.Primary", "Loop": "$Colors.Loop",
                      "PingA": "$Colors.PingB", "PingB": "$Colors.PingA", "Piped": "Sans|12",
                      "Number": 7},
           "Fonts": {"Title": "Serif"}}
})");
const Json kRank1 = Json::parse(R"({
  "Root": {"Colors": {"Primary": "#222222", "OnlyHere": "#333333", "Number": "#444444"}}
})");

struct LinkCase {
    const char* name;
    const char* value;
    Json expected;
};

class LinkResolution : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkResolution, ResolvesAgainstDocumentsInRankOrder) {
    const auto& param = GetParam();
    const Json document = {{"Screen", {{"Key", param.value}}}};
    const Json result = RMUtilities::replaceVariables(document, {&kRank0, &kRank1});
    EXPECT_EQ(result["Screen"]["Key"], param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkResolution,
    ::testing::Values(LinkCase{"RankZeroWins", "$Colors.Primary", "#111111"},
                      LinkCase{"FallsBackToRankOne", "$Colors.OnlyHere", "#333333"},
                      LinkCase{"NonTextIsPassedOver", "$Colors.Number", "#444444"},
                      LinkCase{"ChainIsFollowed", "$Colors.Alias", "#111111"},
                      LinkCase{"SuffixIsKept", "$Fonts.Title|18", "Serif|18"},
                      LinkCase{"TargetWithBarKeepsBoth", "$Colors.Piped|20", "Sans|12|20"},
                      LinkCase{"UnresolvedIsEmpty", "$Colors.Missing", ""},
                      LinkCase{"UnresolvedKeepsSuffix", "$Colors.Missing|9", "|9"},
                      LinkCase{"SelfLinkStops", "$Colors.Loop", ""},
                      LinkCase{"TwoLinkCycleStops", "$Colors.PingA", ""},
                      LinkCase{"DollarLaterStays", "US$5", "US$5"},
                      LinkCase{"EmptyTextStays", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkPass, ResolvesAtEveryObjectDepthButNotInArrays) {
    const Json document = Json::parse(R"({"A": {"B": {"C": {"D": "$Colors.Primary"}}},
                                          "List": ["$Colors.Primary"], "N": 3})");
    const Json result = RMUtilities::replaceVariables(document, {&kRank0});
    EXPECT_EQ(result["A"]["B"]["C"]["D"], "#111111");
    EXPECT_EQ(result["List"][0], "$Colors.Primary");
    EXPECT_EQ(result["N"], 3);
    EXPECT_EQ(document["A"]["B"]["C"]["D"], "$Colors.Primary") << "the input is left as it was";
}

TEST(LinkPass, DocumentWithoutRootStillFindsOthers) {
    const Json bare = Json::parse(R"({"X": "$Colors.OnlyHere"})");
    EXPECT_EQ(RMUtilities::replaceVariables(bare, {&bare, &kRank1})["X"], "#333333");
}

// A file read again gives the document it gave, and links resolved once are not resolved
// again; a changed file, or another rank order, gives its own.
TEST(KeptDocuments, TheSameFileIsParsedAndResolvedOnceAChangedOneAgain) {
    const std::string theme = R"({"Root": {"Colors": {"Primary": "#111111", "Alias": "$Colors.Primary"}}})";
    const auto first = RMUtilities::parsedDocument(theme);
    ASSERT_TRUE(first);
    EXPECT_EQ(RMUtilities::parsedDocument(theme), first);
    EXPECT_FALSE(RMUtilities::parsedDocument("[1, 2]")) << "a file that holds no object";
    EXPECT_FALSE(RMUtilities::parsedDocument("{\"Root\": "));

    const std::string changed = R"({"Root": {"Colors": {"Primary": "#999999", "Alias": "$Colors.Primary"}}})";
    const auto second = RMUtilities::parsedDocument(changed);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ((*second)["Root"]["Colors"]["Primary"], "#999999");

    const auto base = RMUtilities::parsedDocument(R"({"Root": {"Colors": {"Primary": "#222222", "Other": "$Colors.Alias"}}})");
    const auto resolved = RMUtilities::resolvedDocuments({first, base});
    ASSERT_EQ(resolved.size(), 2u);
    EXPECT_EQ((*resolved[0])["Root"]["Colors"]["Alias"], "#111111");
    EXPECT_EQ((*resolved[1])["Root"]["Colors"]["Other"], "#111111") << "rank 0 answers first";
    EXPECT_EQ(RMUtilities::resolvedDocuments({first, base}), resolved);

    const auto reordered = RMUtilities::resolvedDocuments({base, first});
    EXPECT_EQ((*reordered[0])["Root"]["Colors"]["Other"], "#222222") << "the base ranks first now";
    const auto afterChange = RMUtilities::resolvedDocuments({second, base});
    EXPECT_EQ((*afterChange[0])["Root"]["Colors"]["Alias"], "#999999");
    EXPECT_EQ((*afterChange[1])["Root"]["Colors"]["Other"], "#999999");
    EXPECT_EQ((*first)["Root"]["Colors"]["Alias"], "$Colors.Primary") << "the kept document is left as it was";
}

TEST(ResourceType, ByFirstExtensionFoundAnywhere) {
    using T = RMUtilities::ResourceType;
    const std::vector<std::pair<std::string, std::optional<T>>> cases{
        {"https://x/a.png", T::image},       {"https://x/a.jpeg", T::image}, {"https://x/a.pdf", T::drawable},
        {"https://x/a.otf", T::font},        {"https://x/a.ttf?v=1", T::font}, {"https://x/a.PNG", std::nullopt},
        {"https://x/a.svg", std::nullopt},   {"https://x/a.jpg/b.pdf", T::image},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(RMUtilities::resourceType(url), expected) << url;
}

TEST(TextHelpers, ExtensionRemovalAndFirstReplacement) {
    EXPECT_EQ(RMUtilities::removeExtensionOfFilename("Kartova.json", "json"), "Kartova");
    EXPECT_EQ(RMUtilities::removeExtensionOfFilename("a.json.b.json", "json"), "a.b");
    EXPECT_EQ(RMUtilities::removeExtensionOfFilename("a.JSON", "json"), "a.JSON");
    EXPECT_EQ(RMUtilities::stringByReplacingFirstOccurrenceOfString("a%3Fb%3Fc", "%3F", "?"), "a?b%3Fc");
    EXPECT_EQ(RMUtilities::stringByReplacingFirstOccurrenceOfString("abc", "", "x"), "abc");
    EXPECT_EQ(RMUtilities::stringByReplacingFirstOccurrenceOfString("abc", "z", "x"), "abc");
}

TEST(TextHelpers, KeyPathKeepsEmptyPieces) {
    EXPECT_EQ(RMUtilities::splitKeyPath("a..b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(RMUtilities::splitKeyPath(""), (std::vector<std::string>{""}));
}

TEST(DictionaryValue, OnlyObjectsAtEveryStep) {
    const Json doc = Json::parse(R"({"Remote": {"Images": {"a": "a.png"}, "Text": "t"}})");
    EXPECT_EQ(RMUtilities::getDictionaryValue(doc, {"Remote", "Images"}), &doc["Remote"]["Images"]);
    EXPECT_EQ(RMUtilities::getDictionaryValue(doc, {"Remote"}), &doc["Remote"]);
    EXPECT_EQ(RMUtilities::getDictionaryValue(doc, {"Remote", "Text"}), nullptr);
    EXPECT_EQ(RMUtilities::getDictionaryValue(doc, {"Remote", "Text", "x"}), nullptr);
    EXPECT_EQ(RMUtilities::getDictionaryValue(doc, {}), nullptr);
}

TEST(Directories, NamesRoundTripExactly) {
    for (auto folder : {ResourceDirectories::themes, ResourceDirectories::languages, ResourceDirectories::platforms,
                        ResourceDirectories::other}) {
        EXPECT_EQ(resourceDirectoriesFromString(toString(folder)), folder);
    }
    EXPECT_EQ(resourceDirectoriesFromString("themes"), std::nullopt);
}

}  // namespace
}  // namespace kartova
