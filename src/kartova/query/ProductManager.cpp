#include "kartova/query/ProductManager.hpp"

#include "kartova/query/DebugOutput.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/query/SearchScope.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/BulkLists.hpp"

#include <algorithm>

namespace kartova {

namespace {

// The rows handed to the shelf before every id is read: its first window and the next.
constexpr std::size_t kFirstShownRows = 256;

std::shared_ptr<ProductManager>& mainSlot() {
    static auto* slot = [] {
        auto* made = new std::shared_ptr<ProductManager>();
        foundation::registerSharedInstanceReset("kartova.ProductManager.main", [made] {
            if (*made) (*made)->cancleCurrentQuery();
            made->reset();
        });
        return made;
    }();
    return *slot;
}

std::mutex& mainSlotMutex() {
    static std::mutex mutex;
    return mutex;
}

bool contains(const std::vector<ProductSortingTypes>& sorting, ProductSortingTypes type) {
    return std::find(sorting.begin(), sorting.end(), type) != sorting.end();
}

double secondsSince(ProductManager::Clock::time_point start) {
    return std::chrono::duration<double>(ProductManager::Clock::now() - start).count();
}

}  // namespace

bool queryCancelled() {
    const auto* thread = dispatch::Thread::current();
    if (!thread || !thread->isCancelled()) return false;
    Utilities::print("Canceled queries");
    return true;
}

ProductManager::ProductManager() = default;
ProductManager::~ProductManager() = default;

std::shared_ptr<ProductManager> ProductManager::create() { return std::make_shared<ProductManager>(); }

ProductManager& ProductManager::main() {
    std::lock_guard lock(mainSlotMutex());
    auto& slot = mainSlot();
    if (!slot) slot = create();
    return *slot;
}

std::shared_ptr<dispatch::Thread> ProductManager::queryThread() const {
    std::lock_guard lock(mutex_);
    return queryThread_;
}

std::vector<FilterNode> ProductManager::currentFilter() const {
    std::lock_guard lock(mutex_);
    return currentFilter_;
}

void ProductManager::setCurrentFilter(std::vector<FilterNode> filter) {
    std::lock_guard lock(mutex_);
    currentFilter_ = std::move(filter);
}

std::vector<std::string> ProductManager::lastProductsIds() const {
    std::lock_guard lock(mutex_);
    return lastProductsIds_;
}

void ProductManager::setLastProductsIds(std::vector<std::string> ids) {
    std::lock_guard lock(mutex_);
    lastProductsIds_ = std::move(ids);
    lastProductsBase_.reset();
}

std::optional<db::ThreadSafeReference<db::Results<Product>>> ProductManager::currentProducts() const {
    std::lock_guard lock(mutex_);
    return currentProducts_;
}

std::vector<std::string> ProductManager::shelfProductsForFiltering() {
    {
        std::lock_guard lock(mutex_);
        if (!lastProductsIds_.empty()) return lastProductsIds_;
    }
    const auto& shelf = queryServices().cachedSortedProductsIds;
    auto ids = shelf ? shelf() : std::vector<std::string>();
    std::lock_guard lock(mutex_);
    if (lastProductsIds_.empty()) lastProductsIds_ = std::move(ids);
    return lastProductsIds_;
}

std::optional<db::Results<Product>> ProductManager::shelfResultsForFiltering(db::Database& database) {
    using Reference = db::ThreadSafeReference<db::Results<Product>>;
    std::unique_lock lock(mutex_);
    if (!lastProductsIds_.empty()) return std::nullopt;
    if (lastProductsBase_) {
        const Reference base = *lastProductsBase_;
        lock.unlock();
        return base.resolve(database);
    }
    lock.unlock();
    const auto& onScreen = queryServices().shelfResultsOnScreen;
    const std::optional<Reference> fresh = onScreen ? onScreen() : std::nullopt;
    if (!fresh) return std::nullopt;
    lock.lock();
    if (!lastProductsIds_.empty()) return std::nullopt;
    // Another thread may have kept one meanwhile: every filter starts from the same set.
    if (!lastProductsBase_) lastProductsBase_ = *fresh;
    const Reference base = *lastProductsBase_;
    lock.unlock();
    return base.resolve(database);
}

ProductManager::Request ProductManager::snapshot() const {
    return {currentQueries, currentSorting, categoryId, needFetchFilters};
}

// --- Threads -------------------------------------------------------------------------------

void ProductManager::startQueryInThread(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    if (queryThread_) queryThread_->cancel();
    // The thread keeps itself alive while it runs, so replacing it never waits for the old
    // work; the body hands its captures over when it starts, so nothing outlives the work.
    struct Start {
        std::shared_ptr<dispatch::Thread> thread;
        std::function<void()> block;
    };
    auto holder = std::make_shared<Start>();
    holder->block = std::move(block);
    auto thread = std::make_shared<dispatch::Thread>("ProductQueriesThread", [holder](dispatch::Thread& current) {
        auto keepAlive = std::move(holder->thread);
        auto work = std::move(holder->block);
        if (current.isCancelled()) {
            Utilities::print("Canceled queries");
            return;
        }
        work();
    });
    holder->thread = thread;
    queryThread_ = thread;
    thread->start();
}

void ProductManager::cancleCurrentQuery() {
    std::lock_guard lock(mutex_);
    if (queryThread_) queryThread_->cancel();
}

bool ProductManager::deliver(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    const auto* thread = dispatch::Thread::current();
    if (thread && thread->isCancelled()) return false;
    dispatch::DispatchQueue::main().async(std::move(task));
    return true;
}

std::shared_ptr<db::Database> ProductManager::makeRealmConnection() {
    std::string error;
    auto database = db::Database::open(&error);
    if (!database) Utilities::printError(error, Json::object(), "makeRealmConnection in ProductManager");
    return database;
}

// --- Queries -------------------------------------------------------------------------------

void ProductManager::newQuery(std::optional<std::string> inCategory, std::vector<ProductsFilterType> withTypes,
                              std::vector<ProductSortingTypes> withSorting, ResultBlock resultBlock) {
    if (withSorting.empty()) {
        currentSortState = SortButtonState::none;
    } else if (withSorting.front() == ProductSortingTypes::priceLow) {
        currentSortState = SortButtonState::fromMin;
    } else if (withSorting.front() == ProductSortingTypes::priceBig) {
        currentSortState = SortButtonState::fromMax;
    } else if (withSorting.front() != ProductSortingTypes::searchSorting) {
        currentSortState = SortButtonState::none;
    }
    currentSorting = std::move(withSorting);
    currentQueries = std::move(withTypes);
    categoryId = inCategory.value_or("");
    setCurrentFilter({});
    // A new shelf: shelf-only filtering starts again from the shelf then on screen.
    if (this == &main()) setLastProductsIds({});
    foundation::NotificationCenter::defaultCenter().post(UpdateSortingButtonNotification);
    getResult(nullptr, std::move(resultBlock));
}

void ProductManager::addQuery(const std::vector<ProductsFilterType>& withTypes,
                              const std::vector<ProductSortingTypes>& withSorting, ResultBlock resultBlock) {
    for (const auto& type : withTypes) addQueryType(type);
    for (const auto sorting : withSorting) currentSorting = {sorting};
    getResult(nullptr, std::move(resultBlock));
}

void ProductManager::addQueryType(const ProductsFilterType& query) {
    using Kind = ProductsFilterType::Kind;
    if (query.kind == Kind::rating || query.kind == Kind::search || query.kind == Kind::price) removeQueryType(query);
    const auto present = std::find(currentQueries.begin(), currentQueries.end(), query);
    if (present != currentQueries.end()) currentQueries.erase(present);
    currentQueries.push_back(query);
}

void ProductManager::removeQueryType(const ProductsFilterType& query) {
    const auto present = std::find(currentQueries.begin(), currentQueries.end(), query);
    if (present != currentQueries.end()) currentQueries.erase(present);
}

void ProductManager::getResult(CategoryViewProtocol::Node category, ResultBlock resultBlock) {
    if (!resultBlock) return;
    const auto requestTime = Clock::now();
    auto self = shared_from_this();
    startQueryInThread([self, request = snapshot(), category = std::move(category), block = std::move(resultBlock),
                        requestTime] { self->run(request, category, block, requestTime); });
}

void ProductManager::run(const Request& request, const CategoryViewProtocol::Node& node, const ResultBlock& block,
                         Clock::time_point requestTime) {
    auto self = shared_from_this();
    if (std::find(request.sorting.begin(), request.sorting.end(), ProductSortingTypes::searchSorting) !=
        request.sorting.end()) {
        // The shelf gets the ids as soon as they are known; the match set follows on this thread.
        applyProductsFiltersForSearch(request, [&](const std::optional<std::vector<std::string>>& ids) {
            deliver([block, ids, requestTime]() mutable {
                if (ids) {
                    block(std::move(*ids));
                } else {
                    block(std::monostate());
                }
                debugPrint("Time to fetch result: ", secondsSince(requestTime));
            });
        });
        return;
    }

    const auto result = applyProductsFilters(request, node, std::nullopt);
    if (!result) {
        deliver([block] { block(std::monostate()); });
        return;
    }
    if (queryCancelled()) return;
    // The count and the first rows are read here, off the main thread, and the shelf shows them
    // at once; every id follows, read here too, so the main thread never walks the whole set (a
    // filter over the smart shelf matches tens of thousands of products, its first rows are an
    // index's first entries).
    if (result->isEmpty()) {
        deliver([self, block] {
            debugPrint("EmptyResults");
            self->sendResultNotification(0);
            block(std::monostate());
        });
        return;
    }
    db::firstRowIds(result->core(), kFirstShownRows);

    // The result set itself: the shelf counts it and reads the records of the tiles it shows.
    db::ThreadSafeReference<db::Results<Product>> reference(*result);
    if (dispatch::Thread::current() && dispatch::Thread::current()->isCancelled()) return;
    // What the shelf was given, kept on the main thread until the ids come.
    auto shown = std::make_shared<std::optional<db::Results<Product>>>();
    const bool delivered = deliver([self, block, reference, requestTime, shown] {
        const auto database = makeRealmConnection();
        const auto resolved = database ? reference.resolve(*database) : std::nullopt;
        if (!resolved) {
            block(std::monostate());
            return;
        }
        *shown = *resolved;
        debugPrint("Time to fetch result: ", secondsSince(requestTime));
        block(*resolved);
        self->sendResultNotification(static_cast<std::int64_t>(resolved->count()));
        foundation::NotificationCenter::defaultCenter().post(ProductManagerDidUpdateQuery);
    });
    if (!delivered) return;
    // What follows is waited for by no one while the shelf takes its first rows: on a shared
    // core the main thread goes first.
    if (dispatch::Thread::current()) dispatch::Thread::runBehindOthers();
    result->core().loadAll();
    std::optional<db::ThreadSafeReference<db::Results<Product>>> every;
    if (!queryCancelled()) every.emplace(*result);
    // Always queued: the kept set is let go on the main thread, whose connection it reads.
    dispatch::DispatchQueue::main().async([shown, every = std::move(every)] {
        if (*shown && every) {
            const auto database = makeRealmConnection();
            if (const auto all = database ? every->resolve(*database) : std::nullopt) {
                db::adoptRowIds(shown->value().core(), all->core());
            }
        }
        shown->reset();
    });
    if (request.needFetchFilters) fetchFilters(*result);
}

void ProductManager::sendResultNotification(std::int64_t count) {
    foundation::NotificationCenter::defaultCenter().post(ProductManagerNewResult, nullptr, Json{{"count", count}});
}

// --- Evaluation ----------------------------------------------------------------------------

std::optional<db::Results<Product>> ProductManager::applyProductsFilters(const CategoryViewProtocol::Node& node,
                                                                         const std::optional<Categories>& category) {
    return applyProductsFilters(snapshot(), node, category);
}

std::optional<db::Results<Product>> ProductManager::applyProductsFiltersOverCatalogue() {
    return applyProductsFilters(snapshot(), nullptr, std::nullopt, false);
}

bool ProductManager::shouldFilterOnlyShelf(const CategoryViewProtocol::Node& node,
                                           const std::optional<Categories>& category) const {
    return shouldFilterOnlyShelf(node, category, categoryId);
}

bool ProductManager::shouldFilterOnlyShelf(const CategoryViewProtocol::Node& node,
                                           const std::optional<Categories>& category,
                                           const std::string& queryCategoryId) const {
    const auto& before = queryServices().shelfProviderBeforeFilters;
    const auto provider = before ? before() : std::nullopt;
    if (!provider) return false;
    if (category) return false;
    if (node) return node->isFilter();
    if (*provider == ShelfProviderType::Category || *provider == ShelfProviderType::SmartShelf) {
        return queryCategoryId.empty();
    }
    return true;
}

std::optional<db::Results<Product>> ProductManager::applyProductsFilters(const Request& request,
                                                                         const CategoryViewProtocol::Node& node,
                                                                         const std::optional<Categories>& category,
                                                                         bool mayFilterOnlyShelf) {
    if (queryCancelled()) return std::nullopt;
    const auto start = Clock::now();
    const bool filterOnlyShelf = mayFilterOnlyShelf && shouldFilterOnlyShelf(node, category, request.categoryId);
    const auto database = makeRealmConnection();

    std::vector<db::SortDescriptor> descriptors;
    for (const auto sorting : request.sorting) {
        const auto more = getDescriptor({sorting});
        descriptors.insert(descriptors.end(), more.begin(), more.end());
    }

    const bool hasSearch = std::any_of(request.queries.begin(), request.queries.end(), [](const ProductsFilterType& f) {
        return f.kind == ProductsFilterType::Kind::search;
    });
    const auto shelf = hasSearch || category || !database || request.categoryId.empty()
                           ? std::nullopt
                           : database->object<Categories>(db::Value(request.categoryId));
    // Over the whole catalogue, a shelf-only query filters the shelf itself when it is a filter
    // of the catalogue: the same products in the same order as its ids would select, without
    // reading them (a smart shelf holds every available product).
    std::optional<db::Results<Product>> base;
    if (filterOnlyShelf && database && !category && !shelf) base = shelfResultsForFiltering(*database);
    const auto predicate = ProductsFilterType::buildProductPredicate(request.queries, filterOnlyShelf && !base);
    std::optional<db::Results<Product>> result;
    if (category) {
        if (!hasSearch) result = category->categoryProducts().filter(predicate).sorted(descriptors);
    } else if (shelf) {
        result = shelf->categoryProducts().filter(predicate).sorted(descriptors);
    }
    if (hasSearch || !category) {
        if (base) {
            result = base->filter(predicate).sorted(descriptors);
        } else if (database && !shelf) {
            result = database->objects<Product>().filter(predicate).sorted(descriptors);
        }
    }

    if (queryCancelled()) return std::nullopt;
    if (!result) {
        Utilities::print("empty result");
        return std::nullopt;
    }
    if (contains(request.sorting, ProductSortingTypes::searchSorting) || hasSearch) {
        result = result->sorted({{"productRank", false}});
    }
    Utilities::print("Done resolve query in: ", secondsSince(start));
    if (queryCancelled()) return std::nullopt;
    return result;
}

}  // namespace kartova
