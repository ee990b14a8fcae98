#include "kartova/shelfparts/BackButtonManager.hpp"

#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"

#include <algorithm>
#include <any>
#include <string>

namespace kartova {
namespace {

std::unique_ptr<BackButtonManager>& backButtonManagerInstance() {
    static std::unique_ptr<BackButtonManager>* instance = [] {
        foundation::registerSharedInstanceReset("shelf.BackButtonManager",
                                                [] { backButtonManagerInstance() = std::make_unique<BackButtonManager>(); });
        return new std::unique_ptr<BackButtonManager>(std::make_unique<BackButtonManager>());
    }();
    return *instance;
}

bool backStackIsFilterNode(const std::shared_ptr<CategoryViewProtocol>& node) { return node && node->isFilter(); }

// The entry shows the given category: by its category id, or, without one, by a category node
// of that id. Filter contents never stand for a category.
bool backStackNamesCategory(const ShelfProvider& entry, const CategoryViewProtocol& category) {
    if (entry.categoryId) return *entry.categoryId == category.categoryId();
    const auto& node = entry.categoryViewProtocol;
    return node && !node->isFilter() && node->categoryId() == category.categoryId();
}

}  // namespace

BackButtonManager::~BackButtonManager() { cancelPendingRestore(); }

BackButtonManager& BackButtonManager::sharedInstance() { return *backButtonManagerInstance(); }

void BackButtonManager::setupBackButtonManager(std::shared_ptr<BackStackShelf> shelf) { shelf_ = std::move(shelf); }

std::shared_ptr<ShelfProvider> BackButtonManager::currentProvider() const {
    return ShelfViewControllerDataManager::shared().shelfProvider();
}

void BackButtonManager::updateStateOfBackButton() {
    backButtonState_ = backStack_.size() < 2 ? BackButtonState::disabled : BackButtonState::enabled;
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification(std::string(updateBackButtonStateNotification), nullptr, Json::object(),
                                 std::any(backButtonState_)));
}

void BackButtonManager::checkCenterIndex() {
    if (!shelf_ || backStack_.empty()) return;
    const auto current = currentProvider();
    if (!current || !(*current == *backStack_.back())) return;
    if (const auto index = shelf_->centerProductIndex()) backStack_.back()->centerIndex = *index;
}

void BackButtonManager::addToBackStack(const std::shared_ptr<ShelfProvider>& shelfProvider) {
    if (!shelfProvider) return;
    cancelPendingRestore();
    checkCenterIndex();
    // The new content on the left: a search that grows by a letter or two (the new text
    // extends the text on top) is the same content.
    if (!backStack_.empty() && *shelfProvider == *backStack_.back()) {
        // The same content again: one entry, new products.
        backStack_.back()->products = shelfProvider->products;
        backStack_.back()->productHash = shelfProvider->productHash;
        return;
    }
    backStack_.push_back(shelfProvider);
    updateStateOfBackButton();
}

void BackButtonManager::removeAfter(const std::shared_ptr<ShelfProvider>& shelfProvider) {
    if (!shelfProvider) return;
    const auto found = std::find_if(backStack_.rbegin(), backStack_.rend(),
                                    [&](const auto& entry) { return *entry == *shelfProvider; });
    if (found == backStack_.rend()) return;
    const auto keep = found.base();  // one past the match
    if (keep == backStack_.end()) return;
    backStack_.erase(keep, backStack_.end());
    updateStateOfBackButton();
}

void BackButtonManager::backTo(const std::shared_ptr<ShelfProvider>& shelfProvider) {
    if (!shelf_ || !shelfProvider) return;
    if (shelfProvider->isRootShelf()) {
        shelf_->scrollToRootShelf();
    } else {
        shelf_->transitionToProducts(shelfProvider, shelfProvider->centerIndex);
        shelf_->showCatName();
    }
    if (shelfProvider->type == ShelfProviderType::RichContent && shelfProvider->richContentId) {
        shelf_->richContentScrollToContentId(*shelfProvider->richContentId);
    }
}

void BackButtonManager::restoreNow(const std::shared_ptr<ShelfProvider>& target) {
    backTo(target);
    clearingOffs();
}

void BackButtonManager::restoreLater(double seconds, std::shared_ptr<ShelfProvider> target) {
    scheduleStep(seconds, [this, target = std::move(target)] { restoreNow(target); });
}

void BackButtonManager::scheduleStep(double seconds, std::function<void()> step) {
    cancelPendingRestore();
    // The step runs only while it is the newest one and the manager still exists: a cancel
    // between the timer and the main queue's hop must stop it too.
    const auto sequence = *restoreSequence_;
    std::weak_ptr<std::uint64_t> token = restoreSequence_;
    pendingRestore_ = Utilities::delay(seconds, [this, token, sequence, step = std::move(step)] {
        const auto alive = token.lock();
        if (!alive || *alive != sequence) return;
        pendingRestore_ = nullptr;
        step();
    });
}

void BackButtonManager::cancelPendingRestore() {
    ++*restoreSequence_;
    if (!pendingRestore_) return;
    auto cancel = std::move(pendingRestore_);
    pendingRestore_ = nullptr;
    cancel(true);
}

