// Velmstad's checkout promotion cell as a collection gets it from its interface file: the looks
// it gives itself when loaded, the bindings that follow a theme or language change, and what
// it shows for each promotion it is given, in both reading directions.
#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "objectdb/Database.hpp"
#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

constexpr const char* kTintKey = "Shelf.BottomBar.StarButtonFilledColor";
constexpr const char* kIcon = "https://images.example.invalid/promotions/velmstad-3-for-2.png";

class VelmstadPromoCellTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        // The SDK as Velmstad starts it makes the cell's interface file known.
        CustomizationLayer::set(std::make_shared<VelmstadCustomizationLayer>());
        KVImageDownloader::cache().setObject(kIcon, ui::Image::filled({48, 48}, ui::Color::rgb255(200, 40, 60)));
    }

    static std::shared_ptr<VelmstadPurchaseProductPromoCell> load() {
        return ui::ScreenRegistry::shared().loadNib<VelmstadPurchaseProductPromoCell>(
            VelmstadPurchaseProductPromoCell::nibName);
    }

    static Promotion promotion(const std::string& id, const std::string& text, const std::string& icon) {
        Promotion made;
        made.set("promotionId", id);
        made.set("promotionDescription", text);
        made.set("promotionIcon", icon);
        return made;
    }

};

TEST_F(VelmstadPromoCellTest, LoadedFromItsInterfaceFileItStylesItselfLikeTheGenericCell) {
    const auto cell = load();
    ASSERT_NE(cell, nullptr) << "the Velmstad layer names the cell's interface file";
    EXPECT_STREQ(cell->typeName(), "VelmstadPurchaseProductPromoCell");
    EXPECT_FALSE(cell->promotion()) << "empty until a promotion is given";
    auto& label = *cell->promoText;
    EXPECT_EQ(label.type(), MarqueeLabel::Type::continuous);
    EXPECT_EQ(label.speed(), MarqueeLabel::SpeedLimit::rate(30));
    EXPECT_EQ(label.fadeLength(), 10);
    EXPECT_EQ(label.animationCurve(), ui::AnimationCurve::easeInOut);
    EXPECT_EQ(label.textAlignment(), ui::TextAlignment::left);
    EXPECT_EQ(label.backgroundColor(), std::optional<ui::Color>(ui::Color::clear()));
    EXPECT_EQ(cell->promoImage->contentMode(), ui::ContentMode::scaleAspectFit);
    EXPECT_EQ(cell->promoImage->tintColor(), ResourceManager::shared().UIColorBy(kTintKey));
    EXPECT_EQ(cell->orLabel->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(cell->orLabel->textColor(), ui::Color::gray());
    EXPECT_EQ(cell->orLabel->text(), "Or");
}

TEST_F(VelmstadPromoCellTest, AThemeOrLanguageChangeReappliesTheTintAndTheSeparator) {
    const auto cell = load();
    ASSERT_NE(cell, nullptr);
    const auto brenmoorTint = cell->promoImage->tintColor();
    // A theme update with its own star colour, ahead of the Brenmoor one.
    test::writeDocument(ResourceDirectories::themes, "VelmstadStars",
                        R"({"Shelf": {"BottomBar": {"StarButtonFilledColor": "#C8102E"}}})");
    ResourceManager::shared().registerAndAddTheme("VelmstadStars", 0, true);
    ThemeManager::switchTheme(*RegisteredThemes::theme("VelmstadStars"), true);
    drain();
    ASSERT_NE(brenmoorTint, ui::Color::rgb255(0xC8, 0x10, 0x2E));
    EXPECT_EQ(cell->promoImage->tintColor(), ui::Color::rgb255(0xC8, 0x10, 0x2E));

    speak("he");
    EXPECT_EQ(cell->orLabel->text(), "או");
    speak("en");
    EXPECT_EQ(cell->orLabel->text(), "Or");
}

// One cell, reused as a collection reuses it: each promotion replaces what the one before left.
TEST_F(VelmstadPromoCellTest, EachPromotionDecidesTheTextTheSeparatorAndThePicture) {
    struct Case {
        const char* name;
        Promotion given;
        bool last;
        bool orShown;
        std::optional<std::string> loading;  // the picture the cell waits for or shows
    };
    const std::vector<Case> cases{
        {"a first of several, with its picture", promotion("p-1", "3 for the price of 2", kIcon), false, true, kIcon},
        {"the last, with its picture", promotion("p-2", "Second at half price", kIcon), true, false, kIcon},
        {"no picture after one with a picture", promotion("p-3", "10% off with the club card", ""), false, true,
         std::nullopt},
        {"the last without a picture", promotion("p-4", "Buy 2, get a bag free", ""), true, false, std::nullopt},
    };
    for (const char* language : {"en", "he"}) {
        speak(language);
        const bool rtl = std::string(language) == "he";
        const auto cell = load();
        ASSERT_NE(cell, nullptr);
        cell->setFrame({0, 0, 320, 60});
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language);
            cell->setupInnerPromotionCell(c.given, c.last);
            drain();
            cell->layoutIfNeeded();
            ASSERT_TRUE(cell->promotion());
            EXPECT_EQ(cell->promotion()->promotionId(), c.given.promotionId());
            EXPECT_EQ(cell->promoText->text(), c.given.promotionDescription());
            EXPECT_EQ(!cell->orLabel->isHidden(), c.orShown);
            EXPECT_EQ(ImageViewExtensions::currentImageURL(*cell->promoImage), c.loading);
            EXPECT_EQ(cell->promoImage->image() != nullptr, c.loading.has_value()) << "no picture of the one before";
            // The picture at the leading side, the text beside it; the separator below the text.
            const auto picture = cell->imageContainer->frame();
            const auto column = cell->stackView->frame();
            EXPECT_EQ(picture.size.width, 24);
            if (rtl) {
                EXPECT_EQ(picture.maxX(), 320);
                EXPECT_LE(column.maxX(), picture.minX());
            } else {
                EXPECT_EQ(picture.minX(), 0);
                EXPECT_GE(column.minX(), picture.maxX());
            }
            // The text starts beside the picture: at the column's right edge right to left. It
            // keeps its left alignment, so it shows from its label's left edge, as wide as it
            // measures (or the label, when longer).
            const auto text = cell->promoText->frame().offsetBy(column.minX(), column.minY());
            EXPECT_EQ(cell->promoText->textAlignment(), ui::TextAlignment::left);
            const double textEnd = text.minX() + std::min<double>(text.width(), cell->promoText->intrinsicContentSize().width);
            if (rtl) {
                EXPECT_NEAR(textEnd, column.maxX(), 1.0) << "the text reads from the picture's side";
            } else {
                EXPECT_NEAR(text.minX(), column.minX(), 1.0);
            }
            EXPECT_FALSE(cell->promoText->awayFromHome());
            const auto orFrame = cell->orLabel->frame();
            EXPECT_EQ(orFrame.size.height, c.orShown ? 16 : 0);
            EXPECT_EQ(cell->promoText->frame().size.height + orFrame.size.height, 60);
        }
    }
}


