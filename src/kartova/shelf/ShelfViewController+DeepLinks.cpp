#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"

#include <algorithm>
#include <chrono>

namespace kartova {
namespace {

constexpr double kShelfDeepLinkAnimationDuration = 0.3;
// A promotion link that arrives before the shelf has a strip waits for it, but not forever.
constexpr int kShelfDeepLinkPromotionRetries = 100;

void shelfDeepLinkReportLocation(CartEvent::Location location) {
    if (const auto events = KovaEventManager::current()) events->addToCartSubject().sendLocation(location);
}

ShelfProducts shelfDeepLinkProductsOf(ProductManager::Result result) {
    if (auto* ids = std::get_if<std::vector<std::string>>(&result)) return std::move(*ids);
    if (auto* products = std::get_if<db::Results<Product>>(&result)) return std::move(*products);
    return ShelfProducts{};
}

std::string shelfDeepLinkFirstCategory(const Product& product) {
    const auto ids = product.getCategoriesIDs();
    return ids.empty() ? std::string(emptyStringID) : ids.front();
}

}  // namespace

void ShelfViewController::addDeepLinkedProductWhenCentred(const std::string& prdID, double delay,
                                                          std::optional<CartEvent::Location> location) {
    // The shopper's touches wait with the add, and the add goes only to the product asked for:
    // a scroll in between must not put another product in the basket.
    const auto blockTouches = [](ShelfViewController& shelf, bool blocked) {
        if (shelf.isViewLoaded()) shelf.view().setUserInteractionEnabled(!blocked);
        if (const auto strip = shelf.shelfView.lock()) strip->setUserInteractionEnabled(!blocked);
    };
    blockTouches(*this, true);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    Utilities::delay(delay, [weakSelf, prdID, location, blockTouches] {
        const auto self = weakSelf.lock();
        if (!self) return;
        blockTouches(*self, false);
        if (self->getCentralProductID() != prdID) return;
        if (location) shelfDeepLinkReportLocation(*location);
        self->addProduct(std::nullopt);
    });
}

void ShelfViewController::addProduct(const std::string& prdID) {
    if (ShelfViewControllerStates::current() != ShelfViewControllerState::richContentFullViewState) return;
    const auto product = Manager::DBGetProductByID(prdID);
    if (!product) return;
    // Only a loaded screen has a full-size panel to leave.
    if (isViewLoaded()) showOrHideFullSize(true);
    const auto strip = shelfView.lock();
    if (!strip) return;
    const auto& current = dataManager.shelfProvider();
    const auto ids = current ? ShelfViewControllerDataManager::getProductsAsIds(current->products) : std::vector<std::string>{};
    if (std::find(ids.begin(), ids.end(), prdID) != ids.end()) {
        strip->scrollToProduct(*product, false);
        addDeepLinkedProductWhenCentred(prdID, 2 * kShelfDeepLinkAnimationDuration, CartEvent::Location::shelf);
        return;
    }
    const auto content = ContentManager::main().focusedContent;
    if (!content) return;
    auto products = content->getProducts();
    int start = 0;
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (products[i].productId() == prdID) {
            start = static_cast<int>(i);
            break;
        }
    }
    const auto provider = createShelfProvider(ShelfProviderType::RichContent, std::move(products));
    strip->makeTransitionToProductsWithScrollIndex(provider, start, ShelfScrollVector::fromLeftToRight, true, true);
    currentCategoryID = shelfDeepLinkFirstCategory(*product);
    addDeepLinkedProductWhenCentred(prdID, 1.75 * kShelfDeepLinkAnimationDuration, std::nullopt);
}

