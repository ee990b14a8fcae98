#pragma once

#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Results.hpp"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kartova {

/// Product ids in carousel order whose records are read a page at a time, as the carousel
/// looks at them; the padding id ("-999") is a blank tile. A shelf made of a long id list (a
/// search, a filter) costs its opening the tiles it shows, not a record per id. A record gone
/// since the list was made is a blank tile too.
class ShelfIdPages {
public:
    static constexpr std::size_t kShelfIdPageSize = 32;

    explicit ShelfIdPages(std::vector<std::string> ids) : ids_(std::move(ids)) {}

    std::size_t size() const { return ids_.size(); }
    /// The product at an index inside the list.
    Product at(std::size_t index) const;

private:
    std::vector<std::string> ids_;
    // The page last read: shared by copies of the list, which read the same ids.
    struct Page {
        std::size_t start = 0;
        std::vector<Product> products;
    };
    std::shared_ptr<Page> page_ = std::make_shared<Page>();
};

/// The products a shelf shows, in carousel order: a list made up front, or a result set read
/// where the carousel looks. A shelf of a large category (the whole catalogue on the smart
/// shelf) counts its products without reading them and reads only the tiles it shows, a page of
/// rows at a time; the result stays live, as the records of a list do.
class ShelfProductList {
public:
    using const_iterator = db::IndexIterator<ShelfProductList, Product>;

    ShelfProductList() = default;
    explicit ShelfProductList(std::vector<Product> products) : products_(std::move(products)) {}
    explicit ShelfProductList(db::Results<Product> products) : products_(std::move(products)) {}
    explicit ShelfProductList(ShelfIdPages ids) : products_(std::move(ids)) {}

    std::size_t size() const {
        if (const auto* results = std::get_if<db::Results<Product>>(&products_)) return results->count();
        if (const auto* ids = std::get_if<ShelfIdPages>(&products_)) return ids->size();
        return std::get<std::vector<Product>>(products_).size();
    }
    bool empty() const { return size() == 0; }
    /// The product at a carousel index (inside the list). A result set can shrink under an index
    /// the strip laid out: another thread's commit is read before the main thread hears of it and
    /// the shelf reloads. Such a row is an empty product (a blank tile) until then.
    Product operator[](std::size_t index) const {
        if (const auto* results = std::get_if<db::Results<Product>>(&products_)) {
            if (index >= results->count()) return Product();
            try {
                return (*results)[index];
            } catch (const std::out_of_range&) {
                return Product();  // counted before the commit, its ids read after it
            }
        }
        if (const auto* ids = std::get_if<ShelfIdPages>(&products_)) return ids->at(index);
        return std::get<std::vector<Product>>(products_)[index];
    }
    /// The result set behind the list, when it is one.
    const db::Results<Product>* results() const { return std::get_if<db::Results<Product>>(&products_); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    std::variant<std::vector<Product>, db::Results<Product>, ShelfIdPages> products_;
};

}  // namespace kartova
