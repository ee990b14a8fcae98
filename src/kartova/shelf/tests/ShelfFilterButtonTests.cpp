#include "ShelfScreenTest.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ShelfFilterButtonTest : public test::ShelfScreenTest {
protected:
    void TearDown() override {
        ExtractedLogic::setPlatformID(platform_);
        test::ShelfScreenTest::TearDown();
    }

    struct OpenBrowser {
        std::shared_ptr<ShelfViewController> shelf;
        CategoryViewProtocol::Node category;
    };
    /// A shelf on a catalogue whose root holds the top categories, each with its leaves, with its
    /// category browser open on the first top category that has subcategories.
    void openBrowserOnACategory(OpenBrowser& open) {
        auto& source = CategoryDataSourceManager::shared();
        source.currentCategory = nullptr;
        source.lastNoFilterCategory = nullptr;
        source.filterCategory = nullptr;
        source.currentState = CategoryControllerState::normal;
        Manager::defaultsSave(Json::array(), Platform::Data::Filters::path, DataStorageIdentificators::platform);
        // The filters' wait can run past the hand hint's ten seconds; the hint is not these tests'.
        Manager::defaultsSave(Json(HandWalkThroughShelfViewModel::maximumShowinTimes),
                              HandWalkThroughShelfViewModel::kCounterKey, DataStorageIdentificators::data);
        catalog_generator::CatalogSpec spec;
        spec.products = 120;
        spec.rootCategory = true;
        test::writeSharedCatalogue(spec, root() / "browsed.kdb");
        Manager::platformRealmConfigurator(root() / "browsed.kdb");
        open.shelf = showShelf({"100000", "100001", "100002"});
        auto& shelf = *open.shelf;
        shelf.showHideCategories(false, 0.1);
        settle();
        ASSERT_EQ(shelf.currentState(), ShelfViewControllerState::categoryViewState);
        ASSERT_TRUE(shelf.categoriesVC && shelf.searchFieldLabel);
        auto& browser = *shelf.categoriesVC;
        const auto first = std::dynamic_pointer_cast<CategoriesView>(browser.views.front());
        ASSERT_TRUE(first);
        for (const auto& node : first->catArray) {
            if (node && node->isSubCategoriesExist()) open.category = node;
            if (open.category) break;
        }
        ASSERT_TRUE(open.category);
        browser.didSelect(open.category, true);
        settle(2);
        ASSERT_EQ(browser.pageNodes().back(), open.category);
    }
    /// Pumps until the browser's last page is a filter page.
    bool filterPageOpens(CategoryController& browser) {
        return runUntil([&] {
            settle(0.1);
            const auto node = browser.pageNodes().back();
            return node && node->isFilter();
        }, 30);
    }

private:
    PlatformId platform_ = ExtractedLogic::platformID();
};

