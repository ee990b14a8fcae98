#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

class DefaultShelfCustomizationLayerTest : public test::BrenmoorScreenTest {};

// A retailer layer that only moves the currency symbol.
class SymbolPlacingShelfLayer : public DefaultShelfCustomizationLayer {
public:
    explicit SymbolPlacingShelfLayer(CurrencySymbolType type) : type_(type) {}
    CurrencySymbolType priceCurrencySymbolType() const override { return type_; }

private:
    CurrencySymbolType type_;
};

TEST_F(DefaultShelfCustomizationLayerTest, TheDefaultLayerFillsTheGlobalShelfSlot) {
    CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
    const auto shelfLayer = ShelfCustomizationLayer::current();
    ASSERT_NE(shelfLayer, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<DefaultShelfCustomizationLayer>(shelfLayer), nullptr);
    // The text bubble cell reaches the same object through its narrower view: texts untouched.
    EXPECT_EQ(shelfLayer->parseTextForBubble("4.5", "rating"), std::make_pair(std::string("4.5"), std::string("rating")));
}

TEST_F(DefaultShelfCustomizationLayerTest, CurrencySymbolIsJoinedWithoutSpaceOnTheSideTheLayerChooses) {
    const auto symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    struct Case {
        std::shared_ptr<DefaultShelfCustomizationLayer> layer;
        std::string price;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::make_shared<DefaultShelfCustomizationLayer>(), "12.90", "12.90" + symbol},
        {std::make_shared<DefaultShelfCustomizationLayer>(), "", symbol},
        {std::make_shared<SymbolPlacingShelfLayer>(CurrencySymbolType::before), "12.90", symbol + "12.90"},
        {std::make_shared<SymbolPlacingShelfLayer>(CurrencySymbolType::hidden), "12.90", "12.90"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.layer->priceWithCurrencySymbol(c.price), c.expected) << c.price;
    }
}

// A retailer whose shelf writes the currency symbol before the amount.
class SymbolFirstCustomizationLayer : public DefaultCustomizationLayer {
public:
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const override { return shelf_; }

private:
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelf_ =
        std::make_shared<SymbolPlacingShelfLayer>(CurrencySymbolType::before);
};

TEST_F(DefaultShelfCustomizationLayerTest, EveryAmountOfTheAppIsWrittenAsTheShelfPlacesItsSymbol) {
    const auto symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
    EXPECT_EQ(KovaPriceView::priceText(3.5), "3.50" + symbol);
    EXPECT_EQ(KovaPriceView::priceText(0.0), "0.00" + symbol);
    struct Case {
        std::string amount;
        std::string expected;
    };
    // Amounts the checkout holds as texts: a whole number gets its two decimals; what is not a
    // number is shown as it came.
    for (const auto& [amount, expected] : {Case{"152.07", "152.07" + symbol}, Case{"15", "15.00" + symbol},
                                           Case{"0.0", "0.00" + symbol}, Case{"", ""}, Case{"free", "free"}}) {
        EXPECT_EQ(KovaPriceView::priceText(amount), expected) << amount;
    }
    // Right to left the symbol stays where the shelf puts it.
    Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
    Manager::defaultsSave(Json(true), "kartovaRTLNB", DataStorageIdentificators::data);
    ASSERT_TRUE(Utilities::isRTL());
    EXPECT_EQ(KovaPriceView::priceText(3.5), "3.50" + symbol);
    CustomizationLayer::set(std::make_shared<SymbolFirstCustomizationLayer>());
    EXPECT_EQ(KovaPriceView::priceText(3.5), symbol + "3.50");
    EXPECT_EQ(KovaPriceView::priceText("48.75"), symbol + "48.75");
}

TEST_F(DefaultShelfCustomizationLayerTest, UserPicturePlaceholderFollowsTheExactGenderText) {
    DefaultShelfCustomizationLayer layer;
    const auto generic = Utilities::getImage("UserPicturePlaceholderImage");
    ASSERT_NE(generic, nullptr);
    const auto isGeneric = [&](const std::shared_ptr<const ui::Image>& image) {
        return image && image->pixels() == generic->pixels();
    };
    EXPECT_EQ(layer.placeholderForUserPic(std::nullopt), nullptr);
    EXPECT_TRUE(isGeneric(layer.placeholderForUserPic("Male")));
    EXPECT_TRUE(isGeneric(layer.placeholderForUserPic("other")));
    // The theme's gendered pictures, not the generic one.
    for (const auto& [gender, key] : {std::pair{"male", "MaleUserPlaceholderImage"},
                                      std::pair{"female", "FemaleUserPlaceholderImage"}}) {
        const auto image = layer.placeholderForUserPic(std::string(gender));
        ASSERT_NE(image, nullptr) << gender;
        EXPECT_FALSE(isGeneric(image)) << gender;
        const auto themed = ResourceManager::shared().UIImageBy(key, false);
        ASSERT_NE(themed, nullptr) << key;
        EXPECT_EQ(image->pixels(), themed->pixels()) << gender;
    }
}

}  // namespace
}  // namespace kartova