// The cell writes a promotion's amounts as the application writes prices, in the catalogue's
// currency after the amount as Velmstad's shelf places it; what is no amount of money (a count,
// a percentage, a weight) or already carries the sign stays as the catalogue wrote it. The "or"
// between two promotions is centred on the cell, not on the text beside the picture.
TEST_F(VelmstadPromoCellTest, AmountsTakeTheCataloguesCurrencyAndTheSeparatorIsCentred) {
    Manager::platformRealmConfigurator(root() / "catalog.kdb");
    {
        const auto catalogue = db::Database::open();
        ASSERT_NE(catalogue, nullptr);
        catalogue->write([&] { catalogue->create("Retailer", {{"retailerId", 7}, {"retailerCurrency", "ILS"}}); });
    }
    resetPlatformCurrencySymbol();
    ASSERT_EQ(PlatformCurrencySymbol(), "\u20AA");
    const struct {
        const char* given;
        const char* written;
    } texts[] = {
        {"2 for 3.00", "2 for 3.00\u20AA"},
        {"Buy 2, 3rd at 1.00 off", "Buy 2, 3rd at 1.00\u20AA off"},
        {"\u05E7\u05E0\u05D5 2, \u05D4\u05E9\u05DC\u05D9\u05E9\u05D9 \u05D1-1.00 \u05D4\u05E0\u05D7\u05D4",
         "\u05E7\u05E0\u05D5 2, \u05D4\u05E9\u05DC\u05D9\u05E9\u05D9 \u05D1-1.00\u20AA \u05D4\u05E0\u05D7\u05D4"},
        {"Two at 12.50, three at 17.90", "Two at 12.50\u20AA, three at 17.90\u20AA"},
        {"Coupon 10% off", "Coupon 10% off"},
        {"Buy 3, 4th at 50% off", "Buy 3, 4th at 50% off"},
        {"Now 3.00\u20AA", "Now 3.00\u20AA"},
        {"Now \u20AA 3.00", "Now \u20AA 3.00"},
        {"0.250 kg for the price of 0.2", "0.250 kg for the price of 0.2"},
        {"Version 1.20.30", "Version 1.20.30"},
        {"", ""},
    };
    for (const auto& text : texts) {
        EXPECT_EQ(VelmstadPurchaseProductPromoCell::pricedText(text.given), text.written) << text.given;
    }
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const auto cell = load();
        ASSERT_NE(cell, nullptr);
        cell->setFrame({0, 0, 320, 60});
        cell->setupInnerPromotionCell(promotion("p-1", "2 for 3.00", kIcon), false);
        drain();
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->promoText->text(), "2 for 3.00\u20AA");
        const auto separator = cell->orLabel->convertRectTo(cell->orLabel->bounds(), cell.get());
        EXPECT_DOUBLE_EQ(separator.midX(), 160) << separator;
        EXPECT_EQ(cell->orLabel->textAlignment(), ui::TextAlignment::center);
        EXPECT_LE(separator.width(), 320);
    }
}

}  // namespace
}  // namespace kartova
