#include "kartova/storage/ManagerStockUpdates.hpp"

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "objectdb/Database.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kartova::Manager {

namespace {

std::optional<std::string> textMember(const Json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<double> decimalMember(const Json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    const auto& text = it->get_ref<const std::string&>();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<bool> booleanMember(const Json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

}  // namespace

std::vector<Json> productParams(const Json& answer) {
    std::vector<Json> entries;
    if (!answer.is_object()) return entries;
    auto data = answer.find("data");
    if (data == answer.end() || !data->is_object()) return entries;
    auto products = data->find("products");
    if (products == data->end() || !products->is_array()) return entries;
    for (const auto& entry : *products) {
        if (entry.is_object()) entries.push_back(entry);
    }
    return entries;
}

namespace {

// What an entry changes of its product's active variant: a unit price and an availability that
// differ from the stored ones. None for an unusable entry or one that changes nothing.
struct VariantUpdate {
    ProductVariant variant;
    std::optional<double> price;
    std::optional<bool> available;
};

std::optional<VariantUpdate> variantUpdate(const Json& entry, db::Database& catalogue) {
    const auto productId = textMember(entry, "productId");
    const auto isAvailable = booleanMember(entry, "isAvailable");
    const auto total = decimalMember(entry, "totalPriceBeforeDiscount");
    const auto quantity = decimalMember(entry, "quantity");
    // A quantity of 0 or less has no unit price; storing an infinite, NaN or negative one would
    // show on the shelf.
    if (!productId || !isAvailable || !total || !quantity || *quantity <= 0) return std::nullopt;
    const double unitPrice = *total / *quantity;
    if (!std::isfinite(unitPrice)) return std::nullopt;
    const auto product = catalogue.objects<Product>()
                             .filter("productId IN %@", std::vector<std::string>{*productId})
                             .sorted({rankOrder()})
                             .first();
    if (!product) return std::nullopt;
    auto variant = product->activeVariant();
    if (!variant) return std::nullopt;
    VariantUpdate update{*variant, std::nullopt, std::nullopt};
    const auto price = variant->productVariantInventoryPrice();
    if (!price || *price != unitPrice) update.price = unitPrice;
    if (variant->productVariantInventoryAvailable() != *isAvailable) update.available = *isAvailable;
    if (!update.price && !update.available) return std::nullopt;
    return update;
}

}  // namespace

void updateProductVariantsInventoryAvailable(std::vector<Json> entries) {
    dispatch::DispatchQueue::global(dispatch::QoS::background).async([entries = std::move(entries)] {
        auto catalogue = db::Database::open();
        if (!catalogue) {
            Utilities::print("Fail to connect to platform DB");
            return;
        }
        writeVariantUpdates(entries, *catalogue);
    });
}

bool writeVariantUpdates(const std::vector<Json>& entries, db::Database& catalogue) {
    // An answer that changes nothing (a basket priced again) writes nothing: a commit, even an
    // empty one, would make every count kept for the catalogue (the smart shelf's) be read again
    // on the main thread.
    const bool differs = std::any_of(entries.begin(), entries.end(),
                                     [&catalogue](const Json& entry) { return variantUpdate(entry, catalogue).has_value(); });
    if (!differs) return false;
    // A failing commit is ignored: the next price answer writes the values again.
    return !catalogue.write([&] {
        for (const auto& entry : entries) updateRealmProductVariantsInventoryAvailableIfNeeded(entry, catalogue);
    });
}

void updateRealmProductVariantsInventoryAvailableIfNeeded(const Json& entry, db::Database& catalogue) {
    auto update = variantUpdate(entry, catalogue);
    if (!update) return;
    if (update->price) update->variant.set("productVariantInventoryPrice", *update->price);
    if (update->available) update->variant.set("productVariantInventoryAvailable", *update->available);
    update->variant.set("productVariantIsUpdated", false);
}

std::vector<std::string> updateProductsInStock(const Json& answer) {
    const auto& open = catalogServices().userDatabase;
    auto userDatabase = open ? open() : nullptr;
    if (!userDatabase) {
        Utilities::print("Fail to connect to platform DB");
        return {};
    }
    std::vector<std::string> changed;
    const auto error = userDatabase->write([&] {
        for (const auto& entry : productParams(answer)) {
            const auto productId = textMember(entry, "productId");
            const auto available = decimalMember(entry, "availableQuantity");
            const auto quantity = decimalMember(entry, "quantity");
            if (!productId || !available || !quantity) continue;
            if (updateProductInStock(*productId, *quantity <= *available, *userDatabase)) changed.push_back(*productId);
        }
    });
    if (error) return {};
    return changed;
}

bool updateProductInStock(std::string_view productId, bool newValue, db::Database& userDatabase) {
    bool changed = false;
    const auto items = userDatabase.objects("CartProduct").filter("productId == %@", productId);
    for (std::size_t i = 0; i < items.count(); ++i) {
        auto item = items.at(i);
        if (item.get<bool>("productInStock") == newValue) continue;
        item.set("productInStock", newValue);
        changed = true;
    }
    return changed;
}

}  // namespace kartova::Manager