// The filter button's look follows the shelf on screen: usable on a category's shelf, dimmed
// and untouchable on the root or the smart shelf, hidden where the platform has no filters.
TEST_F(ShelfFilterButtonTest, TheLookFollowsTheShownShelf) {
    const std::vector<std::string> ids{"100000", "100001", "100002"};
    auto shelf = showShelf(ids);
    const auto bar = shelf->shelfBottomBar();
    ASSERT_TRUE(bar && bar->filterButton);
    auto& button = *bar->filterButton;
    const auto root = Manager::DBGetRootCategory().categoryId();
    struct Case {
        const char* name;
        PlatformId platform;
        ShelfProviderType type;
        std::optional<std::string> categoryId;
        bool hidden;
        double alpha;
        bool touchable;
    };
    const std::vector<Case> cases = {
        {"a category's shelf", PlatformId::velmstad, ShelfProviderType::Category, "c1-1", false, 1, true},
        {"the root category", PlatformId::velmstad, ShelfProviderType::Category, root, false, 0.2, false},
        {"the smart shelf", PlatformId::velmstad, ShelfProviderType::SmartShelf, std::nullopt, false, 0.2, false},
        {"a platform without filters", PlatformId::brenmoor, ShelfProviderType::Category, "c1-1", true, 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractedLogic::setPlatformID(c.platform);
        shelf->dataManager.setProducts(shelf->createShelfProvider(c.type, ids, c.categoryId), false);
        button.setHidden(false);
        button.setAlpha(0.5);
        button.setUserInteractionEnabled(true);
        shelf->filterButtonStates();
        drain();
        EXPECT_EQ(button.isHidden(), c.hidden);
        EXPECT_DOUBLE_EQ(button.alpha(), c.alpha);
        EXPECT_EQ(button.isUserInteractionEnabled(), c.touchable);
    }
}

// Three taps of the sort button from no order: cheapest first, dearest first, back to rank.
TEST_F(ShelfFilterButtonTest, TheSortButtonCyclesThroughThePriceOrders) {
    auto shelf = showShelf({"100000", "100001", "100002"});
    auto& engine = ProductManager::main();
    engine.currentSortState = SortButtonState::none;
    const auto prices = [&shelf] {
        std::vector<double> out;
        if (!shelf->dataManager.products) return out;
        for (const auto& product : *shelf->dataManager.products)
            if (const auto price = product.currentPrice()) out.push_back(*price);
        return out;
    };
    struct Step {
        SortButtonState state;
        int direction;  // 1 ascending, -1 descending, 0 any
    };
    const std::vector<Step> steps = {
        {SortButtonState::fromMin, 1}, {SortButtonState::fromMax, -1}, {SortButtonState::none, 0}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        shelf->sortButtonAction();
        settle(1);
        EXPECT_EQ(engine.currentSortState, steps[i].state);
        const auto shown = prices();
        ASSERT_GE(shown.size(), 2u);
        if (steps[i].direction > 0) {
            EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        }
        if (steps[i].direction < 0) {
            EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
        }
    }
}

// On the root shelf the title and the search-field label are the two fixed texts; elsewhere,
// outside the category browser, the label is empty.
TEST_F(ShelfFilterButtonTest, TheTitleAndLabelOfTheRootShelf) {
    const std::vector<std::string> ids{"100000", "100001", "100002"};
    auto shelf = showShelf(ids);
    ASSERT_TRUE(shelf->searchFieldLabel);
    const auto root = Manager::DBGetRootCategory().categoryId();
    auto& texts = ResourceManager::shared();
    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, ids, root), false);
    shelf->showCatName();
    EXPECT_EQ(shelf->titleLabel->text(), texts.LocalizedStringBy(keys::text::NavigationBar::setTitlleLabel));
    EXPECT_EQ(shelf->searchFieldLabel->text(), texts.LocalizedStringBy(keys::text::Categories::parentCatName));
    EXPECT_FALSE(shelf->searchFieldLabel->text().empty());

    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, ids, "c1-1"), false);
    shelf->showCatName();
    EXPECT_EQ(shelf->searchFieldLabel->text(), "");
}

// In the category browser on a category's shelf the label names the browser's last page: a
// category page its category, the filters' main page "Filter: " and the category the filters
// belong to, or "Filter" alone when the browser shows only filters.
TEST_F(ShelfFilterButtonTest, InTheBrowserTheLabelNamesItsLastPage) {
    OpenBrowser open;
    ASSERT_NO_FATAL_FAILURE(openBrowserOnACategory(open));
    auto& shelf = open.shelf;
    auto& browser = *shelf->categoriesVC;
    const auto& parent = open.category;
    shelf->showCatName();
    EXPECT_EQ(shelf->searchFieldLabel->text(), parent->categoryName());

    browser.isOnlyFilters = false;
    browser.showHideCategoriesFilter();
    ASSERT_TRUE(filterPageOpens(browser));
    settle();
    const auto filters = std::dynamic_pointer_cast<AbstractFilterCategory>(browser.pageNodes().back());
    ASSERT_TRUE(filters && filters->hasType(FilterAttributeType::Kind::main));
    shelf->showCatName();
    EXPECT_EQ(shelf->searchFieldLabel->text(), "Filter: " + parent->categoryName());

    browser.isOnlyFilters = true;
    shelf->showCatName();
    EXPECT_EQ(shelf->searchFieldLabel->text(), "Filter");
}

