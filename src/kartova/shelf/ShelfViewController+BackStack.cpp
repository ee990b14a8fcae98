#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/categories/CategoryController.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"

namespace kartova {
namespace {

// The shelf screen as its back stack sees it. Holds the screen weakly: the back stack is
// process-wide and must not keep a closed shelf alive.
class ShelfBackStackAdapter final : public BackStackShelf {
public:
    explicit ShelfBackStackAdapter(const std::shared_ptr<ShelfViewController>& shelf) : shelf_(shelf) {}

    ShelfViewControllerState currentState() const override {
        const auto s = shelf_.lock();
        return s ? s->currentState() : ShelfViewControllerState::normalState;
    }
    BottomBarState currentBottomBarState() const override {
        const auto s = shelf_.lock();
        return s ? s->currentBottomBarState() : BottomBarState::normalState;
    }
    std::optional<std::int64_t> centerProductIndex() const override {
        const auto s = shelf_.lock();
        const auto strip = s ? s->shelfView.lock() : nullptr;
        if (!strip) return std::nullopt;
        return strip->centerProductIndex;
    }
    void scrollToRootShelf() override {
        if (const auto s = shelf_.lock()) s->scrollToRootShelf();
    }
    void transitionToProducts(const std::shared_ptr<ShelfProvider>& provider, std::int64_t startIndex) override {
        const auto s = shelf_.lock();
        const auto strip = s ? s->shelfView.lock() : nullptr;
        if (strip) {
            strip->makeTransitionToProductsWithScrollIndex(provider, static_cast<int>(startIndex),
                                                           ShelfScrollVector::fromRightToLeft, true, false);
        }
    }
    void showCatName() override {
        if (const auto s = shelf_.lock()) s->showCatName();
    }
    bool richContentScrollToContentId(std::int64_t contentId) override {
        const auto s = shelf_.lock();
        if (!s || !s->richContentVC) return false;
        s->richContentVC->richContentScrollToContentId(contentId, false);
        return true;
    }
    bool isOnFilters() const override {
        const auto s = shelf_.lock();
        return s && s->isOnFilters();
    }
    void categoryGoToPrevius(bool needsTransition) override {
        if (const auto s = shelf_.lock()) s->categoryGoToPrevius(needsTransition);
    }
    bool returnToNormalState() override {
        const auto s = shelf_.lock();
        return s && s->returnToNormalState();
    }
    void hideRichContentForBack() override {
        if (const auto s = shelf_.lock()) s->showHideRichContent(true, 0, false, true, false);
    }
    void closeFullSize() override {
        if (const auto s = shelf_.lock()) s->closeFullSize();
    }
    void resetSearchBar() override {
        if (const auto s = shelf_.lock()) s->resetSearchBar();
    }
    void finishVoiceSearchMode() override {
        if (const auto s = shelf_.lock()) s->finishVoiceSearchMode();
    }
    void setFirstSearchTyping(bool value) override {
        if (const auto s = shelf_.lock()) s->firstSearchTyping = value;
    }
    std::vector<std::shared_ptr<CategoryViewProtocol>> categoryPages() const override {
        const auto s = shelf_.lock();
        return s && s->categoriesVC ? s->categoriesVC->pageNodes() : std::vector<std::shared_ptr<CategoryViewProtocol>>{};
    }
    std::shared_ptr<CategoryViewProtocol> previousCategory() const override {
        const auto s = shelf_.lock();
        return s && s->categoriesVC ? s->categoriesVC->getPreviousCategory() : nullptr;
    }
    void scrollCategoryBrowserTo(std::size_t page) override {
        const auto s = shelf_.lock();
        if (s && s->categoriesVC) s->categoriesVC->scrollToPage(page);
    }
    void closeCategoryBrowserAfter(std::size_t page) override {
        const auto s = shelf_.lock();
        if (!s || !s->categoriesVC) return;
        s->categoriesVC->isOnlyFilters = false;
        s->categoriesVC->deleteAllViewsAfter(page);
        s->showCatName();
    }
    void setCategoryBrowserOnlyFilters(bool value) override {
        const auto s = shelf_.lock();
        if (s && s->categoriesVC) s->categoriesVC->isOnlyFilters = value;
    }

private:
    std::weak_ptr<ShelfViewController> shelf_;
};

}  // namespace

void addProviderToShelfBackStack(const std::shared_ptr<ShelfProvider>& provider) {
    BackButtonManager::sharedInstance().addToBackStack(provider);
}

void BackButtonManager::setupBackButtonManager(const std::shared_ptr<ShelfViewController>& shelf) {
    setupBackButtonManager(shelf ? std::make_shared<ShelfBackStackAdapter>(shelf) : nullptr);
}

void ShelfViewController::setupBackButtonManager() { BackButtonManager::sharedInstance().setupBackButtonManager(sharedSelf()); }

void ShelfViewController::resetBackButtonManager() { BackButtonManager::sharedInstance().reset(); }

}  // namespace kartova
