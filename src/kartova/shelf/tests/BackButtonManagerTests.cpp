#include "kartova/shelfparts/BackButtonManager.hpp"

#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/query/SimpleFilterCategory.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"

#include "foundation/NotificationCenter.hpp"
#include "support/KartovaTest.hpp"

#include "ShelfTestCategory.hpp"

#include <gmock/gmock.h>

#include <any>
#include <string>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;

// The shelf as the back stack sees it: its states, and a log of what the stack asked of it.
class RecordingShelf : public BackStackShelf {
public:
    ShelfViewControllerState state = ShelfViewControllerState::normalState;
    BottomBarState bottomBar = BottomBarState::normalState;
    std::int64_t centerIndex = 0;
    bool onFilters = false;
    std::vector<std::shared_ptr<CategoryViewProtocol>> pages;
    std::vector<std::string> calls;

    ShelfViewControllerState currentState() const override { return state; }
    BottomBarState currentBottomBarState() const override { return bottomBar; }
    std::optional<std::int64_t> centerProductIndex() const override { return centerIndex; }
    void scrollToRootShelf() override { calls.push_back("root"); }
    void transitionToProducts(const std::shared_ptr<ShelfProvider>& provider, std::int64_t startIndex) override {
        calls.push_back("show " + provider->title + " at " + std::to_string(startIndex));
        // The shelf now shows that content.
        ShelfViewControllerDataManager::shared().setProducts(provider, false);
    }
    void showCatName() override {}
    bool richContentScrollToContentId(std::int64_t id) override {
        calls.push_back("content " + std::to_string(id));
        return true;
    }
    bool isOnFilters() const override { return onFilters; }
    void categoryGoToPrevius(bool needsTransition) override {
        calls.push_back(std::string("browser back") + (needsTransition ? " with transition" : ""));
    }
    bool returnToNormalState() override { return true; }
    void hideRichContentForBack() override { calls.push_back("hide content"); }
    void closeFullSize() override { calls.push_back("close full size"); }
    void resetSearchBar() override {}
    void finishVoiceSearchMode() override {}
    void setFirstSearchTyping(bool) override {}
    std::vector<std::shared_ptr<CategoryViewProtocol>> categoryPages() const override { return pages; }
    std::shared_ptr<CategoryViewProtocol> previousCategory() const override {
        return pages.size() < 2 ? nullptr : pages[pages.size() - 2];
    }
    void scrollCategoryBrowserTo(std::size_t) override {}
    void closeCategoryBrowserAfter(std::size_t) override {}
    void setCategoryBrowserOnlyFilters(bool) override {}
};

class BackButtonManagerTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        shelf = std::make_shared<RecordingShelf>();
        manager().setupBackButtonManager(shelf);
        observer = foundation::NotificationCenter::defaultCenter().addObserver(
            std::string(BackButtonManager::updateBackButtonStateNotification),
            [this](const foundation::Notification& n) { posted.push_back(std::any_cast<BackButtonState>(n.payload())); });
    }

    static BackButtonManager& manager() { return BackButtonManager::sharedInstance(); }

    static std::shared_ptr<ShelfProvider> provider(ShelfProviderType type, const std::string& title,
                                                   std::optional<std::string> categoryId = std::nullopt,
                                                   std::vector<std::string> ids = {"1", "2", "3"},
                                                   std::shared_ptr<CategoryViewProtocol> node = nullptr,
                                                   std::string searchText = "") {
        return std::make_shared<ShelfProvider>(type, ShelfProducts(std::move(ids)), std::move(categoryId), std::move(node),
                                               std::nullopt, title, std::move(searchText));
    }
    // The shelf shows the content, recorded on the back stack as the shelf records it.
    static void show(const std::shared_ptr<ShelfProvider>& p) { ShelfViewControllerDataManager::shared().setProducts(p, true); }

    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const auto& entry : manager().backStack()) result.push_back(entry->title);
        return result;
    }

    std::shared_ptr<RecordingShelf> shelf;
    std::vector<BackButtonState> posted;
    foundation::NotificationObserver observer;
};

