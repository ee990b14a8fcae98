#pragma once

#include "kartova/query/ShelfProviderType.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Results.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartova {

class CategoryViewProtocol;
class Inventory;

std::string_view toString(ShelfProviderType type);

/// The collection behind a shelf content, in one of the forms the screens hand over; the
/// monostate stands for "nothing" (and for any collection the shelf cannot show).
using ShelfProducts = std::variant<std::monostate, db::Results<Product>, std::vector<Product>,
                                   std::vector<std::string>, db::Results<Inventory>>;

/// The form of a shelf collection, with its payload.
class ShelfDataType {
public:
    enum class Kind { array, realmResults, stringArray, inventoryResults, empty };

    ShelfDataType() = default;
    static ShelfDataType detectType(const ShelfProducts& products);

    Kind kind() const;
    const ShelfProducts& payload() const { return payload_; }

    /// The products in shelf order. An id list is resolved in its own order: ids of no product
    /// are dropped, but the padding id ("-999") stays as an empty, unstored product, so that an
    /// index computed on the list of resolved products centres the product the caller meant.
    /// None when the catalogue does not open, for an empty array, id list or inventory set, and
    /// for `empty`.
    std::optional<std::vector<Product>> productsArray() const;
    /// For an id list: the ids `productsArray` resolves, in the same order (pads kept), found
    /// with one column of the catalogue instead of a record per id. None as `productsArray` is.
    /// A list read from the catalogue as it still is (`readAt`) holds stored products only: it
    /// is shown as it is, with nothing looked up.
    std::optional<std::vector<std::string>> shownIds(
        const std::optional<Manager::CatalogueStamp>& readAt = std::nullopt) const;
    /// The ids in the collection's order (an id list as given; inventory rows give the ids of
    /// their variants' products, rows without one are skipped).
    std::vector<std::string> productIds() const;

    /// Same form and equal payload: arrays record by record, result sets by identity, id lists
    /// by text. `empty` equals nothing.
    friend bool operator==(const ShelfDataType& lhs, const ShelfDataType& rhs);

private:
    explicit ShelfDataType(ShelfProducts payload) : payload_(std::move(payload)) {}
    ShelfProducts payload_;
};

/// One shelf content: what the shelf loads, compares and keeps on its back stack. Shared by
/// reference between the data manager, the back stack and the screen. Main thread.
class ShelfProvider {
public:
    ShelfProvider(ShelfProviderType type, ShelfProducts products, std::optional<std::string> categoryId,
                  std::shared_ptr<CategoryViewProtocol> categoryViewProtocol, std::optional<std::int64_t> richContentId,
                  std::string title, std::string searchText);

    ShelfProviderType type;
    ShelfProducts products;
    /// Set from `products` when made; whoever replaces `products` later sets it too.
    std::int64_t productHash = -1;
    std::optional<std::string> categoryId;
    std::shared_ptr<CategoryViewProtocol> categoryViewProtocol;
    std::optional<std::int64_t> richContentId;
    /// The index to centre when the content is shown again (the second product by default).
    std::int64_t centerIndex = 1;
    std::string title;
    std::string searchText;
    /// For an id list read from the catalogue off the main thread: the catalogue as it was read.
    /// While it is still so, the content is set without looking its ids up.
    std::optional<Manager::CatalogueStamp> idsReadAt;

    /// The personal shelf, or the root category (asked of the node only on the main thread).
    bool isRootShelf() const;

    /// Same type and category id; then searches compare their texts (the left one may extend
    /// the right one by up to 2 characters), others their nodes' category ids or, without
    /// nodes, their product hashes. Not symmetric for searches: put the newer content left.
    friend bool operator==(const ShelfProvider& lhs, const ShelfProvider& rhs);

    /// The hash of a collection: identity of a result set, contents of an array or id list, -1
    /// for anything else.
    static std::int64_t productsHash(const ShelfProducts& products);
};

}  // namespace kartova
