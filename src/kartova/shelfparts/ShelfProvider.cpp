#include "kartova/shelfparts/ShelfProvider.hpp"

#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/BulkValues.hpp"
#include "objectdb/Database.hpp"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace kartova {

namespace {

std::optional<std::string> shelfProviderOwnerId(const Inventory& row) {
    auto variant = row.inventoryProductVariant();
    if (!variant) return std::nullopt;
    auto owners = variant->product();
    auto owner = owners.first();
    if (!owner) return std::nullopt;
    return owner->productId();
}

std::vector<std::string> shelfProviderInventoryIds(const db::Results<Inventory>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        if (auto id = shelfProviderOwnerId(row)) ids.push_back(std::move(*id));
    }
    return ids;
}

std::vector<Product> shelfProviderCatalogueProducts(db::Database& database, const std::vector<std::string>& ids) {
    std::vector<Product> found;
    for (const auto& product : database.objects<Product>().filter("productId IN %@", ids)) found.push_back(product);
    return found;
}

}  // namespace

std::string_view toString(ShelfProviderType type) {
    switch (type) {
        case ShelfProviderType::Category: return "Category";
        case ShelfProviderType::MultiShelf: return "MultiShelf";
        case ShelfProviderType::Search: return "Search";
        case ShelfProviderType::RichContent: return "RichContent";
        case ShelfProviderType::DeepLink: return "DeepLink";
        case ShelfProviderType::Promotion: return "Promotion";
        case ShelfProviderType::Basket: return "Basket";
        case ShelfProviderType::BarCode: return "BarCode";
        case ShelfProviderType::AlternativeProducts: return "AlternativeProducts";
        case ShelfProviderType::SmartShelf: return "SmartShelf";
    }
    return "";
}

// --- ShelfDataType ------------------------------------------------------------------------------

ShelfDataType ShelfDataType::detectType(const ShelfProducts& products) { return ShelfDataType(products); }

ShelfDataType::Kind ShelfDataType::kind() const {
    switch (payload_.index()) {
        case 1: return Kind::realmResults;
        case 2: return Kind::array;
        case 3: return Kind::stringArray;
        case 4: return Kind::inventoryResults;
        default: return Kind::empty;
    }
}

std::optional<std::vector<Product>> ShelfDataType::productsArray() const {
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed to connect to DB");
        return std::nullopt;
    }
    switch (kind()) {
        case Kind::array: {
            const auto& array = std::get<std::vector<Product>>(payload_);
            if (array.empty()) return std::nullopt;
            return array;
        }
        case Kind::realmResults: {
            std::vector<Product> all;
            for (const auto& product : std::get<db::Results<Product>>(payload_)) all.push_back(product);
            return all;
        }
        case Kind::stringArray: {
            const auto& ids = std::get<std::vector<std::string>>(payload_);
            if (ids.empty()) return std::nullopt;
            // In the list's own order: an index the caller computed on the list (a focus, a
            // personal order) must centre that product. Pads stay as blank tiles.
            std::unordered_map<std::string, Product> byId;
            for (auto& product : shelfProviderCatalogueProducts(*database, ids)) byId.emplace(product.productId(), product);
            std::vector<Product> ordered;
            ordered.reserve(ids.size());
            for (const auto& id : ids) {
                if (id == emptyStringID) {
                    ordered.emplace_back();
                } else if (auto it = byId.find(id); it != byId.end()) {
                    ordered.push_back(it->second);
                }
            }
            return ordered;
        }
        case Kind::inventoryResults: {
            const auto& rows = std::get<db::Results<Inventory>>(payload_);
            if (rows.isEmpty()) return std::nullopt;
            return shelfProviderCatalogueProducts(*database, shelfProviderInventoryIds(rows));
        }
        case Kind::empty: break;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> ShelfDataType::shownIds(const std::optional<Manager::CatalogueStamp>& readAt) const {
    const auto* ids = std::get_if<std::vector<std::string>>(&payload_);
    if (!ids || ids->empty()) return std::nullopt;
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed to connect to DB");
        return std::nullopt;
    }
    std::unordered_set<std::string> stored;
    // A database without the catalogue's products (a user's store alone) stores none of the ids.
    if (database->schemaFor(Product::schema().className())) {
        if (readAt && *readAt == Manager::catalogueStamp(*database)) return *ids;
        const auto found = database->objects<Product>().filter("productId IN %@", *ids);
        for (const auto& value : db::columnValues(found.core(), "productId")) {
            if (!value.isNull()) stored.insert(value.asString());
        }
    }
    std::vector<std::string> shown;
    shown.reserve(ids->size());
    for (const auto& id : *ids) {
        if (id == emptyStringID || stored.count(id) > 0) shown.push_back(id);
    }
    return shown;
}

