#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerSearch.hpp"

namespace kartova {
namespace {

std::string shelfSearchTrimNewLines(const std::string& text) {
    const auto isNewLine = [](char c) { return c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isNewLine(text[begin])) ++begin;
    while (end > begin && isNewLine(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

void ShelfViewController::detectWord(const std::string& word, bool ifFromVoice, bool ignoreDiacritics,
                                     const std::vector<ProductsFilterType>& /*filteredBy*/, bool animated,
                                     bool /*addToBackStack*/, bool fromSearch, std::function<void(bool)> completion) {
    const auto text = shelfSearchTrimNewLines(word);
    if (text.empty()) {
        shelfSearchResults = false;
        if (searchField) {
            ThemeBindings::set_textColor(*searchField, std::string(keys::theme::BottomBar::searchFieldTextColor));
        }
        const auto root = Manager::DBGetRootCategory();
        const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(root.categoryId()));
        if (!category) return;
        const auto provider = createShelfProvider(ShelfProviderType::Search, category->getAvailableProducts(false));
        if (const auto strip = shelfView.lock()) {
            strip->makeTransitionToProductsWithScrollIndex(provider, 1, ShelfScrollVector::fromRightToLeft, animated,
                                                           firstSearchTyping);
        }
        firstSearchTyping = false;
        if (completion) completion(true);
        return;
    }
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    Manager::DBGetProductsWithSearchText(
        text, ignoreDiacritics,
        [weakSelf, word, text, ifFromVoice, animated, fromSearch, completion = std::move(completion)](
            std::optional<std::vector<std::string>> ids, bool cancelled) {
            const auto self = weakSelf.lock();
            if (!self || cancelled) return;
            self->applySearchResult(word, text, std::move(ids), ifFromVoice, animated, fromSearch, completion);
        });
}

void ShelfViewController::applySearchResult(const std::string& word, const std::string& text,
                                            std::optional<std::vector<std::string>> ids, bool ifFromVoice,
                                            bool animated, bool fromSearch, const std::function<void(bool)>& completion) {
    if (fromSearch && searchField) searchField->setText(text);
    if (!ids) {
        if (fromSearch && searchField) {
            ThemeBindings::set_textColor(*searchField, std::nullopt);
            searchField->setTextColor(ui::Color::redColor());
            ViewAnimations::shakeFor(*searchField, 1, nullptr);
            searchField->setText(text);
        }
        return;
    }
    shelfSearchResults = true;
    setTitleText(ResourceManager::shared().LocalizedStringBy(keys::text::NavigationBar::searchResult));
    if (searchField) ThemeBindings::set_textColor(*searchField, std::string(keys::theme::BottomBar::searchFieldTextColor));
    showRootShelf();
    const auto provider = createShelfProvider(ShelfProviderType::Search, std::move(*ids));
    if (const auto strip = shelfView.lock()) {
        strip->makeTransitionToProductsWithScrollIndex(provider, 1, ShelfScrollVector::fromLeftToRight, animated,
                                                       firstSearchTyping);
    }
    const auto product = getCentralProduct();
    if (!product) return;
    const auto categories = product->getCategoriesIDs();
    currentCategoryID = categories.empty() ? std::string(emptyStringID) : categories.front();
    setStarBlinking(false);
    if (searchUpdateDelay) searchUpdateDelay(true);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    searchUpdateDelay = Utilities::delay(0.01, [weakSelf, product = *product, word, ifFromVoice, completion] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->searchUpdateDelay = nullptr;
        self->setStarBlinking(!Manager::getRichContentsByProduct(product).empty());
        self->reportShelfChangeEvent(word, ShelfChangeEvent::Context::search,
                                     ifFromVoice ? ShelfChangeEvent::Action::voiceSearch
                                                 : ShelfChangeEvent::Action::textSearch);
        self->minimizeFolderRichContent();
        if (completion) completion(true);
    });
    firstSearchTyping = false;
}

}  // namespace kartova
