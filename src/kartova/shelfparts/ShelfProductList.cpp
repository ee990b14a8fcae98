#include "kartova/shelfparts/ShelfProductList.hpp"

#include "kartova/common/Constants.hpp"

#include "objectdb/Database.hpp"

#include <algorithm>
#include <unordered_map>

namespace kartova {

Product ShelfIdPages::at(std::size_t index) const {
    if (index >= ids_.size() || ids_[index] == emptyStringID) return Product();
    auto& page = *page_;
    if (index < page.start || index >= page.start + page.products.size()) {
        // The page around the index, read in one query: the strip lays out the tiles beside it next.
        page.start = index - index % kShelfIdPageSize;
        const auto end = std::min(ids_.size(), page.start + kShelfIdPageSize);
        std::vector<std::string> wanted;
        for (auto i = page.start; i < end; ++i) {
            if (ids_[i] != emptyStringID) wanted.push_back(ids_[i]);
        }
        std::unordered_map<std::string, Product> byId;
        if (const auto database = db::Database::open()) {
            for (const auto& product : database->objects<Product>().filter("productId IN %@", wanted)) {
                byId.emplace(product.productId(), product);
            }
        }
        page.products.assign(end - page.start, Product());
        for (auto i = page.start; i < end; ++i) {
            if (const auto found = byId.find(ids_[i]); found != byId.end()) page.products[i - page.start] = found->second;
        }
    }
    return page.products[index - page.start];
}

}  // namespace kartova