std::vector<std::string> ShelfDataType::productIds() const {
    std::vector<std::string> ids;
    switch (kind()) {
        case Kind::array:
            for (const auto& product : std::get<std::vector<Product>>(payload_)) ids.push_back(product.productId());
            break;
        case Kind::realmResults: {
            // One column of the set in its order, not every record of it.
            const auto values = db::columnValues(std::get<db::Results<Product>>(payload_).core(), "productId");
            ids.reserve(values.size());
            for (const auto& value : values) ids.push_back(value.asString());
            break;
        }
        case Kind::stringArray: ids = std::get<std::vector<std::string>>(payload_); break;
        case Kind::inventoryResults: ids = shelfProviderInventoryIds(std::get<db::Results<Inventory>>(payload_)); break;
        case Kind::empty: break;
    }
    return ids;
}

bool operator==(const ShelfDataType& lhs, const ShelfDataType& rhs) {
    if (lhs.kind() != rhs.kind()) return false;
    switch (lhs.kind()) {
        case ShelfDataType::Kind::array: {
            const auto& a = std::get<std::vector<Product>>(lhs.payload_);
            const auto& b = std::get<std::vector<Product>>(rhs.payload_);
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!a[i].isSameObject(b[i])) return false;
            }
            return true;
        }
        case ShelfDataType::Kind::realmResults:
            return std::get<db::Results<Product>>(lhs.payload_).core().state() ==
                   std::get<db::Results<Product>>(rhs.payload_).core().state();
        case ShelfDataType::Kind::stringArray:
            return std::get<std::vector<std::string>>(lhs.payload_) == std::get<std::vector<std::string>>(rhs.payload_);
        case ShelfDataType::Kind::inventoryResults:
            return std::get<db::Results<Inventory>>(lhs.payload_).core().state() ==
                   std::get<db::Results<Inventory>>(rhs.payload_).core().state();
        case ShelfDataType::Kind::empty: return false;
    }
    return false;
}

// --- ShelfProvider ------------------------------------------------------------------------------

ShelfProvider::ShelfProvider(ShelfProviderType type, ShelfProducts products, std::optional<std::string> categoryId,
                             std::shared_ptr<CategoryViewProtocol> categoryViewProtocol,
                             std::optional<std::int64_t> richContentId, std::string title, std::string searchText)
    : type(type),
      products(std::move(products)),
      categoryId(std::move(categoryId)),
      categoryViewProtocol(std::move(categoryViewProtocol)),
      richContentId(richContentId),
      title(std::move(title)),
      searchText(std::move(searchText)) {
    productHash = productsHash(this->products);
}

std::int64_t ShelfProvider::productsHash(const ShelfProducts& products) {
    auto combine = [](std::size_t seed, std::size_t value) {
        return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
    };
    switch (products.index()) {
        case 1:
            return static_cast<std::int64_t>(
                std::hash<const void*>{}(std::get<db::Results<Product>>(products).core().state().get()) & 0x7fffffffffffffffULL);
        case 2: {
            std::size_t seed = 0;
            for (const auto& product : std::get<std::vector<Product>>(products)) {
                seed = combine(seed, std::hash<std::string>{}(product.productId()));
            }
            return static_cast<std::int64_t>(seed & 0x7fffffffffffffffULL);
        }
        case 3: {
            std::size_t seed = 0;
            for (const auto& id : std::get<std::vector<std::string>>(products)) seed = combine(seed, std::hash<std::string>{}(id));
            return static_cast<std::int64_t>(seed & 0x7fffffffffffffffULL);
        }
        default: return -1;
    }
}

bool ShelfProvider::isRootShelf() const {
    if (type == ShelfProviderType::SmartShelf) return true;
    if (categoryViewProtocol && dispatch::isMainThread()) return categoryViewProtocol->isRoot();
    if (!categoryId) return false;
    return *categoryId == Manager::DBGetRootCategory().categoryId();
}

bool operator==(const ShelfProvider& lhs, const ShelfProvider& rhs) {
    if (lhs.type != rhs.type) return false;
    if (lhs.categoryId != rhs.categoryId) return false;
    if (lhs.type != ShelfProviderType::Search) {
        if (lhs.categoryViewProtocol && rhs.categoryViewProtocol) {
            return lhs.categoryViewProtocol->categoryId() == rhs.categoryViewProtocol->categoryId();
        }
        return lhs.productHash == rhs.productHash;
    }
    if (lhs.searchText == rhs.searchText) return true;
    if (lhs.searchText.find(rhs.searchText) == std::string::npos) return false;
    auto lengthOf = [](const std::string& text) {
        std::size_t count = 0;
        for (unsigned char c : text) count += (c & 0xC0) != 0x80;
        return static_cast<std::int64_t>(count);
    };
    auto difference = lengthOf(lhs.searchText) - lengthOf(rhs.searchText);
    return difference > -3 && difference < 3;
}

}  // namespace kartova
