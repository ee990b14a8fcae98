#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "objectdb/Database.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

namespace gen = catalog_generator;

// The shelf's word search over a generated catalogue, with the bottom bar's search field.
class ShelfSearchTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        gen::CatalogSpec spec;
        spec.products = 60;
        catalog = gen::generate(spec);
        const auto file = root() / "catalog.kdb";
        test::writeSharedCatalogue(spec, file);
        Manager::platformRealmConfigurator(file);
        // A fresh shared shelf content for each test.
        ShelfViewControllerDataManager::resetShared();
        shelf = std::make_shared<ShelfViewController>();
        strip = std::make_shared<ShelfScrollView>(ui::Rect{0, 0, 375, 200});
        strip->setup(shelf->dataManager);
        shelf->shelfView = strip;
        shelf->searchField = ui::View::make<ShelfViewControllerSearchTextField>(ui::Rect{0, 0, 200, 36});
    }

    struct Outcome {
        int completions = 0;
        bool completedWith = false;
    };

    Outcome search(const std::string& text, bool fromSearch) {
        Outcome outcome;
        shelf->detectWord(text, false, false, {}, false, false, fromSearch, [&outcome](bool done) {
            ++outcome.completions;
            outcome.completedWith = done;
        });
        // The catalogue search answers from a thread of its own.
        runUntil([&] { return outcome.completions > 0; }, 3);
        advance(0.1);
        return outcome;
    }

    ui::Color themedFieldColor() const {
        return ResourceManager::shared().UIColorBy(keys::theme::BottomBar::searchFieldTextColor);
    }

    gen::Catalog catalog;
    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<ShelfScrollView> strip;
};

TEST_F(ShelfSearchTest, WithoutARootCategoryAnEmptyQueryChangesNothing) {
    const auto before = shelf->dataManager.shelfProvider();
    const auto outcome = search("\n", true);
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(shelf->dataManager.shelfProvider(), before);
}

TEST_F(ShelfSearchTest, AnEmptyOrNewLineOnlyQueryBringsBackTheRootCategoryAsASearchShelf) {
    // The generated tree has no root: a stocked category plays it.
    const auto stocked = std::find_if(catalog.categories.begin(), catalog.categories.end(),
                                      [](const gen::Category& c) { return c.productIds.size() > 2; });
    ASSERT_NE(stocked, catalog.categories.end());
    const auto database = db::Database::open();
    ASSERT_NE(database, nullptr);
    database->write([&] {
        database->create("Categories", Json{{"categoryId", stocked->id}, {"categoryViewType", -1}},
                         db::UpdatePolicy::modified);
    });
    for (const std::string text : {"", "\n\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        shelf->shelfSearchResults = true;
        shelf->firstSearchTyping = true;
        const auto outcome = search(text, true);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_TRUE(outcome.completedWith);
        EXPECT_FALSE(shelf->shelfSearchResults);
        EXPECT_FALSE(shelf->firstSearchTyping);
        EXPECT_EQ(shelf->searchField->textColor(), themedFieldColor());
        const auto provider = shelf->dataManager.shelfProvider();
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->type, ShelfProviderType::Search);
        EXPECT_EQ(provider->categoryId, std::nullopt);
        EXPECT_GT(ShelfViewControllerDataManager::checkItemsCount(provider->products), 0);
    }
}

TEST_F(ShelfSearchTest, ANoResultQueryFromTheFieldTurnsItRedAndKeepsTheShelf) {
    shelf->shelfSearchResults = false;
    const auto outcome = search("zzqxv\n", true);
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(shelf->searchField->text(), "zzqxv");
    EXPECT_EQ(shelf->searchField->textColor(), ui::Color::redColor());
    EXPECT_FALSE(shelf->shelfSearchResults);
    EXPECT_TRUE(shelf->firstSearchTyping);

    // Not from the field: the field is left alone.
    shelf->searchField->setText("typed");
    shelf->searchField->setTextColor(ui::Color::black());
    search("zzqxv", false);
    EXPECT_EQ(shelf->searchField->text(), "typed");
    EXPECT_EQ(shelf->searchField->textColor(), ui::Color::black());
}

TEST_F(ShelfSearchTest, AFoundWordMakesASearchShelfOfTheFoundProducts) {
    const auto& first = catalog.products.front();
    const auto word = first.name.substr(0, first.name.find(' '));
    ASSERT_FALSE(word.empty());
    shelf->searchField->setTextColor(ui::Color::redColor());
    shelf->firstSearchTyping = true;
    const auto outcome = search("\n" + word, true);
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.completedWith);
    EXPECT_TRUE(shelf->shelfSearchResults);
    EXPECT_FALSE(shelf->firstSearchTyping);
    EXPECT_EQ(shelf->searchField->text(), word);
    EXPECT_EQ(shelf->searchField->textColor(), themedFieldColor());
    const auto provider = shelf->dataManager.shelfProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->type, ShelfProviderType::Search);
    const auto ids = ShelfViewControllerDataManager::getProductsAsIds(provider->products);
    EXPECT_NE(std::find(ids.begin(), ids.end(), first.id), ids.end());
    const auto central = shelf->getCentralProduct();
    ASSERT_TRUE(central);
    const auto categories = central->getCategoriesIDs();
    EXPECT_EQ(shelf->currentCategoryID, categories.empty() ? std::string("-999") : categories.front());
}

}  // namespace
}  // namespace kartova
