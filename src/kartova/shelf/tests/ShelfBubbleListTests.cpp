#include "kartova/user/tests/UserTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/reusable/bubbles/CommentBubble.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubble.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfBubbleList.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include "ui/images/Image.hpp"
#include "support/SharedDatabase.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A catalogue and a signed-in shopper per test; products are written from small JSON rows.
class ShelfBubbleListTest : public usertest::UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        catalog_ = kartova::test::openDatabase();
        ASSERT_NE(catalog_, nullptr);
        storeUser(12);
        module(Platform::Modules::K_Rating_Support, true);
        module(Platform::Modules::K_Comments_Support, true);
    }
    void TearDown() override {
        catalog_.reset();
        UserTest::TearDown();
    }

    static void module(std::string_view key, bool on) {
        Manager::defaultsSave(Json(on), key, DataStorageIdentificators::platform);
    }

    static Json nutrition(int id, const std::string& value, const std::string& name) {
        return {{"productAttributeId", id},
                {"productAttributeValue", value},
                {"productAttribute",
                 {{"attributeId", "n" + std::to_string(id)}, {"attributeName", name}, {"attributeSection", "nutritionals"},
                  {"attributeAliasName", "alias_" + name}}}};
    }

    Product product(const std::string& id, Json fields = Json::object(), Json variant = Json::object()) {
        fields["productId"] = id;
        variant["productVariantId"] = id + "-v1";
        fields["productVariants"] = Json::array({variant});
        db::Object object;
        catalog_->write([&] { object = catalog_->create("Product", fields, db::UpdatePolicy::modified); });
        return Product(object);
    }

    // The kinds of a list, as short names, in order.
    static std::vector<std::string> kinds(const ShelfBubbleList::Bubbles& bubbles) {
        std::vector<std::string> names;
        for (const auto& b : bubbles) {
            if (dynamic_cast<const PanoramicBubble*>(b.get())) names.push_back("panorama");
            else if (dynamic_cast<const PromoBubble*>(b.get())) names.push_back("promo");
            else if (dynamic_cast<const ImageBubble*>(b.get())) names.push_back("image");
            else if (dynamic_cast<const DefaultRatingBubble*>(b.get())) names.push_back("rating");
            else if (dynamic_cast<const UserReactionBubble*>(b.get())) names.push_back("reaction");
            else if (dynamic_cast<const CommentBubble*>(b.get())) names.push_back("comment");
            else if (const auto* t = dynamic_cast<const TextBubble*>(b.get())) names.push_back("text:" + t->topText);
            else if (dynamic_cast<const FavoriteBubble*>(b.get())) names.push_back("favourite");
            else names.push_back("?");
        }
        return names;
    }

    std::shared_ptr<db::Database> catalog_;
};

TEST_F(ShelfBubbleListTest, EachProductGetsItsKindsInReadingOrder) {
    struct Case {
        const char* name;
        Json fields;
        Json variant;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"plain", Json::object(), Json::object(), {}},
        {"panorama", Json::object(), {{"productVariantHas360", true}}, {"panorama"}},
        {"rated 3.4", {{"productRate", 3.4}}, Json::object(), {}},
        {"rated 3.46 rounds to 3.5", {{"productRate", 3.46}}, Json::object(), {"rating"}},
        {"rated 4.8", {{"productRate", 4.8}}, Json::object(), {"rating"}},
        {"pictures and nutrition",
         {{"productAttributes",
           {nutrition(1, "12.50 g", "fat"), nutrition(2, "3.0 kcal", "energy"),
            {{"productAttributeId", 3},
             {"productAttributeValue", "https://img/a.png"},
             {"productAttribute", {{"attributeId", "img"}, {"attributeSection", "imageBubblesURLs"}}}}}}},
         Json::object(),
         {"image", "text:12.5", "text:3"}},
        {"everything", {{"productRate", 4.0}, {"productAttributes", {nutrition(4, "<0.5 g", "salt")}}},
         {{"productVariantHas360", true}},
         {"panorama", "rating", "text:<0.5"}},
    };
    ShelfBubbleList list;
    for (const auto& c : cases) {
        const auto p = product(c.name, c.fields, c.variant);
        EXPECT_THAT(kinds(list.bubblesFor(p)), ElementsAreArray(c.expected)) << c.name;
    }
}

TEST_F(ShelfBubbleListTest, ShopperDataAddsReactionCommentAndFavourite) {
    const auto p = product("345", {{"productRate", 4.2}});
    ResourceManager::shared().reset();
    Manager::saveUserRating("345", 4, false);
    Manager::setComment("tasty", "345", false);
    Manager::setFavorite(true, "345", false);

    ShelfBubbleList list;
    // No reaction picture named in the resources: no reaction bubble.
    EXPECT_THAT(kinds(list.bubblesFor(p)), ElementsAre("rating", "comment", "favourite"));

    module(Platform::Modules::K_Comments_Support, false);
    module(Platform::Modules::K_Rating_Support, false);
    EXPECT_THAT(kinds(list.bubblesFor(p)), ElementsAre("favourite"));
}

