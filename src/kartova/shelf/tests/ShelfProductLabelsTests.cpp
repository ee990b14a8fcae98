#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "objectdb/Database.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

class ShelfProductLabelsTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        catalog_ = kartova::test::openDatabase();
        ASSERT_NE(catalog_, nullptr);
        Json user{{"userID", 7}, {"anonymous", true}, {"active", Json::object()}};
        localRealmWriterWithRealm(
            [&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
        shelf = show(std::make_shared<ShelfViewController>(), Container::navigation);
        settle();
    }
    void TearDown() override {
        shelf.reset();
        catalog_.reset();
        BrenmoorScreenTest::TearDown();
    }

    Product product(const std::string& id, const std::string& secondTitle, const std::string& brand) {
        db::Object object;
        catalog_->write([&] {
            object = catalog_->create("Product",
                                      Json{{"productId", id},
                                           {"productName", "Oat milk " + id},
                                           {"productSecondTitle", secondTitle},
                                           {"productBrand", brand},
                                           {"productVariants", Json::array({{{"productVariantId", id + "-v1"}}})}},
                                      db::UpdatePolicy::modified);
        });
        return Product(object);
    }

    std::shared_ptr<db::Database> catalog_;
    std::shared_ptr<ShelfViewController> shelf;
};

TEST_F(ShelfProductLabelsTest, TheSubtitleIsTheSecondTitleUnlessItIsBlank) {
    const auto name = shelf->productNameLabel.lock();
    const auto brand = shelf->productBrandLabel.lock();
    ASSERT_TRUE(name && brand);
    struct Case {
        const char* secondTitle;
        const char* shown;
    };
    for (const auto& c : {Case{"   ", "Nordhaven"}, Case{" \t", "Nordhaven"}, Case{"Barista edition", "Barista edition"}}) {
        shelf->showProductTitleLabel(product("p1", c.secondTitle, "Nordhaven"));
        EXPECT_EQ(name->text(), "Oat milk p1");
        EXPECT_EQ(brand->text(), c.shown) << '"' << c.secondTitle << '"';
    }
}

// The two labels wear the theme's colours (the Brenmoor text colour), not the missing-colour green.
TEST_F(ShelfProductLabelsTest, TheLabelsTakeTheirColoursFromTheTheme) {
    const auto name = shelf->productNameLabel.lock();
    const auto brand = shelf->productBrandLabel.lock();
    ASSERT_TRUE(name && brand);
    shelf->showProductTitleLabel(product("p1", "Barista edition", "Nordhaven"));
    const auto text = ui::Color::fromHex("#1d2521");
    ASSERT_TRUE(text);
    EXPECT_EQ(name->textColor(), *text);
    EXPECT_EQ(brand->textColor(), *text);
}

// The screen hands itself to the shelf layer, which builds its price view.
TEST_F(ShelfProductLabelsTest, TheShelfLayerServesThisScreen) {
    const auto layer = ShelfCustomizationLayer::current();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->shelf(), shelf);
    ASSERT_TRUE(shelf->productPriceView);
    EXPECT_EQ(shelf->productPriceView->superview(), shelf->productPriceContainerView.lock().get());
}

TEST_F(ShelfProductLabelsTest, TheTwoTitleFadesHideWhatTheirNamesDoNotSay) {
    ASSERT_TRUE(shelf->titleLabel);
    const auto name = shelf->productNameLabel.lock();
    shelf->titleLabel->setAlpha(1);
    name->setAlpha(1);
    shelf->hideNavigationTitleLabel(0.2);
    settle();
    EXPECT_EQ(name->alpha(), 0);
    EXPECT_EQ(shelf->titleLabel->alpha(), 1);
    shelf->hideProductTitleLabel(0.2);
    settle();
    EXPECT_EQ(shelf->titleLabel->alpha(), 0);
}

TEST_F(ShelfProductLabelsTest, TheBarShowsTheThemedLogoAndTheGuestPrompt) {
    const auto logo = shelf->logoPlatformButton();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->accessibilityIdentifier(), "logo_bar");
    EXPECT_TRUE(logo->image());
    ASSERT_TRUE(shelf->userCityLabel);
    const auto prompt = ResourceManager::shared().LocalizedStringBy(LocalizeManager::NavigationBar::loginText);
    EXPECT_FALSE(prompt.empty());
    EXPECT_EQ(shelf->userCityLabel->text(), prompt);
}

}  // namespace
}  // namespace kartova
