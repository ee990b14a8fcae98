// Brenmoor's product panels name nutritional values without their reference quantity: the text
// before the first " ל-" ("per", as in per 100 g), with the spaces around it trimmed. The words of
// a name keep the space between them; an earlier rule removed the first space and merged them.
#include "kartova/productinfo/tests/ProductInfoTest.hpp"

#include "kartova/productinfo/ProductInfoTextCells.hpp"
#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCustomizationLayer.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

TEST(BrenmoorNutritionalNameTest, TheNameBeforeThePerMarkerKeepsItsWords) {
    const BrenmoorProductInfoCustomizationLayer layer;
    struct Case {
        const char* name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        // Without the marker nothing changes, spaces and all.
        {"Saturated fat", "Saturated fat"},
        {"  Salt  ", "  Salt  "},
        {"\u05E9\u05D5\u05DE\u05DF \u05E8\u05D5\u05D5\u05D9", "\u05E9\u05D5\u05DE\u05DF \u05E8\u05D5\u05D5\u05D9"},
        {"per 100 g", "per 100 g"},
        {"\u05DC-100", "\u05DC-100"},  // lamed and hyphen without the space before them
        {"", ""},
        // With it: two words stay two words (they used to merge into "Saturatedfat").
        {"Saturated fat \u05DC-100 g", "Saturated fat"},
        {"\u05E9\u05D5\u05DE\u05DF \u05E8\u05D5\u05D5\u05D9 \u05DC-100 \u05D2\u05E8\u05DD", "\u05E9\u05D5\u05DE\u05DF \u05E8\u05D5\u05D5\u05D9"},
        {"Carbohydrates of which sugars \u05DC-100 g", "Carbohydrates of which sugars"},
        // One word keeps its text; the spaces around the part go.
        {"Energy \u05DC-100 g", "Energy"},
        {" Energy \u05DC-100 g", "Energy"},
        {"Energy  \u05DC-100 g", "Energy"},
        // Only the first marker counts.
        {"Salt \u05DC-100 g \u05DC-100 ml", "Salt"},
        // Nothing before the marker: the panel falls back to the alias.
        {" \u05DC-100 g", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(layer.parseText(c.name), c.shown) << c.name;
    EXPECT_EQ(BrenmoorProductInfoCustomizationLayer::textBeforePerMarker("Fat \u05DC-100 g"), std::optional<std::string>("Fat"));
    EXPECT_EQ(BrenmoorProductInfoCustomizationLayer::textBeforePerMarker("Fat"), std::nullopt);
}

/// The drawer of the product-info tests with Brenmoor's panel layer in its slot.
class NutritionalNamesLayer : public test::ProductInfoRecordingLayer {
public:
    NutritionalNamesLayer() { productInfoCustomizationLayer_ = std::make_shared<BrenmoorProductInfoCustomizationLayer>(); }
};

class BrenmoorNutritionalRowsTest : public test::ProductInfoTest {
protected:
    void SetUp() override {
        ProductInfoTest::SetUp();
        CustomizationLayer::set(std::make_shared<NutritionalNamesLayer>());
    }
    /// Names the catalogue gives an attribute.
    void rename(const std::string& alias, const std::string& name) {
        db_->write([&] {
            db_->create("Attribute", Json{{"attributeId", "attr-" + alias}, {"attributeName", name}}, db::UpdatePolicy::modified);
        });
    }
};

TEST_F(BrenmoorNutritionalRowsTest, TheNutritionRowsNameTheValuesWithoutTheReferenceQuantity) {
    ASSERT_TRUE(std::dynamic_pointer_cast<BrenmoorProductInfoCustomizationLayer>(
        CustomizationLayer::current()->productInfoCustomizationLayer()));
    const auto p = product("p", {{"energy", "250"}, {"fat", "3.5g"}, {"salt", "0.4"}});
    rename("energy", "\u05D0\u05E0\u05E8\u05D2\u05D9\u05D4 \u05DC-100 \u05D2\u05E8\u05DD");                     // energy per 100 g
    rename("fat", "\u05E9\u05D5\u05DE\u05DF \u05E8\u05D5\u05D5\u05D9 \u05DC-100 \u05D2\u05E8\u05DD");            // saturated fat per 100 g
    rename("salt", "\u05E0\u05EA\u05E8\u05DF (\u05DE\"\u05D2)");                                                   // sodium (mg), no marker
    // Drawn in both interface languages: the names are the catalogue's, the same in both.
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const auto view = drawer();
        load(*view, p);
        auto& list = *view->collectionView;
        long section = -1;
        for (long s = 0; s < list.numberOfSections(); ++s) {
            if (view->uniqueEnglishTitle(s) == "nutrition_information") section = s;
        }
        ASSERT_GE(section, 0) << "the nutrition section shows";
        ASSERT_EQ(list.numberOfItems(section), 3);
        std::vector<std::string> names;
        for (long item = 0; item < 3; ++item) {
            const auto cell = view->cellForItemAt(list, ui::IndexPath(item, section));
            auto* row = dynamic_cast<PropertiesCell*>(cell.get());
            ASSERT_TRUE(row);
            names.push_back(row->propertyType->text());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"\u05D0\u05E0\u05E8\u05D2\u05D9\u05D4", "\u05E9\u05D5\u05DE\u05DF \u05E8\u05D5\u05D5\u05D9",
                                                   "\u05E0\u05EA\u05E8\u05DF (\u05DE\"\u05D2)"}));
        list.scrollToItem(ui::IndexPath(0, section), ui::scrollPositionCenteredVertically, false);
        settle();
        png("brenmoor-nutrition-rows-" + language);
    }
}

}  // namespace
}  // namespace kartova