TEST_F(ShelfBubbleListTest, MedicalProductsGetNoRatingWhateverTheSwitches) {
    auto medical = std::make_shared<ProductMetaData>();
    medical->keySearching = "otc";
    medical->headTitle = "MEDICAL_PRODUCT";
    Manager::metaData() = {medical};
    const auto p = product("m", {{"productRate", 5.0},
                                 {"productAttributes",
                                  {{{"productAttributeId", 9},
                                    {"productAttributeValue", "yes"},
                                    {"productAttribute", {{"attributeId", "otc"}, {"attributeAliasName", "otc"}}}}}}});
    EXPECT_TRUE(ShelfBubbleList().bubblesFor(p).empty());
    Manager::metaData().clear();
}

TEST_F(ShelfBubbleListTest, RightToLeftPutsTheLeadingKindsFirstInReverse) {
    Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
    Manager::defaultsSave(Json(true), "kartovaRTLNB", DataStorageIdentificators::data);
    Manager::setFavorite(true, "r", false);
    const auto p = product("r", {{"productRate", 4.5}, {"productAttributes", {nutrition(1, "2 g", "fibre")}}},
                           {{"productVariantHas360", true}});
    EXPECT_THAT(kinds(ShelfBubbleList().bubblesFor(p)), ElementsAre("favourite", "rating", "panorama", "text:2"));
}

TEST_F(ShelfBubbleListTest, PromotionBubblesOnlyWhereTheLayerAsksForThem) {
    class PromoLayerBubbles : public ShelfBubbleList {
    public:
        bool addPromoBubbleToBubbleArray() const override { return true; }
    };
    const auto p = product("p", Json::object(),
                           {{"productVariantInventoryPromotions",
                             {{{"promotionId", "pr1"}, {"promotionIcon", "https://i/1.png"}},
                              {{"promotionId", "pr2"}, {"promotionIcon", "https://i/2.png"}}}}});
    EXPECT_TRUE(ShelfBubbleList().bubblesFor(p).empty());
    EXPECT_THAT(kinds(PromoLayerBubbles().bubblesFor(p)), ElementsAre("promo", "promo"));
}

TEST(ShelfBubbleNutritionText, KeepsTheComparisonSignAndTrimsTheUnit) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12.50 g", "12.5"}, {"3.0 kcal", "3"},   {"<0.5 g", "<0.5"}, {"< 1 g", "<1"},
        {"> 10%", ">10"},    {"no digits", ""},   {"1.2.3 mg", "1.2.3"}, {"0.04g", "0"},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(ShelfBubbleList::nutritionTopText(value), shown) << value;
}

TEST(ShelfBubbleSelection, EveryRatingKindOpensTheRatingSection) {
    const auto image = std::make_shared<const ui::Image>(1, 1, std::vector<std::uint8_t>(4, 0));
    struct Case {
        const char* name;
        std::shared_ptr<KovaBubble> bubble;
        ShelfBubbleList::Selection::Kind kind;
        std::optional<ProductInfoSections> section;
        std::optional<std::string> alias;
    };
    using Kind = ShelfBubbleList::Selection::Kind;
    const std::vector<Case> cases = {
        {"product rating", std::make_shared<DefaultRatingBubble>(image, 4.0), Kind::productInfo, ProductInfoSections::rating, {}},
        {"own rating", std::make_shared<RatingBubble>(image, 2.0), Kind::productInfo, ProductInfoSections::rating, {}},
        {"reaction", std::make_shared<UserReactionBubble>(std::nullopt, image, "r"), Kind::productInfo,
         ProductInfoSections::rating, {}},
        {"comment", std::make_shared<CommentBubble>("k", std::nullopt, std::nullopt), Kind::productInfo,
         ProductInfoSections::comment, {}},
        {"nutrition", std::make_shared<TextBubble>("1", "fat", "alias_fat"), Kind::productInfo, std::nullopt, "alias_fat"},
        {"panorama",
         std::make_shared<PanoramicBubble>(std::nullopt, std::nullopt, false, nullptr, std::nullopt, ui::Color::clear(), ""),
         Kind::panorama, std::nullopt, {}},
        {"favourite", std::make_shared<FavoriteBubble>("k", std::nullopt, std::nullopt), Kind::productInfo, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto selection = ShelfBubbleList::selectionFor(*c.bubble);
        EXPECT_EQ(selection.kind, c.kind) << c.name;
        EXPECT_EQ(selection.section, c.section) << c.name;
        EXPECT_EQ(selection.attributeAliasName, c.alias) << c.name;
    }
}

}  // namespace
}  // namespace kartova
