#include "kartova/query/FilterTreeBuild.hpp"

#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/query/DebugOutput.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/JsonReader.hpp"
#include "objectdb/BulkLists.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace kartova {

namespace {

using Kind = FilterAttributeType::Kind;
using FiltersNames = keys::text::Categories::FiltersNames;

FilterAttributeType twoLevelsType() { return FilterAttributeType::plain(Kind::twoLevels); }

std::size_t matching(const db::Results<Product>& products, const ProductsFilterType& filter) {
    return products.filter(ProductsFilterType::buildProductPredicate({filter}, false)).count();
}

// The ordered rule texts of a grouping attribute's data; empty when it has none.
std::vector<std::string> groupingRules(const std::string& data) {
    std::vector<std::string> rules;
    const auto json = foundation::parseJson(data).value_or(Json());
    if (!json.is_object() || !json.contains("groupingRule") || !json["groupingRule"].is_array()) return rules;
    for (const auto& rule : json["groupingRule"]) {
        if (!rule.is_string()) return {};
        rules.push_back(rule.get<std::string>());
    }
    return rules;
}

FilterNode firstValueNamed(const FilterNode& group, const std::string& name) {
    for (const auto& value : group->filterValues) {
        if (value->filterName == name) return value;
    }
    return nullptr;
}

}  // namespace

// --- Reading the product set -------------------------------------------------------------

namespace {

// Row ids met so far: record rows are numbered from 1 up, so a flag per row beats a hash set
// while they stay below a bound.
class SeenRows {
public:
    bool firstTime(std::int64_t row) {
        if (row >= 0 && row < kDense) {
            const auto at = static_cast<std::size_t>(row);
            if (at >= dense_.size()) dense_.resize(std::max<std::size_t>(at + 1, dense_.size() * 2), false);
            if (dense_[at]) return false;
            dense_[at] = true;
            return true;
        }
        return sparse_.insert(row).second;
    }

private:
    static constexpr std::int64_t kDense = 1 << 24;
    std::vector<bool> dense_;
    std::unordered_set<std::int64_t> sparse_;
};

}  // namespace

void ProductManager::BuildState::read(const db::Results<Product>& set) {
    database = set.core().database();
    if (!database) return;
    data = ProductFilterData::of(*database);
    products = data->products(*database, db::rowIds(set.core()));
    SeenRows attributes;
    SeenRows promotions;
    firstRows.clear();
    firstRows.reserve(products.size());
    rows.clear();
    const auto keepFirst = [&](const std::vector<std::int64_t>& list, SeenRows& seen) {
        for (const auto row : list) {
            if (seen.firstTime(row)) rows.push_back(row);
        }
        return static_cast<std::uint32_t>(rows.size());
    };
    for (const auto* product : products) {
        FirstRows first;
        first.attributes = keepFirst(product->attributeValues, attributes);
        first.promotions = keepFirst(product->promotions, promotions);
        first.storePromotions = keepFirst(product->storePromotions, promotions);
        firstRows.push_back(first);
    }
}

std::span<const std::int64_t> ProductManager::BuildState::attributeRows(std::size_t product) const {
    const std::uint32_t begin = product == 0 ? 0 : firstRows[product - 1].storePromotions;
    return {rows.data() + begin, firstRows[product].attributes - begin};
}

std::span<const std::int64_t> ProductManager::BuildState::promotionRows(std::size_t product) const {
    const std::uint32_t begin = firstRows[product].attributes;
    return {rows.data() + begin, firstRows[product].promotions - begin};
}

std::span<const std::int64_t> ProductManager::BuildState::storePromotionRows(std::size_t product) const {
    const std::uint32_t begin = firstRows[product].promotions;
    return {rows.data() + begin, firstRows[product].storePromotions - begin};
}

bool ProductManager::BuildState::addsRows(std::size_t product) const {
    const std::uint32_t begin = product == 0 ? 0 : firstRows[product - 1].storePromotions;
    return firstRows[product].storePromotions != begin;
}

