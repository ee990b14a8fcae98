#pragma once

#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/BulkValues.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Results.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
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
/// shelf) counts its products once and reads the ids of its first rows in growing windows as
/// the strip reaches further, never every product. What it counted and read stays as it was
/// across other threads' commits, so an index means the product the strip laid out there, until
/// the shelf follows the commits (followCommits) after the update's notice: it reads the window
/// again up to the sort value of its last row, along the sort's index, and loads its tiles by
/// those ids; the count moves by what the window gained or lost.
class ShelfProductList {
public:
    using const_iterator = db::IndexIterator<ShelfProductList, Product>;

    ShelfProductList() = default;
    explicit ShelfProductList(std::vector<Product> products) : products_(std::move(products)) {}
    explicit ShelfProductList(db::Results<Product> products)
        : products_(std::make_shared<ResultRows>(std::move(products))) {}
    explicit ShelfProductList(ShelfIdPages ids) : products_(std::move(ids)) {}

    std::size_t size() const {
        if (const auto* rows = resultRows()) return rows->count();
        if (const auto* ids = std::get_if<ShelfIdPages>(&products_)) return ids->size();
        return std::get<std::vector<Product>>(products_).size();
    }
    bool empty() const { return size() == 0; }
    /// The product at a carousel index (inside the list). A row another thread's commit deleted
    /// before the shelf followed it is an empty product (a blank tile).
    Product operator[](std::size_t index) const {
        if (const auto* rows = resultRows()) return rows->productAt(index);
        if (const auto* ids = std::get_if<ShelfIdPages>(&products_)) return ids->at(index);
        return std::get<std::vector<Product>>(products_)[index];
    }
    /// The result set behind the list, when it is one.
    const db::Results<Product>* results() const {
        const auto* rows = resultRows();
        return rows ? &rows->results : nullptr;
    }

