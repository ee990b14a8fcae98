#include "kartova/pricing/KovaCartCalculator.hpp"

#include "kartova/storage/catalog/Store.hpp"
#include "objectdb/Database.hpp"

namespace kartova {

KovaCartCalculator::KovaCartCalculator() {
    const auto catalogue = db::Database::open();
    if (!catalogue) return;
    std::vector<std::int64_t> ids;
    for (const auto& retailer : catalogue->objects<Retailer>()) ids.push_back(retailer.retailerId());
    sourcesIds = ids;
    retailers = std::move(ids);
}

}  // namespace kartova
