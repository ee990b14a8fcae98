#pragma once

#include "kartova/query/ProductManager.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace kartova::test {

/// A catalogue per test, with helpers to write products with attributes and promotions.
class QueryTest : public CatalogTest {
protected:
    static Json attribute(std::int64_t valueId, const std::string& value, const std::string& attributeId,
                          std::int64_t filterType = 1, const std::string& name = "Attribute", const std::string& data = "") {
        return {{"productAttributeId", valueId},
                {"productAttributeValue", value},
                {"productAttribute",
                 {{"attributeId", attributeId},
                  {"attributeName", name},
                  {"attributeFilterType", filterType},
                  {"attributeData", data}}}};
    }
    static Json promotion(const std::string& id, const std::string& description, std::int64_t type = 0) {
        return {{"promotionId", id}, {"promotionDescription", description}, {"promotionType", type}};
    }

    /// The ids of the products matching the predicate, sorted.
    std::vector<std::string> matching(const db::Predicate& predicate) {
        auto ids = idsOf(db().objects<Product>().filter(predicate));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<std::string> matching(const std::vector<ProductsFilterType>& filters, bool onlyShelf = false) {
        return matching(ProductsFilterType::buildProductPredicate(filters, onlyShelf));
    }

    static std::vector<std::string> sorted(std::vector<std::string> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

}  // namespace kartova::test