const ProductFilterData::AttributeValue& ProductManager::BuildState::attributeValue(std::int64_t row) const {
    return data->attributeValue(*database, row);
}

const ProductFilterData::PromotionRecord& ProductManager::BuildState::promotion(std::int64_t row) const {
    return data->promotion(*database, row);
}

namespace {

// Null (or a value that is no number) matches no range, as NULL compares in SQL.
bool anyBetween(const std::vector<const ProductFilterData::ProductData*>& products,
                db::Value ProductFilterData::ProductData::*column, double low, double high) {
    return std::any_of(products.begin(), products.end(), [&](const ProductFilterData::ProductData* product) {
        const auto value = (product->*column).asDouble();
        return value && *value >= low && *value <= high;
    });
}

}  // namespace

bool ProductManager::BuildState::anyRated(double low, double high) const {
    if (low == high) {
        return std::any_of(products.begin(), products.end(), [&](const ProductFilterData::ProductData* product) {
            const auto rate = product->rate.asDouble();
            return rate && *rate >= low;
        });
    }
    return anyBetween(products, &ProductFilterData::ProductData::rate, low, high);
}

bool ProductManager::BuildState::anyPriced(double low, double high) const {
    return anyBetween(products, &ProductFilterData::ProductData::sortPrice, low, low == high ? low + 0.99 : high);
}

// --- Attribute groups ----------------------------------------------------------------------

void ProductManager::parseProductAttributes(std::size_t product, BuildState& build) {
    for (const auto row : build.attributeRows(product)) {
        const auto& record = build.attributeValue(row);
        const auto id = record.productAttributeId;
        if (build.parsetAttributesIds.count(id)) continue;
        if (!record.hasAttribute || record.attributeFilterType == 0) continue;
        if (queryCancelled()) return;

        const auto code = record.attributeFilterType;
        const auto& attributeId = record.attributeId;
        auto group = filtertree::findById(build.setOfFilters, attributeId);
        if (group) {
            if (code == 3) continue;
        } else if (code == 1) {
            group = std::make_shared<TwoLevelsFilterCategory>(record.attributeName, twoLevelsType(), attributeId,
                                                              nullptr, 2);
            build.setOfFilters.insert(group);
        } else if (code == 2) {
            group = std::make_shared<GroupFilterCategory>(record.attributeName, twoLevelsType(), attributeId,
                                                          nullptr, 2);
            build.setOfFilters.insert(group);
        } else {
            if (code == 3) {
                build.setOfFilters.insert(std::make_shared<SimpleFilterCategory>(
                    record.attributeName, FilterAttributeType::withText(Kind::attribute, attributeId), attributeId,
                    nullptr, 2));
            }
            continue;
        }
        if (code != 1 && code != 2) continue;

        const auto& value = record.value;
        if (filtertree::isBlankValue(value)) continue;
        const auto node = std::make_shared<SimpleFilterCategory>(
            value, FilterAttributeType::withText(Kind::productAttribute, std::to_string(id)), attributeId, group, id);
        build.parsetAttributesIds.insert(id);
        if (code == 1) {
            group->addFilterValue(node);
            build.values.insert(node);
            continue;
        }
        const auto rules = groupingRules(record.attributeData);
        if (rules.empty()) {
            group->addFilterValue(node);
        } else {
            bool matched = false;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const auto& rule = rules[i];
                auto sub = firstValueNamed(group, rule);
                if (!sub) {
                    sub = std::make_shared<TwoLevelsFilterCategory>(rule, twoLevelsType(), rule, nullptr,
                                                                    static_cast<std::int64_t>(i));
                    group->addFilterValue(sub);
                }
                if (value.ends_with(rule) || value.find(rule + " ") != std::string::npos) {
                    sub->addFilterValue(node);
                    matched = true;
                }
            }
            if (!matched) {
                auto other = firstValueNamed(group, "Other");
                if (!other) {
                    other = std::make_shared<TwoLevelsFilterCategory>("Other", twoLevelsType(), "Other", nullptr,
                                                                      static_cast<std::int64_t>(rules.size()));
                    group->addFilterValue(other);
                }
                other->addFilterValue(node);
                debugPrint("No group for attribute: ", value);
            }
        }
        build.values.insert(node);
    }
}

