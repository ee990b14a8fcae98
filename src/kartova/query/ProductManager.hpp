#pragma once

#include "kartova/config/FilterType.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/query/ProductsFilterType.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "dispatch/Sync.hpp"
#include "objectdb/Database.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace kartova {

/// Posted on the main queue with the number of results ("count").
inline constexpr const char* ProductManagerNewResult = "ProductManagerNewResult";
/// Posted on the main queue after a non-empty result reached its result block.
inline constexpr const char* ProductManagerDidUpdateQuery = "ProductManagerDidUpdateQuery";
/// Asks the shelf to redraw its sort button; posted by every new query.
inline constexpr const char* UpdateSortingButtonNotification = "updateSortingButton";

/// The state of one product query (filters, sort orders, category) and the thread its work
/// runs on: each piece of work gets a new thread, and starting one cancels the one before.
///
/// The query state is the main thread's: a run works on a copy taken on the main thread when it
/// is requested. What the query thread writes back (the filter tree, the shelf's product ids,
/// the last search result) is guarded, and a cancelled run delivers nothing.
class ProductManager : public std::enable_shared_from_this<ProductManager> {
public:
    /// Nothing, product ids in order, or a live result set of the main thread.
    using Result = std::variant<std::monostate, std::vector<std::string>, db::Results<Product>>;
    using ResultBlock = std::function<void(Result)>;
    using FiltersBlock = std::function<void(std::vector<FilterNode>)>;
    using Clock = std::chrono::steady_clock;

    /// A copy of the query state, taken when work is requested.
    struct Request {
        std::vector<ProductsFilterType> queries;
        std::vector<ProductSortingTypes> sorting;
        std::string categoryId;
        bool needFetchFilters = false;
    };

    /// Managers are shared: a running query keeps its manager alive.
    static std::shared_ptr<ProductManager> create();
    /// The shared manager of the shelf.
    static ProductManager& main();

    // --- Query state (main thread) ---------------------------------------------------------
    std::vector<ProductsFilterType> currentQueries;
    std::vector<ProductSortingTypes> currentSorting;
    std::string categoryId;
    SortButtonState currentSortState = SortButtonState::none;
    bool needFetchFilters = false;

    // --- State written by the query thread (guarded) --------------------------------------
    std::shared_ptr<dispatch::Thread> queryThread() const;
    std::vector<FilterNode> currentFilter() const;
    void setCurrentFilter(std::vector<FilterNode> filter);
    std::vector<std::string> lastProductsIds() const;
    void setLastProductsIds(std::vector<std::string> ids);
    std::optional<db::ThreadSafeReference<db::Results<Product>>> currentProducts() const;

    // --- Threads and connections ----------------------------------------------------------
    /// Cancels the running work and runs `block` on a new thread "ProductQueriesThread".
    void startQueryInThread(std::function<void()> block);
    void cancleCurrentQuery();
    /// The catalogue on the calling thread, or none (logged).
    static std::shared_ptr<db::Database> makeRealmConnection();

    // --- Queries --------------------------------------------------------------------------
    void newQuery(std::optional<std::string> inCategory, std::vector<ProductsFilterType> withTypes,
                  std::vector<ProductSortingTypes> withSorting, ResultBlock resultBlock);
    void addQuery(const std::vector<ProductsFilterType>& withTypes, const std::vector<ProductSortingTypes>& withSorting,
                  ResultBlock resultBlock);
    void addQueryType(const ProductsFilterType& query);
    void removeQueryType(const ProductsFilterType& query);
    /// Runs the current query on the query thread; the result block gets the result on the main
    /// queue. Without a result block nothing runs.
    void getResult(CategoryViewProtocol::Node category, ResultBlock resultBlock);
    void sendResultNotification(std::int64_t count);

    /// The current query over the catalogue on the calling thread, filtered and sorted, or none.
    std::optional<db::Results<Product>> applyProductsFilters(const CategoryViewProtocol::Node& categoryProtocol,
                                                             const std::optional<Categories>& category);
    bool shouldFilterOnlyShelf(const CategoryViewProtocol::Node& categoryProtocol,
                               const std::optional<Categories>& category) const;
    /// The current query over the whole catalogue, never narrowed to the shelf on screen: the
    /// query that defines a shelf, which later filters then narrow.
    std::optional<db::Results<Product>> applyProductsFiltersOverCatalogue();
    /// Hears a search's ids as soon as they are known, before the whole match set is read.
    using SearchIdsBlock = std::function<void(const std::optional<std::vector<std::string>>& ids)>;
    /// The ids of the current search query by match score, available products first (with the
    /// first two places swapped); none when nothing matched; empty without a catalogue. The whole
    /// match set (currentProducts, the filter tree) is read after `first` heard the ids.
    std::optional<std::vector<std::string>> applyProductsFiltersForSearch(const SearchIdsBlock& first = {});

