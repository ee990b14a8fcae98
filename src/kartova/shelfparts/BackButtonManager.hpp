#pragma once

#include "kartova/common/ScreenStates.hpp"
#include "kartova/shelfparts/BottomBarState.hpp"
#include "kartova/util/Utilities.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kartova {

class CategoryViewProtocol;
class ShelfProvider;
class ShelfViewController;

/// What the shelf's back button shows. The manager publishes only `enabled` and `disabled`;
/// `closeDown` is for receivers that draw a closing arrow instead.
enum class BackButtonState { enabled, disabled, closeDown };

/// What the back stack needs of the shelf screen and its category browser. The shelf screen
/// answers through an adapter made by setupBackButtonManager(shelf); keeping it narrow lets the
/// stack's rules run without the whole screen.
class BackStackShelf {
public:
    virtual ~BackStackShelf() = default;

    virtual ShelfViewControllerState currentState() const = 0;
    virtual BottomBarState currentBottomBarState() const = 0;
    /// The strip's centred index; none without a strip.
    virtual std::optional<std::int64_t> centerProductIndex() const = 0;
    virtual void scrollToRootShelf() = 0;
    /// Slides the strip to the provider from right to left, animated, without recording it.
    virtual void transitionToProducts(const std::shared_ptr<ShelfProvider>& provider, std::int64_t startIndex) = 0;
    virtual void showCatName() = 0;
    /// Scrolls the rich-content pages to a content without recording it; false without pages.
    virtual bool richContentScrollToContentId(std::int64_t contentId) = 0;
    virtual bool isOnFilters() const = 0;
    virtual void categoryGoToPrevius(bool needsTransition) = 0;
    virtual bool returnToNormalState() = 0;
    /// Hides the rich content at once to make room for the content going back to.
    virtual void hideRichContentForBack() = 0;
    virtual void closeFullSize() = 0;
    virtual void resetSearchBar() = 0;
    virtual void finishVoiceSearchMode() = 0;
    virtual void setFirstSearchTyping(bool value) = 0;

    // The category browser.
    /// The node each page shows, first page first (null for a page without one).
    virtual std::vector<std::shared_ptr<CategoryViewProtocol>> categoryPages() const = 0;
    /// The node of the page before the last; none with fewer than two pages.
    virtual std::shared_ptr<CategoryViewProtocol> previousCategory() const = 0;
    /// Scrolls the browser to a page, centred, without animation.
    virtual void scrollCategoryBrowserTo(std::size_t page) = 0;
    /// The browser's closing step after a scroll back: filters mode off, later pages removed,
    /// the category name refreshed.
    virtual void closeCategoryBrowserAfter(std::size_t page) = 0;
    virtual void setCategoryBrowserOnlyFilters(bool value) = 0;
};

/// The shelf's history: every content the shelf showed, oldest first, so that the back buttons
/// can walk back through categories, filters, searches and rich content. Publishes the back
/// button's state as "UpdateBackButtonStateNotification" (the BackButtonState as payload).
///
/// A back step that waits for a panel to close keeps its handle: a newer back press, push or
/// reset cancels it, so quick presses never stack restores. Main thread only.
class BackButtonManager {
public:
    static constexpr std::string_view updateBackButtonStateNotification = "UpdateBackButtonStateNotification";

    BackButtonManager() = default;
    virtual ~BackButtonManager();
    BackButtonManager(const BackButtonManager&) = delete;
    BackButtonManager& operator=(const BackButtonManager&) = delete;

    /// The one instance of the process (a fresh one after a reset of shared instances).
    static BackButtonManager& sharedInstance();

    /// Attaches the shelf screen, replacing an earlier one.
    virtual void setupBackButtonManager(const std::shared_ptr<ShelfViewController>& shelf);
    virtual void setupBackButtonManager(std::shared_ptr<BackStackShelf> shelf);

    /// Pushes a content, or refreshes the top's products when it equals the top.
    virtual void addToBackStack(const std::shared_ptr<ShelfProvider>& shelfProvider);
    virtual void goBack(bool needsTransition);
    /// Back to the newest entry of a category (the root category: the newest root entry),
    /// dropping what lies above it; false when none names it.
    virtual bool goBack(const std::shared_ptr<CategoryViewProtocol>& to);
    virtual void goBackFromOnlyFilters();
    /// The newest entry that is not a filter content.
    virtual std::shared_ptr<ShelfProvider> shelfProviderBeforeFilters() const;
    virtual bool previousViewInCategoryIsEqual(const std::shared_ptr<ShelfProvider>& to) const;
    virtual void removeFilters();
    /// Keeps only the root entries.
    virtual void reset();
    virtual void updateStateOfBackButton();

    virtual void checkCenterIndex();
    virtual void removeAfter(const std::shared_ptr<ShelfProvider>& shelfProvider);
    virtual void backTo(const std::shared_ptr<ShelfProvider>& shelfProvider);

    BackButtonState backButtonState() const { return backButtonState_; }
    const std::vector<std::shared_ptr<ShelfProvider>>& backStack() const { return backStack_; }
    /// Whether a delayed back step waits to run.
    bool hasPendingRestore() const { return static_cast<bool>(pendingRestore_); }

private:
    void clearingOffs();
    /// Restores the target after `seconds`, cancelling any earlier waiting step.
    void restoreLater(double seconds, std::shared_ptr<ShelfProvider> target);
    void restoreNow(const std::shared_ptr<ShelfProvider>& target);
    void scheduleStep(double seconds, std::function<void()> step);
    void cancelPendingRestore();
    std::shared_ptr<ShelfProvider> currentProvider() const;

    BackButtonState backButtonState_ = BackButtonState::disabled;
    std::shared_ptr<BackStackShelf> shelf_;
    std::vector<std::shared_ptr<ShelfProvider>> backStack_;
    Utilities::CancelCallback pendingRestore_;
    std::shared_ptr<std::uint64_t> restoreSequence_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace kartova