// --- Platform filter groups ----------------------------------------------------------------

void ProductManager::createPlatformFilters(std::size_t product, BuildState& build, bool isLast) {
    for (const auto& [filterType, entries] : build.configuration) {
        if (queryCancelled()) return;
        for (const auto& [order, entry] : entries) {
            if (entry.kind != Kind::promotion) continue;
            if (!build.promotionKeys) build.promotionKeys.emplace();
            parseTwoLevelPromotions(product, filterType, build, isLast);
        }
    }
}

void ProductManager::createPlatformFilters(const db::Results<Product>& products, BuildState& build) {
    for (const auto& [filterType, entries] : build.configuration) {
        if (queryCancelled()) return;
        for (const auto& [order, entry] : entries) {
            if (entry.kind == Kind::price) {
                getPrice(filterType, entry, products, build);
            } else if (entry.kind == Kind::rating && filterType == FilterType::simple) {
                const auto group = filtertree::insertOrFind(
                    build.setOfFilters, std::make_shared<TwoLevelsFilterCategory>(
                                            filtertree::text(FiltersNames::ratings), twoLevelsType(), "Rating",
                                            nullptr, 3));
                if (build.anyRated(entry.low, entry.high)) {
                    const auto name = filtertree::rangeName(entry.low, entry.high);
                    const auto value = std::make_shared<SimpleFilterCategory>(
                        name, FilterAttributeType::rating(entry.low, entry.high), name, nullptr, 0);
                    group->addFilterValue(value);
                    build.values.insert(value);
                }
            } else if (entry.kind == Kind::brand && filterType == FilterType::grouping) {
                auto grouped = filtertree::groupedBrands(filtertree::brandsOf(build.products));
                build.values.insert(grouped.all.begin(), grouped.all.end());
                if (const auto brands = filtertree::findById(build.setOfFilters, "Brands")) {
                    brands->setFilterValues(grouped.grouped);
                } else {
                    auto group = std::make_shared<GroupFilterCategory>(filtertree::text(FiltersNames::brands),
                                                                       twoLevelsType(), "Brands", nullptr, -1);
                    group->setFilterValues(grouped.grouped);
                    build.setOfFilters.insert(group);
                }
            } else if (entry.kind == Kind::promotion && filterType == FilterType::simple) {
                const auto group = filtertree::insertOrFind(
                    build.setOfFilters, std::make_shared<TwoLevelsFilterCategory>(
                                            filtertree::text(FiltersNames::promotion), twoLevelsType(),
                                            "Promotions", nullptr, -2));
                if (matching(products, ProductsFilterType::plain(ProductsFilterType::Kind::promotions)) > 0) {
                    const auto value = std::make_shared<SimpleFilterCategory>("", FilterAttributeType::promotion(), "",
                                                                              nullptr, 0);
                    group->addFilterValue(value);
                    build.values.insert(value);
                }
            }
        }
    }
}

// --- Promotions and price ------------------------------------------------------------------