    // --- Filter tree ----------------------------------------------------------------------
    /// Builds the filter tree of the current query's products on the query thread and hands it
    /// to `result` on the main queue (an empty list when the query gives no products).
    void getAvailableFilters(FiltersBlock result);
    /// The sorted top-level filter groups of the products; brings the current tree up to date.
    std::vector<FilterNode> fetchFilters(const db::Results<Product>& products);
    /// The same for a given filter configuration instead of the platform's.
    std::vector<FilterNode> fetchFilters(const db::Results<Product>& products,
                                         const std::map<FilterType, std::map<std::int64_t, FilterAttributeType>>& configuration);
    /// When the root's "Clear All" entry was used last: resets the current tree and says so.
    bool isClearAll();

    /// The A to Z letter ranges of the names (`grouped`) and every value node (`all`).
    struct Grouped {
        std::vector<FilterNode> grouped;
        std::vector<FilterNode> all;
    };
    static Grouped groupValuesByAZ(const std::vector<std::string>& names, const FilterAttributeType& forType,
                                   std::size_t minimumValue);
    static Grouped getGroupedBrands(const db::Results<Product>& products);
    static std::vector<std::string> getBrands(const db::Results<Product>& products);

    /// The shelf's product ids that shelf-only queries are restricted to (filled from the shelf
    /// on screen when empty).
    std::vector<std::string> shelfProductsForFiltering();
    Request snapshot() const;

    ProductManager();
    ~ProductManager();
    ProductManager(const ProductManager&) = delete;
    ProductManager& operator=(const ProductManager&) = delete;

private:
    struct BuildState;

    void run(const Request& request, const CategoryViewProtocol::Node& node, const ResultBlock& block,
             Clock::time_point requestTime);
    /// Queues `task` on the main queue unless the calling query thread is cancelled; checked
    /// and queued under the lock that cancelling takes, so an older run never lands after a
    /// newer one started.
    bool deliver(std::function<void()> task);
    std::optional<db::Results<Product>> applyProductsFilters(const Request& request,
                                                             const CategoryViewProtocol::Node& categoryProtocol,
                                                             const std::optional<Categories>& category,
                                                             bool mayFilterOnlyShelf = true);
    bool shouldFilterOnlyShelf(const CategoryViewProtocol::Node& categoryProtocol,
                               const std::optional<Categories>& category, const std::string& categoryId) const;
    std::optional<std::vector<std::string>> applyProductsFiltersForSearch(const Request& request,
                                                                           const SearchIdsBlock& first);
    /// The search answered from the catalogue's search file (its ids; none when cancelled), or
    /// nothing when the file cannot answer it.
    std::optional<std::optional<std::vector<std::string>>> searchFromSearchFile(const Request& request,
                                                                                const db::Predicate& predicate,
                                                                                const std::vector<std::string>& words,
                                                                                const SearchIdsBlock& first);
    /// The shelf shelf-only queries start from, on `database`, when it can be filtered as it is;
    /// none when they go by its ids.
    std::optional<db::Results<Product>> shelfResultsForFiltering(db::Database& database);

    // The product pass reads the lists of every product of the set at once: each product is
    // given as its position in the set.
    void parseProductAttributes(std::size_t product, BuildState& build);
    void createPlatformFilters(std::size_t product, BuildState& build, bool isLast);
    void createPlatformFilters(const db::Results<Product>& products, BuildState& build);
    void parseTwoLevelPromotions(std::size_t product, FilterType filterType, BuildState& build, bool isLast);
    void getPrice(FilterType filterType, const FilterAttributeType& priceType, const db::Results<Product>& products,
                  BuildState& build);
    void updateFilter(const FilterNode& filter, const FilterNodeSet& values, const FilterNode& rootFilter);

    mutable std::mutex mutex_;
    std::shared_ptr<dispatch::Thread> queryThread_;
    std::vector<FilterNode> currentFilter_;
    std::vector<std::string> lastProductsIds_;
    // The shelf that shelf-only queries filter, when it was a filter over the whole catalogue
    // (instead of its ids in lastProductsIds_).
    std::optional<db::ThreadSafeReference<db::Results<Product>>> lastProductsBase_;
    std::optional<db::ThreadSafeReference<db::Results<Product>>> currentProducts_;
};

/// True (and logged "Canceled queries") when the calling thread is a cancelled query thread.
bool queryCancelled();

}  // namespace kartova
