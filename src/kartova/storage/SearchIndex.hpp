#pragma once

#include "objectdb/Database.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kartova {

/// Case- (and optionally diacritics-) folded copies of the searched product texts, so the text
/// search scans memory instead of folding every catalogue row in SQL on each keystroke. Built
/// once per catalogue and folding mode, again after any commit to the catalogue file; the
/// database re-checks the candidates it gives.
class SearchIndex {
public:
    /// The index of the catalogue `database` belongs to (built on first use; any thread).
    static std::shared_ptr<const SearchIndex> of(db::Database& database, bool ignoreDiacritics);
    /// Drops every index (the catalogue changed).
    static void invalidate();

    /// Folds text the way the database's CONTAINS[c] / CONTAINS[cd] do.
    static std::string fold(std::string_view text, bool ignoreDiacritics);

    /// Ids of active products whose name, second title, brand or keywords contain one of the
    /// folded words, or whose id is in `alsoIds`; highest rank first, at most `limit`.
    std::vector<std::string> candidates(const std::vector<std::string>& foldedWords,
                                        const std::vector<std::string>& alsoIds, std::size_t limit) const;

    /// Ids of products, active or not, whose name, second title, brand or keywords contain
    /// every folded word (`allWords`) or one of them, each word in any of the four texts.
    std::vector<std::string> containing(const std::vector<std::string>& foldedWords, bool allWords) const;
    /// The number of products the index covers, active or not.
    std::size_t size() const { return entries_.size(); }

    /// The name of the product's own category (the leaf listing the fewest products), as
    /// Product::productCategory() finds it; none when no leaf lists it.
    const std::string* categoryName(const std::string& productId) const;

private:
    static constexpr std::size_t kFields = 4;
    struct Entry {
        std::string id;
        double rank = 0;
        bool active = false;
    };
    void addEntry(Entry entry, const std::array<std::string, kFields>& fields);
    /// Per product, whether one of its texts contains the folded word.
    std::vector<char> matches(const std::string& foldedWord) const;

    std::vector<Entry> entries_;  // every product, highest rank first
    // The folded texts of all products in one buffer, each text followed by a NUL, so one word
    // is one scan of the buffer; fieldStarts_[k] is where text k begins (kFields per product,
    // plus the end of the buffer).
    std::string texts_;
    std::vector<std::size_t> fieldStarts_;
    struct Leaf {
        std::size_t products = 0;
        std::string name;
    };
    // Reading a product's categories is a scan of every category's list in the database, so
    // the whole mapping is read in one pass.
    std::unordered_map<std::string, Leaf> leaves_;
};

}  // namespace kartova