    /// Takes in the commits made to the catalogue since the result set was counted: reads the
    /// window of first ids again (a set without one stored sort key is counted and read again).
    /// True when there were such commits (a list made up front never changes).
    bool followCommits() const {
        const auto* rows = resultRows();
        return rows && rows->followCommits();
    }
    /// The index of a product among the ids read so far (the strip's window), without reading
    /// more; none when it is not among them.
    std::optional<std::size_t> indexAmongReadRows(const Product& product) const {
        const auto* rows = resultRows();
        if (!rows || !product.isManaged()) return std::nullopt;
        const auto row = db::rowIdOf(product);
        const auto found = std::find(rows->ids.begin(), rows->ids.end(), row);
        if (found != rows->ids.end()) return static_cast<std::size_t>(found - rows->ids.begin());
        const auto last = std::find(rows->lastIds.begin(), rows->lastIds.end(), row);
        if (last == rows->lastIds.end() || !rows->countRead) return std::nullopt;
        return rows->count() - rows->lastIds.size() + static_cast<std::size_t>(last - rows->lastIds.begin());
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    // What a result set's list has read, shared by its copies.
    struct ResultRows {
        // The first window of ids read; each further window doubles what is read.
        static constexpr std::size_t kFirstWindow = 64;

        explicit ResultRows(db::Results<Product> set) : results(std::move(set)) {}

        db::Results<Product> results;
        mutable std::optional<std::size_t> counted;
        mutable std::vector<std::int64_t> ids;  // the first rows' ids, in order
        mutable std::uint64_t commits = 0;      // the file's commits when counted
        // The count was read as it is (not moved by the commits followed since), so the last
        // rows can be read from the end of the order and stand at their indexes.
        mutable bool countRead = false;
        mutable std::vector<std::int64_t> lastIds;  // the last rows' ids, in order
        // The handles productAt loaded, by row, for the file's commits when loaded: the strip
        // and the labels ask for the same few indexes many times in a turn, each a record load.
        static constexpr std::size_t kKeptHandles = 256;
        mutable std::unordered_map<std::int64_t, Product> loaded;
        mutable std::uint64_t loadedAt = 0;

        db::Database* database() const { return results.core().database(); }

        std::size_t count() const {
            if (!counted) {
                // Read before the count: a commit landing meanwhile is followed later, never missed.
                if (auto* file = database()) commits = db::fileChangeCount(*file);
                counted = results.count();
                countRead = true;
            }
            return *counted;
        }

        // The row at an index in the back half of the set, read from the end of its order: a
        // strip that starts at the end (right to left) shows the last rows first. None when the
        // rows are read from the start instead (the count moved with commits, or the window
        // would reach past the middle).
        std::optional<std::int64_t> lastRowAt(std::size_t index) const {
            const std::size_t all = count();
            auto* file = database();
            if (!countRead || !file || index * 2 < all) return std::nullopt;
            const std::size_t fromEnd = all - index;
            if (fromEnd > lastIds.size()) {
                const std::size_t wanted = std::max({fromEnd, lastIds.size() * 2, kFirstWindow});
                if (wanted * 2 > all || db::fileChangeCount(*file) != commits) return std::nullopt;
                auto read = db::lastRowIds(results.core(), wanted);
                if (read.size() < wanted) return std::nullopt;
                lastIds = std::move(read);
            }
            return lastIds[lastIds.size() - fromEnd];
        }

        void readIds(std::size_t wanted) const {
            const std::size_t all = count();
            wanted = std::min(wanted, all);
            if (wanted * 2 > all) return keepAll(db::rowIds(results.core()));
            // One row past the window tells whether rows tie with its last one.
            auto read = db::firstRowIds(results.core(), wanted + 1);
            // Fewer rows than counted: commits not followed yet shrank the set, and this is its end.
            if (read.size() <= wanted) return keepAll(std::move(read));
            ids = withTies(std::move(read), wanted);
        }

        void keepAll(std::vector<std::int64_t> read) const {
            ids = std::move(read);
            counted = ids.size();
            countRead = true;
            lastIds.clear();
        }

        // The set's single sort key stored in its rows, if it has one.
        std::optional<db::SortDescriptor> sortKey() const {
            const auto keys = db::sortKeys(results.core());
            if (keys.size() != 1) return std::nullopt;
            return keys.front();
        }

        // The first `wanted` rows of `read` (which holds more) and the rows after them that tie
        // with the last of them on the sort key, so that following commits finds the same rows
        // up to its sort value and moves the count by the change alone. Reads further, twice as
        // far each time, while every row read ties.
        std::vector<std::int64_t> withTies(std::vector<std::int64_t> read, std::size_t wanted) const {
            auto* file = database();
            const auto key = sortKey();
            std::size_t end = wanted;
            if (file && key) {
                try {
                    const auto& type = Product::schema().className();
                    const auto bound = db::columnValues(*file, type, {read[wanted - 1]}, key->keyPath).front();
                    for (bool ended = false; !bound.isNull();) {
                        const std::vector<std::int64_t> next(read.begin() + static_cast<std::ptrdiff_t>(end), read.end());
                        const auto values = db::columnValues(*file, type, next, key->keyPath);
                        const auto differs =
                            std::find_if(values.begin(), values.end(), [&](const db::Value& v) { return !(v == bound); });
                        end += static_cast<std::size_t>(differs - values.begin());
                        if (differs != values.end()) break;
                        if (ended) {
                            counted = read.size();  // the set ends among the ties
                            break;
                        }
                        const std::size_t more = read.size() * 2;
                        if (more * 2 > count()) {
                            read = db::rowIds(results.core());
                            ended = true;
                        } else {
                            read = db::firstRowIds(results.core(), more);
                            ended = read.size() < more;
                        }
                        if (read.size() <= end) {
                            if (ended) counted = read.size();
                            break;
                        }
                    }
                } catch (const std::exception&) {
                    end = wanted;  // a key the rows do not store: the window has no ties
                }
            }
            read.resize(std::min(end, read.size()));
            return read;
        }

        Product productAt(std::size_t index) const {
            if (index >= count()) return Product();
            std::optional<std::int64_t> row = index < ids.size() ? std::optional(ids[index]) : lastRowAt(index);
            if (!row) {
                readIds(std::max({index + 1, ids.size() * 2, kFirstWindow}));
                if (index < ids.size()) row = ids[index];
            }
            auto* file = database();
            if (!row || !file) return Product();
            // Inside a write a kept handle may not have read the write's changes yet.
            const bool keepable = !file->isInWriteTransaction();
            if (keepable) {
                const auto changes = db::fileChangeCount(*file);
                if (loadedAt != changes) {
                    loaded.clear();
                    loadedAt = changes;
                }
                if (const auto kept = loaded.find(*row); kept != loaded.end() && !kept->second.isInvalidated()) {
                    return kept->second;
                }
            }
            Product product(db::objectWithRowId(*file, Product::schema().className(), *row));
            if (product.isInvalidated()) return Product();
            if (keepable) {
                if (loaded.size() >= kKeptHandles) loaded.clear();
                loaded.insert_or_assign(*row, product);
            }
            return product;
        }

        // The window of first rows as the commits left it, without counting the set or ordering
        // all of it: the rows up to the sort value of the last row read, found along the sort's
        // index (and a list's own). None when the set has no single sort key stored in its rows, or nothing is read.
        std::optional<std::vector<std::int64_t>> windowAfterCommits(db::Database& file) const {
            const auto key = sortKey();
            if (ids.empty() || !key) return std::nullopt;
            try {
                const auto values = db::columnValues(file, Product::schema().className(), ids, key->keyPath);
                // The last row read that the commits kept (a deleted row reads as null).
                const auto bound = std::find_if(values.rbegin(), values.rend(), [](const db::Value& v) { return !v.isNull(); });
                if (bound == values.rend()) return std::nullopt;
                // A list's rows (a category's products): picked along the list's and the key's
                // indexes, where the condition below would read each of the list's records.
                if (auto along = db::listRowIdsUpTo(results.core(), *bound)) return along;
                const auto within = results.filter(key->ascending ? "%K <= %@" : "%K >= %@", key->keyPath, *bound);
                if (!within.error().empty()) return std::nullopt;
                return db::rowIds(within.core());
            } catch (const std::exception&) {
                return std::nullopt;  // a key the rows do not store: the set is read again
            }
        }

        bool followCommits() const {
            auto* file = database();
            if (!counted || !file) return false;
            const auto now = db::fileChangeCount(*file);
            if (now == commits) return false;
            // Rows read from the end stand at indexes only an exact count gives: counted again.
            const bool readFromEnd = !lastIds.empty();
            lastIds.clear();
            if (auto window = readFromEnd ? std::nullopt : windowAfterCommits(*file)) {
                // The rows past the window keep their count: an update changes a few products, and
                // the strip shows the window. Reading on past it corrects the count at the end.
                *counted = *counted >= ids.size() ? *counted - ids.size() + window->size() : window->size();
                countRead = false;
                ids = std::move(*window);
                commits = now;
                return true;
            }
            const std::size_t window = ids.size();
            counted.reset();
            ids.clear();
            if (window > 0) readIds(window);
            count();
            return true;
        }
    };

    const ResultRows* resultRows() const {
        const auto* rows = std::get_if<std::shared_ptr<ResultRows>>(&products_);
        return rows ? rows->get() : nullptr;
    }

    std::variant<std::vector<Product>, std::shared_ptr<ResultRows>, ShelfIdPages> products_;
};

}  // namespace kartova
