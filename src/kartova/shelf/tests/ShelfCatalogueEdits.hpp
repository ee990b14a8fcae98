#pragma once

#include "kartova/storage/ContentManager.hpp"

#include "objectdb/Database.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kartova::test {

/// Writes records into the test's catalogue (upserting by primary key).
inline void catalogueUpsert(std::string_view type, const Json& fields) {
    auto catalogue = db::Database::open();
    ASSERT_TRUE(catalogue);
    catalogue->write([&] { catalogue->create(type, fields, db::UpdatePolicy::modified); });
}

/// A rich content showing `products` in that order; an empty body makes a content that cannot
/// be shown full size.
inline void addRichContent(std::int64_t id, const std::string& title, const std::string& body,
                           const std::vector<std::string>& products) {
    Json entries = Json::array();
    std::int64_t order = 0;
    for (const auto& product : products) {
        entries.push_back({{"contentProductId", id * 100 + order},
                           {"contentProduct", {{"productId", product}}},
                           {"contentProductOrder", order}});
        ++order;
    }
    catalogueUpsert("Content", {{"contentId", id},
                                {"contentType", "article"},
                                {"contentTitle", title},
                                {"contentBodyUrl", body},
                                {"contentProducts", entries}});
    ContentManager::main().loadedContent.reset();
}

}  // namespace kartova::test
