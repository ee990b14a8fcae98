#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
#include "kartova/util/SdkBundleInfo.hpp"

#include "foundation/UserDefaults.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Rows = std::vector<std::shared_ptr<ProductMetaData>>;

struct RowShape {
    std::string key;
    std::int64_t depth;
    bool isTitle;
    std::string subtitle, head, subhead;
};

std::vector<RowShape> shapes(const Rows& rows) {
    std::vector<RowShape> out;
    for (const auto& r : rows) out.push_back({r->keySearching, r->depth, r->isTitle, r->subtitleValue, r->headTitle, r->subheadTitle});
    return out;
}

bool operator==(const RowShape& a, const RowShape& b) {
    return a.key == b.key && a.depth == b.depth && a.isTitle == b.isTitle && a.subtitle == b.subtitle &&
           a.head == b.head && a.subhead == b.subhead;
}

void PrintTo(const RowShape& r, std::ostream* os) {
    *os << "{" << r.key << "," << r.depth << "," << r.isTitle << "," << r.subtitle << "," << r.head << "," << r.subhead << "}";
}

std::vector<std::string> keysOf(const Rows& rows) {
    std::vector<std::string> keys;
    for (const auto& r : rows) keys.push_back(r->keySearching);
    return keys;
}

// A document with two groups (A listing a1, a2; B holding B1 listing b1).
const Json kTwoGroups = Json::parse(R"([{"A":["a1","a2"]},{"B":[{"B1":["b1"]}]}])");

TEST(MetadataWalkTest, GroupsAndItemsComeDepthFirstWithTheirTitles) {
    EXPECT_EQ(shapes(MetadataManager::walkMetaData(kTwoGroups)),
              (std::vector<RowShape>{{"A", 0, true, "A", "A", ""},
                                     {"a1", 1, false, "A", "A", ""},
                                     {"a2", 1, false, "A", "A", ""},
                                     {"B", 0, true, "B", "B", ""},
                                     {"B1", 1, true, "B1", "B", "B1"},
                                     {"b1", 2, false, "B1", "B", "B1"}}));
}

TEST(MetadataWalkTest, OddMembersAreTitlesReservedKeysAreSkippedAndAnEmptyObjectEndsItsArray) {
    struct Case {
        const char* document;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {R"([{"s":"text"},{"n":3},{"o":{"x":1}},{"e":[]},{"m":["a",1]}])", {"s", "n", "o", "e", "m"}},
        {R"([{"_hidden":["x"]},{"G":[{"_deep":["y"]},{"H":["_kept"]}]}])", {"G", "H", "_kept"}},
        {R"([{"G":[{"H":["h"]},{},{"I":["i"]}]},{"J":["j"]}])", {"G", "H", "h", "J", "j"}},
        {R"([{"G":["x","x"]}])", {"G", "x", "x"}},
        {R"({"not":"a list"})", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keysOf(MetadataManager::walkMetaData(Json::parse(c.document))), c.keys) << c.document;
    }
}

TEST(MetadataWalkTest, SupplementariesMarkTheFirstEntryOfTheirKey) {
    const auto rows = MetadataManager::walkMetaData(Json::parse(R"([
        {"G":["warn","bubble","link","self"]},
        {"_extras_ios":{
            "warn":{"warning":true},
            "bubble":{"bubble":true,"bubbleType":"leaf","imageURL":"http://img/leaf.png","warning":"yes"},
            "link":{"url":true,"urlTitleLabelKey":"More","forceURLText":"http://x"},
            "self":{"url":true,"isSelfURL":true,"forceURLText":"http://ignored"},
            "nobody":{"warning":true},
            "G":"not an object"}}])"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_FALSE(rows[0]->isWarning);
    EXPECT_TRUE(rows[1]->isWarning);
    EXPECT_EQ(rows[2]->bubbleType, "leaf");
    EXPECT_EQ(rows[2]->bubbleImageURL, "http://img/leaf.png");
    EXPECT_FALSE(rows[2]->isWarning);  // a mistyped member counts as absent
    ASSERT_TRUE(rows[3]->urlData);
    EXPECT_EQ(rows[3]->urlData->titleText, "More");
    EXPECT_EQ(rows[3]->urlData->forceURL, "http://x");
    EXPECT_FALSE(rows[3]->urlData->isSelfURL);
    ASSERT_TRUE(rows[4]->urlData);
    EXPECT_TRUE(rows[4]->urlData->isSelfURL);
    EXPECT_EQ(rows[4]->urlData->forceURL, "");  // the walk leaves values empty
}

