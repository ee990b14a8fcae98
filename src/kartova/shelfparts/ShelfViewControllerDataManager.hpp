#pragma once

#include "kartova/shelfparts/ShelfProductList.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"

#include "objectdb/Database.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// Pushes a content on the shelf's back stack (defined with the back stack).
void addProviderToShelfBackStack(const std::shared_ptr<ShelfProvider>& provider);

/// The content now on the shelf: its provider, the form of its collection and its products in
/// carousel order; it answers the index and id questions of the carousel, the basket gestures
/// and the panels. `shared()` is the shelf screen's; other owners may make their own. Main
/// thread.
class ShelfViewControllerDataManager {
public:
    ShelfViewControllerDataManager() = default;
    static ShelfViewControllerDataManager& shared();
    /// A fresh shared instance (tests).
    static void resetShared();

    /// The products of the content in carousel order; none for an empty content. A result set
    /// stays one: the carousel reads the tiles it shows, not every product of the shelf.
    std::optional<ShelfProductList> products;
    const ShelfDataType& currentDataType() const { return currentDataType_; }
    const std::shared_ptr<ShelfProvider>& shelfProvider() const { return shelfProvider_; }
    /// The ids of the content, in carousel order (a result set's are read when first asked for).
    const std::vector<std::string>& cachedSortedProductsIds() const;
    /// The same ids for another thread: taken here, on the main thread, called there. A result
    /// set whose ids are not read yet is read by the caller on its own connection, so the main
    /// thread reads none of them.
    std::function<std::vector<std::string>()> productIdsReader() const;
    /// The content for another thread to resolve, when it is a result set with products that
    /// filters the whole catalogue (`isFilteredType`); none otherwise.
    std::optional<db::ThreadSafeReference<db::Results<Product>>> catalogueFilterReference() const;
    std::int64_t itemsCount() const;

    /// Makes the provider the content (pushing it on the back stack first when asked, while the
    /// outgoing content is still current). True when the data changed: another form, or
    /// other contents.
    bool setProducts(const std::shared_ptr<ShelfProvider>& shelfProvider, bool addToBackStack);

    /// Takes in the catalogue commits made since a result set was read (the shelf's refresh after
    /// an update): the set is counted again and its ids read again when next asked for. True when
    /// there were such commits.
    bool followCatalogueCommits();

    /// The product at a carousel index; an empty, unstored product outside the list.
    Product getProduct(std::int64_t atIndex) const;
    /// "-999" outside the list.
    std::string getProductID(std::int64_t atIndex) const;
    /// -1 when absent. A result set whose ids are not read yet answers a product among the rows
    /// the strip has read, or one outside the set, without them; any other product of the set
    /// reads them here, on the main thread (see `indexOfProductWhenKnown`).
    std::int64_t indexOfProductWithPrdID(std::string_view prdID) const;
    /// The same index for a tap that may wait: answered at once when it is known without the
    /// set's ids, else on the main thread once they have been read elsewhere (on the content then
    /// on the shelf, when another came meanwhile).
    void indexOfProductWhenKnown(std::string_view prdID, std::function<void(std::int64_t)> answer);
    /// True once a result set's ids are at hand.
    bool productIdsRead() const { return !idsPending_; }
    /// Starts reading a result set's ids off the main thread, unless they are at hand or on their
    /// way: the shelf asks on the shopper's first drag, before a tap needs them. A shelf that is
    /// never dragged, and asked for no index deep in the set, reads none.
    void readProductIdsSoon();
    /// Runs `then` on the main thread once the ids of the content on the shelf are at hand (at
    /// once when they are), reading a set's off the main thread meanwhile.
    void whenProductIdsRead(std::function<void()> then);
    /// The reads of a set's whole ids this manager has started off the main thread.
    std::size_t productIdReadsStarted() const { return idsReadsStarted_; }
    bool productsContaince(std::string_view prdID) const;

    // --- Any collection --------------------------------------------------------------------
    static std::vector<std::string> getProductsAsIds(const ShelfProducts& products);
    /// Result sets of products, arrays of products or ids; 0 for anything else.
    static std::int64_t checkItemsCount(const ShelfProducts& products);
    /// Indexes on the collection as the shelf shows it; -1 when absent.
    static std::int64_t indexOfProduct(const Product& product, const ShelfProducts& inData);
    static std::int64_t indexOfProductWithPrdID(std::string_view prdID, const ShelfProducts& inData);
    /// Where to centre the collection on the id: 1 when there is no id or it is not found.
    static std::int64_t getProductIndex(const ShelfProducts& in, const std::optional<std::string>& forId);

private:
    /// Reads a result set's ids on a background queue and keeps them if the content is still
    /// the same when they arrive.
    void readProductIdsInBackground();
    /// The index when it is told without the set's ids; none when they are needed.
    std::optional<std::int64_t> indexWithoutReadingIds(std::string_view prdID) const;
    void answerWaitersSoon();

    mutable std::vector<std::string> cachedSortedProductsIds_;
    // Moves with every new content or followed commit: late ids of an older one are dropped.
    std::uint64_t idsGeneration_ = 0;
    // The generation whose ids are on their way, so a second ask starts no second read.
    std::optional<std::uint64_t> idsReadFor_;
    std::size_t idsReadsStarted_ = 0;
    // What waits for the ids of the content now on the shelf.
    std::vector<std::function<void()>> idsWaiters_;
    // Each instance's own: a copy or an assignment leaves the ids on their way to the old one.
    struct Liveness {
        std::shared_ptr<bool> token = std::make_shared<bool>(true);
        Liveness() = default;
        Liveness(const Liveness&) {}
        Liveness& operator=(const Liveness&) {
            token = std::make_shared<bool>(true);
            return *this;
        }
    };
    Liveness alive_;
    mutable bool idsPending_ = false;
    ShelfDataType currentDataType_;
    std::int64_t previousItemsCount_ = 0;
    std::shared_ptr<ShelfProvider> shelfProvider_;
};

}  // namespace kartova
