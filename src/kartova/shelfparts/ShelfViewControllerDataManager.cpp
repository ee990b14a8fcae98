#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace kartova {

namespace {

std::unique_ptr<ShelfViewControllerDataManager>& shelfDataManagerInstance() {
    static std::unique_ptr<ShelfViewControllerDataManager> instance;
    return instance;
}

template <class List>
std::int64_t shelfDataManagerIndexById(const List& products, std::string_view prdID) {
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (products[i].productId() == prdID) return static_cast<std::int64_t>(i);
    }
    return -1;
}

// An index on the ids of an id list as its products answer it: a pad is a product without an id.
std::int64_t shelfDataManagerIndexInIds(const std::vector<std::string>& ids, std::string_view prdID) {
    const std::string_view wanted = prdID.empty() ? emptyStringID : prdID;
    if (!prdID.empty() && prdID == emptyStringID) return -1;
    const auto found = std::find(ids.begin(), ids.end(), wanted);
    return found == ids.end() ? -1 : static_cast<std::int64_t>(found - ids.begin());
}

}  // namespace

ShelfViewControllerDataManager& ShelfViewControllerDataManager::shared() {
    auto& instance = shelfDataManagerInstance();
    if (!instance) {
        instance = std::make_unique<ShelfViewControllerDataManager>();
        // A fresh start (a test's, a drawing's) begins without the last shelf's content: a
        // screen shown after it would otherwise read that shelf's provider as its own.
        foundation::registerSharedInstanceReset("kartova.ShelfViewControllerDataManager", [] { resetShared(); });
    }
    return *instance;
}

// Emptied in place: screens hold the shared manager by reference.
void ShelfViewControllerDataManager::resetShared() {
    shared() = ShelfViewControllerDataManager();
}

void ShelfViewControllerDataManager::readProductIdsSoon() { readProductIdsInBackground(); }

void ShelfViewControllerDataManager::whenProductIdsRead(std::function<void()> then) {
    if (!idsPending_) {
        then();
        return;
    }
    idsWaiters_.push_back(std::move(then));
    readProductIdsInBackground();
}

// A turn of its own: the caller setting a content is not re-entered.
void ShelfViewControllerDataManager::answerWaitersSoon() {
    std::weak_ptr<bool> alive = alive_.token;
    dispatch::DispatchQueue::main().async([this, alive] {
        // A content set meanwhile whose ids are to come answers them when they arrive.
        if (alive.expired() || idsPending_) return;
        for (auto& waiter : std::exchange(idsWaiters_, {})) waiter();
    });
}

void ShelfViewControllerDataManager::readProductIdsInBackground() {
    if (!idsPending_ || !products || !products->results()) return;
    if (idsReadFor_ == idsGeneration_) return;  // already on their way
    auto read = productIdsReader();
    std::weak_ptr<bool> alive = alive_.token;
    const auto generation = idsGeneration_;
    idsReadFor_ = generation;
    ++idsReadsStarted_;
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([this, alive, generation, read = std::move(read)] {
        auto ids = read();
        dispatch::DispatchQueue::main().async([this, alive, generation, ids = std::move(ids)]() mutable {
            // A reset instance or a newer content drops them.
            if (alive.expired()) return;
            if (idsReadFor_ == generation) idsReadFor_.reset();
            if (generation != idsGeneration_) return;
            // Read on the main thread meanwhile, they are kept as read there.
            if (idsPending_) {
                cachedSortedProductsIds_ = std::move(ids);
                idsPending_ = false;
            }
            // A waiter may set another content: the list is taken first.
            for (auto& waiter : std::exchange(idsWaiters_, {})) waiter();
        });
    });
}

std::int64_t ShelfViewControllerDataManager::itemsCount() const {
    return products ? static_cast<std::int64_t>(products->size()) : 0;
}