TEST(MetadataWalkTest, ExtrasGiveGroupSettingsAndUnitsWithDefaultsForOddMembers) {
    const auto [groups, properties] = MetadataManager::parseExtraObjects(Json::parse(R"([
        {"G":["a"]},
        {"_extras":{
            "nutrition_information":{"name":"AttributeGroup","data":{"groupedChildren":true,"hiddenTitle":true,
                                     "inlineTitleKey":"inline","titleIcon":"leaf"}},
            "plain":{"name":"AttributeGroup"},
            "stringly":{"name":"AttributeGroup","data":{"groupedChildren":"true"}},
            "fat":{"name":"Property","data":{"unit":"g"}},
            "salt":{"name":"Property","data":"mg"},
            "other":{"name":"Something"},
            "bare":"x"}},
        {"_extras":{"late":{"name":"Property","data":{"unit":"kg"}}}}])"));
    ASSERT_EQ(groups.size(), 3u);
    const auto group = [&groups = groups](const std::string& key) {
        return *std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.key == key; });
    };
    EXPECT_TRUE(group("nutrition_information").groupedChildren);
    EXPECT_TRUE(group("nutrition_information").hiddenTitle);
    EXPECT_EQ(group("nutrition_information").inlineTitleKey, "inline");
    EXPECT_EQ(group("nutrition_information").titleIcon, "leaf");
    EXPECT_FALSE(group("plain").groupedChildren);
    EXPECT_EQ(group("plain").inlineTitleKey, "");
    EXPECT_FALSE(group("stringly").groupedChildren);
    ASSERT_EQ(properties.size(), 2u);
    for (const auto& p : properties) EXPECT_EQ(p.unit, p.key == "fat" ? "g" : "") << p.key;
}

TEST(MetadataWalkTest, DocumentsCompareByValueButInOrder) {
    const auto a = Json::parse(R"([{"G":{"x":1,"y":[1,2]}},{"H":["h"]}])");
    EXPECT_TRUE(MetadataManager::metaDataAreEqual(a, Json::parse(R"([{"G":{"y":[1,2],"x":1}},{"H":["h"]}])")));
    EXPECT_FALSE(MetadataManager::metaDataAreEqual(a, Json::parse(R"([{"H":["h"]},{"G":{"x":1,"y":[1,2]}}])")));
    EXPECT_FALSE(MetadataManager::metaDataAreEqual(a, Json::parse(R"([{"G":{"x":1,"y":[2,1]}},{"H":["h"]}])")));
    EXPECT_FALSE(MetadataManager::metaDataAreEqual(a, Json::array()));
}

// ---- Storage: the stored copy and the archive ----------------------------------------------------

class MetadataStoreTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        sdkbundle::setInfoValue("TargetName", Json("Brenmoor App"));
        Manager::metaData().clear();
    }

    /// A fresh process: nothing in memory, the defaults store as the last run left it.
    void relaunch() { Manager::metaData().clear(); }

    std::vector<std::string> receive(const Json& document) {
        test::LogLines log;
        MetadataManager::handeMetaData(document);
        drain();
        std::vector<std::string> lines;
        for (const auto& line : log.lines()) {
            if (line.find("Meta Data") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    static bool logged(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    void breakArchive() { foundation::UserDefaults::standard().setData("metaData", {1, 2, 3}); }
};

TEST_F(MetadataStoreTest, EveryFieldSurvivesTheArchive) {
    auto record = std::make_shared<ProductMetaData>();
    record->keySearching = "fat";
    record->depth = 2;
    record->value = "3.5";
    record->isTitle = true;
    record->subtitleValue = "nutrition_information";
    record->headTitle = "head";
    record->subheadTitle = "sub";
    record->bubbleType = "leaf";
    record->bubbleImageURL = "http://img";
    record->isWarning = true;
    record->urlData = std::make_shared<const ProductMetaDataURL>("Title", true, "http://force");
    auto bare = std::make_shared<ProductMetaData>();
    bare->keySearching = "salt";
    MetadataManager::encodeAndArchiveMetaData({record, bare});

    const auto back = MetadataManager::unarchiveAndDecodeMetaData();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NE(back[0], record);
    EXPECT_EQ(back[0]->keySearching, "fat");
    EXPECT_EQ(back[0]->depth, 2);
    EXPECT_EQ(back[0]->value, "3.5");
    EXPECT_TRUE(back[0]->isTitle);
    EXPECT_EQ(back[0]->subtitleValue, "nutrition_information");
    EXPECT_EQ(back[0]->headTitle, "head");
    EXPECT_EQ(back[0]->subheadTitle, "sub");
    EXPECT_EQ(back[0]->bubbleType, "leaf");
    EXPECT_EQ(back[0]->bubbleImageURL, "http://img");
    EXPECT_TRUE(back[0]->isWarning);
    ASSERT_TRUE(back[0]->urlData);
    EXPECT_EQ(back[0]->urlData->titleText, "Title");
    EXPECT_TRUE(back[0]->urlData->isSelfURL);
    EXPECT_EQ(back[0]->urlData->forceURL, "http://force");
    EXPECT_EQ(back[1]->keySearching, "salt");
    EXPECT_FALSE(back[1]->urlData);
}

TEST(MetadataRecordTest, DecodingReadsTheCodingKeysAndDefaultsTheRest) {
    const auto record = ProductMetaData::decode(Json::parse(
        R"({"$class":"KartovaCore.ProductMetaData","keySearching":"k","bubbleType":"ignored","bubbleText":"read",
            "depth":"3","isTitle":1,"URLData":{"$class":"NSString","forceURLText":"x"}})"));
    EXPECT_EQ(record.keySearching, "k");
    EXPECT_EQ(record.bubbleType, "read");
    EXPECT_EQ(record.depth, 0);
    EXPECT_FALSE(record.isTitle);
    EXPECT_FALSE(record.urlData);
    EXPECT_EQ(record.value, "");
    const auto prefixed = ProductMetaData::decode(Json::parse(R"({"URLData":{"$class":"App.ProductMetaDataURL","forceURLText":"x"}})"));
    ASSERT_TRUE(prefixed.urlData);
    EXPECT_EQ(prefixed.urlData->forceURL, "x");
}

TEST_F(MetadataStoreTest, WithoutATargetNameNothingIsArchived) {
    sdkbundle::setInfoValue("TargetName", std::nullopt);
    auto record = std::make_shared<ProductMetaData>();
    MetadataManager::encodeAndArchiveMetaData({record});
    EXPECT_FALSE(foundation::UserDefaults::standard().contains("metaData"));
    EXPECT_TRUE(MetadataManager::unarchiveAndDecodeMetaData().empty());
}

TEST_F(MetadataStoreTest, SavedRestoredRewalkedAndUpdatedAcrossLaunches) {
    const auto document = Json::parse(R"([{"A":["a1"]},{"_extras":{"A":{"name":"AttributeGroup","data":{"titleIcon":"i"}}}}])");

    // First save: walked, stored and archived; readers see it only once the main queue ran.
    {
        test::LogLines log;
        MetadataManager::handeMetaData(document);
        EXPECT_TRUE(Manager::metaData().empty());
        drain();
        EXPECT_EQ(keysOf(Manager::metaData()), (std::vector<std::string>{"A", "a1"}));
        ASSERT_NE(MetadataManager::attributeGroup("A"), nullptr);
        EXPECT_EQ(MetadataManager::attributeGroup("A")->titleIcon, "i");
        EXPECT_EQ(foundation::UserDefaults::standard().jsonForKey("metaString"), document);
    }

    // Next launch, same document: restored from the archive, extras rebuilt from the stored copy.
    relaunch();
    auto lines = receive(document);
    EXPECT_TRUE(logged(lines, "🍄 Meta Data was not updated. (No changes)"));
    EXPECT_FALSE(logged(lines, "No encoded data"));
    EXPECT_EQ(keysOf(Manager::metaData()), (std::vector<std::string>{"A", "a1"}));
    EXPECT_NE(MetadataManager::attributeGroup("A"), nullptr);

    // A second save in the same run keeps the published list.
    const auto published = Manager::metaData();
    lines = receive(document);
    EXPECT_TRUE(logged(lines, "not updated"));
    EXPECT_EQ(Manager::metaData(), published);

    // Next launch with an unreadable archive: walked again and archived anew.
    relaunch();
    breakArchive();
    lines = receive(document);
    EXPECT_TRUE(logged(lines, "🍄 Meta Data was saved. No encoded data on device"));
    EXPECT_EQ(keysOf(Manager::metaData()), (std::vector<std::string>{"A", "a1"}));
    EXPECT_EQ(keysOf(MetadataManager::unarchiveAndDecodeMetaData()), (std::vector<std::string>{"A", "a1"}));

    // A changed document replaces the list, the copy and the extras.
    const auto changed = Json::parse(R"([{"B":["b1"]}])");
    lines = receive(changed);
    EXPECT_TRUE(logged(lines, "🍄 Meta Data was updated"));
    EXPECT_EQ(keysOf(Manager::metaData()), (std::vector<std::string>{"B", "b1"}));
    EXPECT_EQ(MetadataManager::attributeGroup("A"), nullptr);
    EXPECT_EQ(foundation::UserDefaults::standard().jsonForKey("metaString"), changed);
}

TEST_F(MetadataStoreTest, AFirstSaveOnAnEmptyDeviceLogsSaved) {
    const auto lines = receive(kTwoGroups);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("🍄 Meta Data was saved"), std::string::npos);
}

// ---- One product ---------------------------------------------------------------------------------

class ProductRowsTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        Manager::metaData() = MetadataManager::walkMetaData(
            Json::parse(R"([{"A":["a1","a2"]},{"B":[{"B1":["b1"]}]},{"MEDICAL_PRODUCT":["rx"]}])"));
    }

    Product productWith(const std::string& id, const std::vector<std::pair<std::string, std::string>>& attributes) {
        Json list = Json::array();
        for (const auto& [alias, value] : attributes) {
            list.push_back({{"productAttributeId", nextId++},
                            {"productAttributeValue", value},
                            {"productAttribute",
                             {{"attributeId", "attr-" + alias}, {"attributeAliasName", alias}, {"attributeName", "Name of " + alias}}}});
        }
        return product(id, {{"productAttributes", list}});
    }

    static std::vector<std::string> values(const Rows& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r->keySearching + "=" + r->value);
        return out;
    }

    std::int64_t nextId = 1;
};

