#include "kartova/storage/catalog/PromotionPresence.hpp"

#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "foundation/SharedInstances.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Results.hpp"

#include <compare>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kartova {
namespace {

struct PresenceKey {
    std::string file;
    std::uint64_t changes = 0;
    std::string categoryId;
    std::vector<std::int64_t> promotionTypes;  // none for any promotion
    bool anyPromotion = false;
    auto operator<=>(const PresenceKey&) const = default;
};

struct KnownPresence {
    std::mutex mutex;
    std::map<PresenceKey, bool> byKey;
};

KnownPresence& knownPresence() {
    static KnownPresence* known = [] {
        auto* made = new KnownPresence;  // pool threads may still ask while the process ends
        foundation::registerSharedInstanceReset("kartova.PromotionPresence", [made] {
            std::lock_guard lock(made->mutex);
            made->byKey.clear();
        });
        return made;
    }();
    return *known;
}

// The first product in stored order, without counting them all.
bool anyOf(const db::Results<Product>& products) { return products.sorted(std::vector<db::SortDescriptor>{}).first().has_value(); }

template <class Find>
bool presence(const Categories& category, std::vector<std::int64_t> promotionTypes, bool anyPromotion, Find find) {
    auto* database = category.isManaged() ? category.database() : nullptr;
    if (!database) return find();
    // The commits are read before the products: one landing meanwhile leaves the answer stale.
    PresenceKey key{database->configuration().file.string(), db::fileChangeCount(*database), category.categoryId(),
                    std::move(promotionTypes), anyPromotion};
    auto& known = knownPresence();
    {
        std::lock_guard lock(known.mutex);
        if (const auto found = known.byKey.find(key); found != known.byKey.end()) return found->second;
    }
    const bool has = find();
    std::lock_guard lock(known.mutex);
    // What an older state of the same file showed is of no more use.
    std::erase_if(known.byKey, [&](const auto& entry) { return entry.first.file == key.file && entry.first.changes != key.changes; });
    known.byKey.insert_or_assign(std::move(key), has);
    return has;
}

}  // namespace

bool categoryHasSpecialPromoProducts(const Categories& category, const std::vector<std::int64_t>& promotionTypes) {
    return presence(category, promotionTypes, false,
                    [&] { return anyOf(category.getSpecialPromoProducts(promotionTypes, false)); });
}

bool categoryHasPromoProducts(const Categories& category) {
    return presence(category, {}, true, [&] { return anyOf(category.getPromoProducts(false)); });
}

}  // namespace kartova