TEST_F(BackButtonManagerTest, TheButtonIsUsableFromTheSecondDifferentEntryOn) {
    EXPECT_EQ(manager().backButtonState(), BackButtonState::disabled);
    EXPECT_TRUE(posted.empty());

    show(provider(ShelfProviderType::SmartShelf, "smart"));
    EXPECT_EQ(manager().backButtonState(), BackButtonState::disabled);
    const auto dairy = std::make_shared<ShelfTestCategory>("c1");
    show(provider(ShelfProviderType::Category, "dairy", "c1", {"4", "5"}, dairy));
    EXPECT_EQ(manager().backButtonState(), BackButtonState::enabled);
    EXPECT_THAT(posted, ElementsAre(BackButtonState::disabled, BackButtonState::enabled));

    // The same category node again refreshes the top entry only, silently.
    const auto again = provider(ShelfProviderType::Category, "dairy again", "c1", {"6"}, dairy);
    show(again);
    EXPECT_THAT(titles(), ElementsAre("smart", "dairy"));
    EXPECT_EQ(manager().backStack().back()->productHash, again->productHash);
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(BackButtonManagerTest, ASearchGrowingByLessThanThreeLettersStaysOneEntry) {
    show(provider(ShelfProviderType::SmartShelf, "smart"));
    for (const char* text : {"app", "appl", "apple", "applej"}) {
        show(provider(ShelfProviderType::Search, text, std::nullopt, {text}, nullptr, text));
    }
    EXPECT_THAT(titles(), ElementsAre("smart", "app", "applej"));
    EXPECT_EQ(manager().backStack()[1]->searchText, "app");
}

TEST_F(BackButtonManagerTest, GoingBackRestoresThePositionLeft) {
    show(provider(ShelfProviderType::SmartShelf, "smart"));
    show(provider(ShelfProviderType::Category, "dairy", "c1"));
    shelf->centerIndex = 7;  // the shopper scrolled the dairy shelf
    show(provider(ShelfProviderType::Category, "bakery", "c2"));
    EXPECT_EQ(manager().backStack()[1]->centerIndex, 7);

    manager().goBack(true);
    EXPECT_THAT(shelf->calls, ElementsAre("show dairy at 7"));
    // The entry restored stays; the one left is gone.
    EXPECT_THAT(titles(), ElementsAre("smart", "dairy"));
}

TEST_F(BackButtonManagerTest, TheOnlyEntryOnScreenIsNeverPopped) {
    show(provider(ShelfProviderType::Category, "dairy", "c1"));
    manager().goBack(true);
    EXPECT_THAT(titles(), ElementsAre("dairy"));
    EXPECT_EQ(manager().backButtonState(), BackButtonState::disabled);
}

TEST_F(BackButtonManagerTest, GoingBackToACategoryDropsWhatLiesAbove) {
    EXPECT_FALSE(manager().goBack(std::make_shared<ShelfTestCategory>("c1")));

    show(provider(ShelfProviderType::SmartShelf, "smart"));
    show(provider(ShelfProviderType::Category, "dairy", "c1"));
    show(provider(ShelfProviderType::Search, "milk", std::nullopt, {"9"}, nullptr, "milk"));
    show(provider(ShelfProviderType::Category, "bakery", "c2"));

    EXPECT_FALSE(manager().goBack(std::make_shared<ShelfTestCategory>("c9")));
    EXPECT_EQ(titles().size(), 4u);

    EXPECT_TRUE(manager().goBack(std::make_shared<ShelfTestCategory>("c1")));
    EXPECT_THAT(titles(), ElementsAre("smart", "dairy"));

    EXPECT_TRUE(manager().goBack(std::make_shared<ShelfTestCategory>("root", true)));
    EXPECT_THAT(titles(), ElementsAre("smart"));
    EXPECT_EQ(shelf->calls.back(), "root");
}

TEST_F(BackButtonManagerTest, ResetKeepsTheRootEntriesAndFiltersGoTogether) {
    auto filter = std::make_shared<SimpleFilterCategory>("Brand", std::nullopt, "f1", nullptr, 0);
    show(provider(ShelfProviderType::Category, "dairy", std::nullopt, {"1"}, std::make_shared<ShelfTestCategory>("c1")));
    show(provider(ShelfProviderType::Category, "brand a", std::nullopt, {"2"}, filter));
    show(provider(ShelfProviderType::Category, "brand b", std::nullopt, {"3"},
                  std::make_shared<SimpleFilterCategory>("Brand", std::nullopt, "f2", nullptr, 0)));
    show(provider(ShelfProviderType::Search, "milk", std::nullopt, {"4"}, nullptr, "milk"));
    EXPECT_EQ(manager().shelfProviderBeforeFilters()->title, "milk");

    manager().removeFilters();
    EXPECT_THAT(titles(), ElementsAre("dairy", "milk"));

    show(provider(ShelfProviderType::SmartShelf, "smart"));
    manager().reset();
    EXPECT_THAT(titles(), ElementsAre("smart"));
    EXPECT_EQ(manager().backButtonState(), BackButtonState::disabled);
}

TEST_F(BackButtonManagerTest, AQuickSecondBackPressCancelsTheWaitingRestore) {
    show(provider(ShelfProviderType::SmartShelf, "smart"));
    show(provider(ShelfProviderType::Category, "dairy", "c1"));
    show(provider(ShelfProviderType::Category, "bakery", "c2"));
    show(provider(ShelfProviderType::RichContent, "recipes", "c3"));
    shelf->state = ShelfViewControllerState::richContentFullViewState;

    manager().goBack(true);
    EXPECT_THAT(shelf->calls, ElementsAre("close full size"));
    EXPECT_TRUE(manager().hasPendingRestore());
    advance(0.2);
    EXPECT_THAT(shelf->calls, ElementsAre("close full size"));

    // Pressed again before the full size closed: only the newest step back runs.
    manager().goBack(true);
    advance(1.0);
    EXPECT_THAT(shelf->calls, ElementsAre("close full size", "close full size", "show bakery at 0"));
    EXPECT_FALSE(manager().hasPendingRestore());
}

}  // namespace
}  // namespace kartova