TEST_F(ProductRowsTest, RowsFollowTheDocumentOrderAndGroupUnderTheirTitles) {
    const auto p = productWith("p", {{"b1", "x"}, {"unknown", "u"}, {"a2", "y"}});
    const auto rows = MetadataManager::parseProductAttributesIntoSortedArray(p, Manager::metaData());
    EXPECT_EQ(values(rows), (std::vector<std::string>{"a2=y", "b1=x"}));

    const auto groups = MetadataManager::rebuildAttributesToTitlesDict(rows);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, "A");
    EXPECT_EQ(values(*groups[0].metadata), (std::vector<std::string>{"a2=y"}));
    EXPECT_EQ(groups[1].title, "B");
    EXPECT_TRUE(groups[1].isOnlyTitle);
    EXPECT_TRUE(groups[1].metadata->empty());
    EXPECT_EQ(groups[2].title, "B1");
    EXPECT_EQ(values(*groups[2].metadata), (std::vector<std::string>{"b1=x"}));
}

TEST_F(ProductRowsTest, FlagValuesCountForMarkersButAreNotShown) {
    const auto p = productWith("p", {{"a1", "true"}, {"rx", "false"}});
    const auto rows = MetadataManager::parseProductAttributesIntoSortedArray(p, Manager::metaData());
    ASSERT_EQ(rows.size(), 2u);
    const auto groups = MetadataManager::rebuildAttributesToTitlesDict(rows);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_FALSE(groups[0].isOnlyTitle);
    EXPECT_TRUE(groups[0].metadata->empty());
    EXPECT_TRUE(MetadataManager::isMedicalProduct(p));
    EXPECT_TRUE(MetadataManager::isMedicalProduct(std::string_view("p")));
    EXPECT_FALSE(MetadataManager::isMedicalProduct(std::string_view("nobody")));
    EXPECT_FALSE(MetadataManager::isDigitalTicket(p));
    EXPECT_FALSE(MetadataManager::isMedicalProduct(productWith("q", {{"a1", "1"}})));
}