bool ShelfViewControllerDataManager::setProducts(const std::shared_ptr<ShelfProvider>& shelfProvider,
                                                 bool addToBackStack) {
    const auto start = std::chrono::steady_clock::now();
    // The back stack sees the outgoing content as current, so it can keep its centre index.
    if (addToBackStack) addProviderToShelfBackStack(shelfProvider);
    auto type = ShelfDataType::detectType(shelfProvider ? shelfProvider->products : ShelfProducts{});
    idsPending_ = false;
    ++idsGeneration_;
    if (type.kind() == ShelfDataType::Kind::realmResults) {
        // Counted by the database and read where the carousel looks; the ids wait until asked for.
        products = ShelfProductList(std::get<db::Results<Product>>(type.payload()));
        cachedSortedProductsIds_.clear();
        idsPending_ = true;
    } else if (type.kind() == ShelfDataType::Kind::stringArray) {
        // The ids of stored products (and the pads), in carousel order, so an index means the
        // same product in both lists; their records are read where the carousel looks.
        auto shown = type.shownIds(shelfProvider ? shelfProvider->idsReadAt : std::nullopt);
        if (shown) {
            cachedSortedProductsIds_ = *shown;
            products = ShelfProductList(ShelfIdPages(std::move(*shown)));
        } else {
            cachedSortedProductsIds_ = type.productIds();
            products.reset();
        }
    } else if (auto array = type.productsArray()) {
        products = ShelfProductList(std::move(*array));
    } else {
        products.reset();
    }
    if (!idsPending_ && type.kind() != ShelfDataType::Kind::stringArray) cachedSortedProductsIds_ = type.productIds();
    const bool same = type == currentDataType_;
    currentDataType_ = std::move(type);
    shelfProvider_ = shelfProvider;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    Utilities::print("Time to set products: " + std::to_string(elapsed.count()));
    if (!same) previousItemsCount_ = 0;
    // What waited for the outgoing content's ids is answered on this one.
    if (!idsWaiters_.empty()) {
        if (idsPending_) {
            readProductIdsInBackground();
        } else {
            answerWaitersSoon();
        }
    }
    return !same;
}

const std::vector<std::string>& ShelfViewControllerDataManager::cachedSortedProductsIds() const {
    if (idsPending_) {
        cachedSortedProductsIds_ = currentDataType_.productIds();
        idsPending_ = false;
    }
    return cachedSortedProductsIds_;
}

std::function<std::vector<std::string>()> ShelfViewControllerDataManager::productIdsReader() const {
    if (idsPending_ && products && products->results()) {
        db::ThreadSafeReference<db::Results<Product>> reference(*products->results());
        return [reference] {
            const auto resolved = reference.resolve();
            return resolved ? ShelfDataType::detectType(*resolved).productIds() : std::vector<std::string>{};
        };
    }
    return [ids = cachedSortedProductsIds()] { return ids; };
}

std::optional<db::ThreadSafeReference<db::Results<Product>>> ShelfViewControllerDataManager::catalogueFilterReference()
    const {
    const auto* results = products ? products->results() : nullptr;
    if (!results || !results->core().isFilteredType() || products->empty()) return std::nullopt;
    return db::ThreadSafeReference<db::Results<Product>>(*results);
}

bool ShelfViewControllerDataManager::followCatalogueCommits() {
    if (!products || !products->followCommits()) return false;
    if (products->results()) {
        cachedSortedProductsIds_.clear();
        idsPending_ = true;
        ++idsGeneration_;
        // Read again only for what waits: the rows changed under the read on its way.
        if (!idsWaiters_.empty()) readProductIdsInBackground();
    }
    return true;
}

Product ShelfViewControllerDataManager::getProduct(std::int64_t atIndex) const {
    if (!products || atIndex < 0 || atIndex >= static_cast<std::int64_t>(products->size())) return Product();
    return (*products)[static_cast<std::size_t>(atIndex)];
}

std::string ShelfViewControllerDataManager::getProductID(std::int64_t atIndex) const {
    if (!products || atIndex < 0 || atIndex >= static_cast<std::int64_t>(products->size())) {
        return std::string(emptyStringID);
    }
    return (*products)[static_cast<std::size_t>(atIndex)].productId();
}

std::optional<std::int64_t> ShelfViewControllerDataManager::indexWithoutReadingIds(std::string_view prdID) const {
    if (!products) return -1;
    if (products->results()) {
        if (!idsPending_) {
            const auto found = std::find(cachedSortedProductsIds_.begin(), cachedSortedProductsIds_.end(), prdID);
            return found == cachedSortedProductsIds_.end() ? -1 : static_cast<std::int64_t>(found - cachedSortedProductsIds_.begin());
        }
        // A tile on screen is among the rows the strip has read.
        const auto product = Manager::DBGetProductByID(prdID);
        if (!product) return -1;
        if (const auto at = products->indexAmongReadRows(*product)) return static_cast<std::int64_t>(*at);
        // A product outside the set is told by its own row, without the set's ids.
        if (products->results()->filter("productId == %@", std::string(prdID)).isEmpty()) return -1;
        return std::nullopt;
    }
    if (currentDataType_.kind() == ShelfDataType::Kind::stringArray) {
        return shelfDataManagerIndexInIds(cachedSortedProductsIds_, prdID);
    }
    return shelfDataManagerIndexById(*products, prdID);
}