// A Hebrew reader reads the filters' label in Hebrew, the word from the language files.
TEST_F(ShelfFilterButtonTest, InHebrewTheFiltersLabelIsHebrew) {
    speak("he");
    OpenBrowser open;
    ASSERT_NO_FATAL_FAILURE(openBrowserOnACategory(open));
    auto& shelf = open.shelf;
    auto& browser = *shelf->categoriesVC;
    browser.isOnlyFilters = false;
    browser.showHideCategoriesFilter();
    ASSERT_TRUE(filterPageOpens(browser));
    settle();
    shelf->showCatName();
    EXPECT_EQ(shelf->searchFieldLabel->text(), "\u05E1\u05D9\u05E0\u05D5\u05DF: " + open.category->categoryName());
    browser.isOnlyFilters = true;
    shelf->showCatName();
    EXPECT_EQ(shelf->searchFieldLabel->text(), "\u05E1\u05D9\u05E0\u05D5\u05DF");
}

// With the browser open on a category, a tap of the filter button opens that category's filters
// inside the browser (not filters-only) and lights the button; a second tap leaves the filters
// for the category's page again, with the browser still open.
TEST_F(ShelfFilterButtonTest, InTheOpenBrowserATapOpensTheCategorysFiltersAndASecondTapLeavesThem) {
    ExtractedLogic::setPlatformID(PlatformId::velmstad);
    auto& source = CategoryDataSourceManager::shared();
    OpenBrowser open;
    ASSERT_NO_FATAL_FAILURE(openBrowserOnACategory(open));
    auto& shelf = open.shelf;
    auto& browser = *shelf->categoriesVC;
    const auto& parent = open.category;
    const auto bar = shelf->shelfBottomBar();
    ASSERT_TRUE(bar && bar->filterButton);
    auto& button = *bar->filterButton;
    // The bar's categories state shows the button; the category's shelf makes it usable.
    ASSERT_FALSE(button.isHidden());
    ASSERT_DOUBLE_EQ(button.alpha(), 1);
    ASSERT_TRUE(button.isUserInteractionEnabled());
    const auto pagesBefore = browser.pageNodes().size();

    touch().tap(button);
    ASSERT_TRUE(filterPageOpens(browser));
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState);
    EXPECT_FALSE(browser.isOnlyFilters);
    const auto filters = std::dynamic_pointer_cast<AbstractFilterCategory>(browser.pageNodes().back());
    ASSERT_TRUE(filters);
    EXPECT_TRUE(filters->hasType(FilterAttributeType::Kind::main));
    EXPECT_EQ(source.currentState, CategoryControllerState::filters);
    EXPECT_EQ(browser.pageNodes().size(), pagesBefore + 1);
    shelf->showCatName();
    EXPECT_EQ(shelf->searchFieldLabel->text(), "Filter: " + parent->categoryName());
    shelf->filterButtonStates();
    drain();
    EXPECT_EQ(ThemeBindings::_tintColor(button), std::string(keys::theme::BottomBar::filterButtonActiveTintColor));

    touch().tap(button);
    settle(2);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState);
    EXPECT_FALSE(browser.isOnlyFilters);
    EXPECT_EQ(source.currentState, CategoryControllerState::normal);
    const auto pages = browser.pageNodes();
    ASSERT_EQ(pages.size(), pagesBefore);
    EXPECT_EQ(pages.back(), parent);
    EXPECT_FALSE(pages.back()->isFilter());
    EXPECT_EQ(shelf->searchFieldLabel->text(), parent->categoryName());
    shelf->filterButtonStates();
    drain();
    EXPECT_EQ(ThemeBindings::_tintColor(button), std::string(keys::theme::BottomBar::filterButtonTintColor));
}

}  // namespace
}  // namespace kartova