TEST_F(ProductRowsTest, OneProductsRowsNeverChangeWhenAnotherProductIsRead) {
    const auto first = productWith("first", {{"a1", "apple"}, {"b1", "berry"}});
    const auto second = productWith("second", {{"a1", "onion"}, {"b1", "bean"}});
    const auto firstGroups = MetadataManager::rebuildAttributesToTitlesDict(
        MetadataManager::parseProductAttributesIntoSortedArray(first, Manager::metaData()));
    const auto secondRows = MetadataManager::parseProductAttributesIntoSortedArray(second, Manager::metaData());
    EXPECT_TRUE(MetadataManager::isMedicalProduct(second) == false);

    EXPECT_EQ(values(*firstGroups[0].metadata), (std::vector<std::string>{"a1=apple"}));
    EXPECT_EQ(values(*firstGroups.back().metadata), (std::vector<std::string>{"b1=berry"}));
    EXPECT_EQ(values(secondRows), (std::vector<std::string>{"a1=onion", "b1=bean"}));
    for (const auto& stored : Manager::metaData()) EXPECT_EQ(stored->value, "") << stored->keySearching;
}

TEST_F(ProductRowsTest, TwoAttributesWithOneAliasKeepTheirOwnValues) {
    const auto p = productWith("p", {{"a1", "first"}, {"a1", "second"}});
    EXPECT_EQ(values(MetadataManager::parseProductAttributesIntoSortedArray(p, Manager::metaData())),
              (std::vector<std::string>{"a1=first", "a1=second"}));
}

/// Upper-cases names, as a retailer's layer may rewrite them.
class ShoutingInfoLayer : public ProductInfoCustomizationLayerProtocol {
public:
    std::string parseText(const std::string& name) const override {
        std::string out = name;
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return out == "NAME OF BLANK" ? std::string() : out;
    }
};

class ShoutingLayer : public DefaultCustomizationLayer {
public:
    std::shared_ptr<ProductInfoCustomizationLayerProtocol> productInfoCustomizationLayer() const override {
        return std::make_shared<ShoutingInfoLayer>();
    }
};

TEST_F(ProductRowsTest, LabelsComeFromTheCatalogueNameThroughTheLayerElseTheAlias) {
    productWith("p", {{"a1", "v"}, {"blank", "v"}});
    EXPECT_EQ(MetadataManager::localizedValue("a1", std::nullopt), "Name of a1");
    EXPECT_EQ(MetadataManager::localizedValue("nowhere", std::nullopt), "nowhere");
    CustomizationLayer::set(std::make_shared<ShoutingLayer>());
    EXPECT_EQ(MetadataManager::localizedValue("a1", std::nullopt), "NAME OF A1");
    EXPECT_EQ(MetadataManager::localizedValue("blank", std::nullopt), "blank");
}

}  // namespace
}  // namespace kartova