void BackButtonManager::goBack(bool needsTransition) {
    cancelPendingRestore();
    if (backStack_.empty() || !shelf_) return;
    auto target = backStack_.back();
    const auto current = currentProvider();
    if (!current) return;

    const auto pages = shelf_->categoryPages();
    const bool lastPageIsFilter = !pages.empty() && backStackIsFilterNode(pages.back());
    if (*target == *current && backStack_.size() > 1 && !lastPageIsFilter && !target->isRootShelf()) {
        // The shelf on screen is the top entry: the step back is the one below it.
        backStack_.pop_back();
        updateStateOfBackButton();
        target = backStack_.back();
    }

    const bool onFilters = shelf_->isOnFilters();
    const auto state = shelf_->currentState();
    const auto bottomBar = shelf_->currentBottomBarState();
    if (onFilters && state != ShelfViewControllerState::categoryViewState) {
        while (target->productHash == current->productHash && backStack_.size() >= 2) {
            backStack_.pop_back();
            updateStateOfBackButton();
            target = backStack_.back();
        }
        backTo(target);
        removeAfter(target);
        const auto& node = target->categoryViewProtocol;
        if (node && !node->isFilter()) {
            for (std::size_t i = pages.size(); i-- > 0;) {
                const auto& page = pages[i];
                if (!page || page->isFilter() || page->categoryId() != node->categoryId()) continue;
                shelf_->scrollCategoryBrowserTo(i);
                scheduleStep(0.5, [this, i] {
                    if (shelf_) shelf_->closeCategoryBrowserAfter(i);
                });
                break;
            }
        } else {
            shelf_->categoryGoToPrevius(false);
        }
        return;
    }
    if (onFilters) {
        shelf_->categoryGoToPrevius(needsTransition);
        clearingOffs();
        return;
    }
    if (target->isRootShelf()) {
        if (bottomBar == BottomBarState::categoriesOpenState) shelf_->categoryGoToPrevius(needsTransition);
        restoreNow(target);
        return;
    }
    if (previousViewInCategoryIsEqual(target) || bottomBar == BottomBarState::categoriesOpenState) {
        shelf_->categoryGoToPrevius(needsTransition);
        clearingOffs();
    } else if (target->type == ShelfProviderType::RichContent && bottomBar != BottomBarState::richContentOpenState) {
        restoreLater(0.3, target);
    } else if (target->type != ShelfProviderType::RichContent && state == ShelfViewControllerState::richContentViewState) {
        shelf_->hideRichContentForBack();
        restoreLater(0.5, target);
    } else if (state == ShelfViewControllerState::richContentFullViewState) {
        shelf_->closeFullSize();
        restoreLater(0.5, target);
    } else {
        restoreNow(target);
    }
}

bool BackButtonManager::goBack(const std::shared_ptr<CategoryViewProtocol>& to) {
    if (backStack_.empty() || !to) return false;
    const bool root = to->isRoot();
    const auto found = std::find_if(backStack_.rbegin(), backStack_.rend(), [&](const auto& entry) {
        return root ? entry->isRootShelf() : backStackNamesCategory(*entry, *to);
    });
    if (found == backStack_.rend()) return false;
    const auto target = *found;
    cancelPendingRestore();
    backTo(target);
    removeAfter(target);
    return true;
}

void BackButtonManager::goBackFromOnlyFilters() {
    if (!shelf_ || !shelf_->returnToNormalState()) return;
    removeFilters();
    scheduleStep(0.5, [this] { goBack(false); });
}

void BackButtonManager::removeFilters() {
    std::erase_if(backStack_, [](const auto& entry) { return backStackIsFilterNode(entry->categoryViewProtocol); });
    updateStateOfBackButton();
    if (shelf_) shelf_->setCategoryBrowserOnlyFilters(false);
}

std::shared_ptr<ShelfProvider> BackButtonManager::shelfProviderBeforeFilters() const {
    const auto found = std::find_if(backStack_.rbegin(), backStack_.rend(), [](const auto& entry) {
        return !backStackIsFilterNode(entry->categoryViewProtocol);
    });
    return found == backStack_.rend() ? nullptr : *found;
}

bool BackButtonManager::previousViewInCategoryIsEqual(const std::shared_ptr<ShelfProvider>& to) const {
    if (!shelf_ || !to || to->type != ShelfProviderType::Category) return false;
    const auto previous = shelf_->previousCategory();
    if (!previous) return false;
    if (to->categoryViewProtocol && isSameNode(*to->categoryViewProtocol, *previous)) return true;
    return to->isRootShelf() && previous->isRoot();
}

void BackButtonManager::reset() {
    cancelPendingRestore();
    std::erase_if(backStack_, [](const auto& entry) { return !entry->isRootShelf(); });
    updateStateOfBackButton();
    updateStateOfBackButton();
}

void BackButtonManager::clearingOffs() {
    if (!shelf_) return;
    const auto noSearchLeft = [this] {
        return std::none_of(backStack_.begin(), backStack_.end(),
                            [](const auto& entry) { return entry->type == ShelfProviderType::Search; });
    };
    switch (shelf_->currentBottomBarState()) {
        case BottomBarState::normalState:
            shelf_->resetSearchBar();
            break;
        case BottomBarState::searchOpenState:
            if (noSearchLeft()) shelf_->setFirstSearchTyping(true);
            shelf_->resetSearchBar();
            break;
        case BottomBarState::voiceSearchState:
            if (noSearchLeft()) shelf_->setFirstSearchTyping(true);
            shelf_->finishVoiceSearchMode();
            shelf_->setFirstSearchTyping(true);
            break;
        default:
            break;
    }
}

}  // namespace kartova