void ShelfViewController::showProduct(const std::string& prdID, bool animated, bool needBuy) {
    const auto product = Manager::DBGetProductByID(prdID);
    if (!product) return;
    const auto strip = shelfView.lock();
    if (!strip) return;
    ++stripReplaced;
    shelfSearchResults = true;
    const auto like = Manager::fetchProductsLikeProductID(prdID, false);
    int start = 0;
    std::optional<ShelfProducts> list;
    if (like.products) {
        const auto index = ShelfViewControllerDataManager::indexOfProductWithPrdID(prdID, ShelfProducts(*like.products));
        if (index >= 0) {
            start = static_cast<int>(index);
            list = *like.products;
        } else {
            auto ids = ShelfViewControllerDataManager::getProductsAsIds(*like.products);
            ids.push_back(prdID);
            auto sorted = Manager::DBGetSortedProductsByIDs(ids);
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                if (sorted[i].productId() == prdID) start = static_cast<int>(i);
            }
            list = std::move(sorted);
        }
    } else if (auto exact = Manager::fetchProductsWithIDs({prdID}, getDescriptor({ProductSortingTypes::byRank}), false)) {
        list = std::move(*exact);
    }
    clearQueryAndResetFilters();
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(like.category));
    std::shared_ptr<ShelfProvider> provider;
    if (list) {
        provider = createShelfProvider(ShelfProviderType::DeepLink, std::move(*list));
    } else if (!category) {
        auto personal = Manager::DBGetPersonalShelf(false, std::nullopt);
        provider = createShelfProvider(ShelfProviderType::DeepLink,
                                       personal && personal->size() > 0 ? ShelfProducts(*personal) : ShelfProducts{});
    } else {
        provider = createShelfProvider(ShelfProviderType::Category, category->getProducts(true), category->categoryId());
    }
    dataManager.setProducts(provider, true);
    strip->reloadData(true);
    strip->scrollToIndex(start, animated, false, kShelfDeepLinkAnimationDuration);
    strip->scrollToIndex(strip->centerProductIndex, false, false, kShelfDeepLinkAnimationDuration);
    if (!category) return;
    setTitleText(category->categoryName());
    isFirstLaunch = false;
    alreadySet = true;
    minimizeFolderRichContent();
    if (!needBuy) return;
    const auto again = Manager::DBGetProductByID(prdID);
    if (!again || !again->productInventoryAvailable() || !again->productIsActive()) return;
    addDeepLinkedProductWhenCentred(prdID, 1.5, CartEvent::Location::externalDeepLink);
}

void ShelfViewController::showProducts(const std::vector<std::string>& products, bool animated) {
    const auto strip = shelfView.lock();
    if (!strip) return;
    ++stripReplaced;
    auto list = Manager::DBGetSortedProductsByIDs(products);
    isFirstLaunch = true;
    alreadySet = true;
    shelfSearchResults = true;
    clearQueryAndResetFilters();
    dataManager.setProducts(createShelfProvider(ShelfProviderType::DeepLink, std::move(list)), true);
    strip->reloadData(true);
    strip->scrollToIndex(1, animated, false, kShelfDeepLinkAnimationDuration);
    isFirstLaunch = false;
}

void ShelfViewController::showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filteredBy,
                                        bool animated) {
    showPromotionRetrying(link, filteredBy, animated, kShelfDeepLinkPromotionRetries);
}

void ShelfViewController::showPromotionRetrying(const std::string& link,
                                                const std::vector<ProductsFilterType>& filteredBy, bool animated,
                                                int retriesLeft) {
    if (showDelay) {
        showDelay(true);
        showDelay = nullptr;
    }
    const auto strip = shelfView.lock();
    if (!strip) {
        if (retriesLeft <= 0) {
            Utilities::print("showPromotion: the shelf never loaded; the promotion link is dropped");
            return;
        }
        std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
        showDelay = Utilities::delay(0.1, [weakSelf, link, filteredBy, animated, retriesLeft] {
            if (const auto self = weakSelf.lock()) {
                self->showDelay = nullptr;
                self->showPromotionRetrying(link, filteredBy, animated, retriesLeft - 1);
            }
        });
        return;
    }
    clearQueryAndResetFilters();
    const auto promotion = Manager::DBGetPromotionByLink(link);
    if (!promotion) return;
    const auto shown = ++stripReplaced;
    std::vector<ProductsFilterType> filters{ProductsFilterType::promotion(promotion->promotionId())};
    filters.insert(filters.end(), filteredBy.begin(), filteredBy.end());
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    const auto description = promotion->promotionDescription();
    ProductManager::main().newQuery(
        std::nullopt, std::move(filters), {ProductSortingTypes::byRank, ProductSortingTypes::availibility},
        [weakSelf, description, shown](ProductManager::Result result) {
            const auto self = weakSelf.lock();
            if (!self || self->stripReplaced != shown) return;
            self->setTitleText(description);
            self->resetCategoriesDataSource();
            self->dataManager.setProducts(
                self->createShelfProvider(ShelfProviderType::Promotion, shelfDeepLinkProductsOf(std::move(result))), true);
        });
    isFirstLaunch = true;
    alreadySet = true;
    shelfSearchResults = true;
    resetCategoriesDataSource();
    strip->reloadData(true);
    strip->scrollToIndex(1, true, false, kShelfDeepLinkAnimationDuration);
    isFirstLaunch = false;
    minimizeFolderRichContent();
}