void ProductManager::parseTwoLevelPromotions(std::size_t product, FilterType filterType, BuildState& build,
                                             bool isLast) {
    if (filterType != FilterType::twoLevels && filterType != FilterType::grouping) return;
    auto& keys = *build.promotionKeys;
    const auto own = build.promotionRows(product);
    const auto store = build.storePromotionRows(product);

    if (filterType == FilterType::twoLevels) {
        auto group = filtertree::findById(build.setOfFilters, "Promotions");
        if (!group) {
            group = std::make_shared<TwoLevelsFilterCategory>(filtertree::text(FiltersNames::promotion),
                                                              twoLevelsType(), "Promotions", nullptr, -2);
            build.setOfFilters.insert(group);
        }
        const auto parsePromotion = [&](std::int64_t row) {
            const auto& promotion = build.promotion(row);
            const auto& key = promotion.promotionId;
            if (keys.count(key)) return;
            const auto& description = promotion.promotionDescription;
            if (filtertree::isBlankValue(description)) return;
            const auto value = std::make_shared<SimpleFilterCategory>(
                description, FilterAttributeType::withText(Kind::promotionId, key), key, nullptr,
                promotion.promotionType);
            group->addFilterValue(value);
            keys.insert(key);
            build.values.insert(value);
        };
        for (const auto row : own) {
            if (queryCancelled()) return;
            parsePromotion(row);
        }
        for (const auto row : store) {
            if (queryCancelled()) return;
            parsePromotion(row);
        }
        return;
    }

    auto group = filtertree::findById(build.setOfFilters, "Promotions");
    if (!group) {
        group = std::make_shared<GroupFilterCategory>(filtertree::text(FiltersNames::promotion), twoLevelsType(),
                                                      "Promotions", nullptr, -2);
        build.setOfFilters.insert(group);
    }
    const auto collect = [&](std::int64_t row) {
        const auto& description = build.promotion(row).promotionDescription;
        if (!filtertree::isBlankValue(description)) keys.insert(description);
    };
    for (const auto row : own) {
        if (queryCancelled()) return;
        collect(row);
    }
    for (const auto row : store) {
        if (queryCancelled()) return;
        collect(row);
    }
    if (isLast) {
        auto grouped = groupValuesByAZ(std::vector<std::string>(keys.begin(), keys.end()),
                                       FilterAttributeType::promotion(), 4);
        build.values.insert(grouped.all.begin(), grouped.all.end());
        group->setFilterValues(grouped.grouped);
    }
}

void ProductManager::getPrice(FilterType filterType, const FilterAttributeType& priceType,
                              const db::Results<Product>& /*products, read into the build*/, BuildState& build) {
    const double low = priceType.kind == Kind::price ? priceType.low : 0;
    const double high = priceType.kind == Kind::price ? priceType.high : 0;
    if (filterType == FilterType::scale) {
        // The lowest and highest sort price of the set, from the data the product pass read.
        std::optional<double> lowest;
        std::optional<double> highest;
        for (const auto* product : build.products) {
            const auto price = product->sortPrice.asDouble();
            if (!price) continue;
            if (!lowest || *price < *lowest) lowest = price;
            if (!highest || *price > *highest) highest = price;
        }
        const double minValue = lowest.value_or(0);
        const double maxValue = highest.value_or(0);
        auto range = std::make_shared<ScaleFilterCategory>(filtertree::text(FiltersNames::prices),
                                                           FilterAttributeType::plain(Kind::scale), "Price", nullptr, 4,
                                                           minValue, maxValue);
        build.setOfFilters.insert(range);
        auto selector = std::make_shared<SimpleFilterCategory>("", FilterAttributeType::price(minValue, maxValue),
                                                               "PriceSelector", nullptr, 0);
        range->filterValueCategory = selector;
        build.values.insert(selector);
    } else if (filterType == FilterType::simple) {
        const auto group = filtertree::insertOrFind(
            build.setOfFilters, std::make_shared<TwoLevelsFilterCategory>(filtertree::text(FiltersNames::prices),
                                                                          twoLevelsType(), "Price", nullptr, 4));
        if (build.anyPriced(low, high)) {
            const auto name = filtertree::rangeName(low, high);
            const auto value =
                std::make_shared<SimpleFilterCategory>(name, FilterAttributeType::price(low, high), name, nullptr, 0);
            group->addFilterValue(value);
            build.values.insert(value);
        }
    }
}

}  // namespace kartova