std::int64_t ShelfViewControllerDataManager::indexOfProductWithPrdID(std::string_view prdID) const {
    if (const auto known = indexWithoutReadingIds(prdID)) return *known;
    // The ids alone, not every record of the shelf.
    const auto& ids = cachedSortedProductsIds();
    const auto found = std::find(ids.begin(), ids.end(), prdID);
    return found == ids.end() ? -1 : static_cast<std::int64_t>(found - ids.begin());
}

void ShelfViewControllerDataManager::indexOfProductWhenKnown(std::string_view prdID,
                                                             std::function<void(std::int64_t)> answer) {
    if (const auto known = indexWithoutReadingIds(prdID)) {
        answer(*known);
        return;
    }
    // The waiters are this instance's own: they go with it.
    whenProductIdsRead([this, id = std::string(prdID), answer = std::move(answer)] { answer(indexOfProductWithPrdID(id)); });
}

bool ShelfViewControllerDataManager::productsContaince(std::string_view prdID) const {
    // While a result set's ids are on their way, the product's own row tells, not the set's ids.
    if (idsPending_ && products && products->results()) {
        return !products->results()->filter("productId == %@", std::string(prdID)).isEmpty();
    }
    return indexOfProductWithPrdID(prdID) >= 0;
}

std::vector<std::string> ShelfViewControllerDataManager::getProductsAsIds(const ShelfProducts& products) {
    return ShelfDataType::detectType(products).productIds();
}

std::int64_t ShelfViewControllerDataManager::checkItemsCount(const ShelfProducts& products) {
    switch (products.index()) {
        case 1: return static_cast<std::int64_t>(std::get<db::Results<Product>>(products).count());
        case 2: return static_cast<std::int64_t>(std::get<std::vector<Product>>(products).size());
        case 3: return static_cast<std::int64_t>(std::get<std::vector<std::string>>(products).size());
        default: return 0;
    }
}

std::int64_t ShelfViewControllerDataManager::indexOfProduct(const Product& product, const ShelfProducts& inData) {
    switch (inData.index()) {
        case 1: {
            auto index = std::get<db::Results<Product>>(inData).indexOf(product);
            return index ? static_cast<std::int64_t>(*index) : -1;
        }
        case 2: {
            const auto& array = std::get<std::vector<Product>>(inData);
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (array[i].isSameObject(product)) return static_cast<std::int64_t>(i);
            }
            return -1;
        }
        default: return indexOfProductWithPrdID(product.productId(), inData);
    }
}

std::int64_t ShelfViewControllerDataManager::indexOfProductWithPrdID(std::string_view prdID, const ShelfProducts& inData) {
    switch (inData.index()) {
        case 1: {
            std::int64_t index = 0;
            for (const auto& product : std::get<db::Results<Product>>(inData)) {
                if (product.productId() == prdID) return index;
                ++index;
            }
            return -1;
        }
        case 2: return shelfDataManagerIndexById(std::get<std::vector<Product>>(inData), prdID);
        case 3: {
            // The index on the products the shelf will show, not on the raw list.
            const auto shown = ShelfDataType::detectType(inData).shownIds();
            return shown ? shelfDataManagerIndexInIds(*shown, prdID) : -1;
        }
        case 4: {
            std::int64_t index = 0;
            for (const auto& row : std::get<db::Results<Inventory>>(inData)) {
                auto variant = row.inventoryProductVariant();
                auto owner = variant ? variant->product().first() : std::nullopt;
                if (owner && owner->productId() == prdID) return index;
                ++index;
            }
            return -1;
        }
        default: return -1;
    }
}

std::int64_t ShelfViewControllerDataManager::getProductIndex(const ShelfProducts& in, const std::optional<std::string>& forId) {
    if (!forId) return 1;
    if (in.index() == 0 || in.index() == 4) return 1;
    auto index = indexOfProductWithPrdID(*forId, in);
    return index < 0 ? 1 : index;
}

}  // namespace kartova