void ShelfViewController::showCategory(const std::string& categoryId, const std::optional<std::string>& productId,
                                       const std::vector<ProductsFilterType>& filteredBy, bool /*animated*/) {
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId));
    if (!category) return;
    const auto shown = ++stripReplaced;
    clearQueryAndResetFilters();
    currentCategoryID = categoryId;
    alreadySet = true;
    shelfSearchResults = true;
    isFirstLaunch = false;
    const bool wasRTL = Utilities::isRTL();
    std::vector<ProductsFilterType> filters{ProductsFilterType{}};
    filters.insert(filters.end(), filteredBy.begin(), filteredBy.end());
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    const auto name = category->categoryName();
    ProductManager::main().newQuery(
        category->categoryId(), std::move(filters), {ProductSortingTypes::byRank},
        [weakSelf, categoryId, productId, wasRTL, name, shown](ProductManager::Result result) {
            const auto self = weakSelf.lock();
            // A later deep link or a return to the root shelf replaced the strip: this would undo it.
            if (!self || self->stripReplaced != shown) return;
            const auto started = std::chrono::steady_clock::now();
            auto products = shelfDeepLinkProductsOf(std::move(result));
            const auto start = productId ? ShelfViewControllerDataManager::getProductIndex(products, productId) : 1;
            const auto strip = self->shelfView.lock();
            if (ShelfViewControllerDataManager::checkItemsCount(products) == 0) {
                self->shelfNotFoundProducts(true);
            } else {
                const auto provider = self->createShelfProvider(ShelfProviderType::DeepLink, std::move(products), categoryId);
                if (strip) {
                    strip->makeTransitionToProductsWithScrollIndex(
                        provider, static_cast<int>(start),
                        wasRTL ? ShelfScrollVector::fromLeftToRight : ShelfScrollVector::fromRightToLeft, true, true);
                }
                if (self->isProductNotFound) self->shelfNotFoundProducts(false);
                self->reportShelfChangeEvent(self->currentCategoryID, ShelfChangeEvent::Context::category,
                                             ShelfChangeEvent::Action::categorySelect);
            }
            self->showCatName();
            if (strip) strip->setUserInteractionEnabled(true);
            if (const auto events = KovaEventManager::current()) {
                // A deep-linked category is not a drill-down of the shopper's: it is reported as a
                // return unless the layout direction flipped meanwhile.
                if (Utilities::isRTL() == wasRTL) {
                    events->catmenuBack(Json{{"back_type", "scroll"}});
                } else {
                    events->catmenuDrilldown(Json{{"category_id", self->currentCategoryID}, {"category_name", name}});
                }
            }
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            Utilities::print("time to fetch set prdocuts: ", spent.count());
            self->resetCategoriesDataSource();
        });
}

void ShelfViewController::showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filteredBy,
                                            bool animated) {
    ++stripReplaced;
    resetCategoriesDataSource();
    detectWord(text, false, false, filteredBy, animated, false, true, nullptr);
}

}  // namespace kartova
