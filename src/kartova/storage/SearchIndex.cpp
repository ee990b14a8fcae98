#include "kartova/storage/SearchIndex.hpp"

#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/FileChanges.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace kartova {

namespace {

struct Slot {
    std::filesystem::path file;
    std::uint64_t generation = 0;
    std::uint64_t fileChanges = 0;
    std::shared_ptr<const SearchIndex> index;
};

struct Registry {
    std::mutex mutex;
    std::uint64_t generation = 1;
    std::array<Slot, 2> slots;  // by folding mode
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::string SearchIndex::fold(std::string_view text, bool ignoreDiacritics) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    if (ignoreDiacritics) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString decomposed = nfd->normalize(s, status);
            if (U_SUCCESS(status)) {
                icu::UnicodeString stripped;
                for (std::int32_t i = 0; i < decomposed.length();) {
                    const UChar32 c = decomposed.char32At(i);
                    if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
                    i += U16_LENGTH(c);
                }
                s = stripped;
            }
        }
    }
    s.foldCase();
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::shared_ptr<const SearchIndex> SearchIndex::of(db::Database& database, bool ignoreDiacritics) {
    auto& r = registry();
    const auto& file = database.configuration().file;
    // Taken before reading, so a commit during the build leaves the index stale, not wrong.
    const auto fileChanges = db::fileChangeCount(database);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(r.mutex);
        const auto& slot = r.slots[ignoreDiacritics ? 1 : 0];
        if (slot.index && slot.file == file && slot.generation == r.generation && slot.fileChanges == fileChanges) {
            return slot.index;
        }
        generation = r.generation;
    }
    // Built outside the lock: a concurrent search may build the same index; the last one stays.
    auto index = std::make_shared<SearchIndex>();
    const auto products = database.objects<Product>().sorted({{"productRank", false}});
    index->entries_.reserve(products.count());
    index->fieldStarts_.reserve(products.count() * kFields + 1);
    for (const auto& product : products) {
        index->addEntry({product.productId(), product.productRank(), product.productIsActive()},
                        {fold(product.productName(), ignoreDiacritics), fold(product.productSecondTitle(), ignoreDiacritics),
                         fold(product.productBrand(), ignoreDiacritics), fold(product.productKeywords(), ignoreDiacritics)});
    }
    index->fieldStarts_.push_back(index->texts_.size());
    // Categories in storage order, as the product's backlink lists them: ties keep the first.
    for (const auto& category : database.objects<Categories>()) {
        if (!category.categoryChildren().isEmpty()) continue;
        const auto list = category.categoryProducts();
        const auto products = list.count();
        const auto name = category.categoryName();
        for (const auto& product : list) {
            auto [it, added] = index->leaves_.try_emplace(product.productId(), Leaf{products, name});
            if (!added && products < it->second.products) it->second = Leaf{products, name};
        }
    }
    std::lock_guard lock(r.mutex);
    if (generation == r.generation) r.slots[ignoreDiacritics ? 1 : 0] = {file, generation, fileChanges, index};
    return index;
}

void SearchIndex::invalidate() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    ++r.generation;
    for (auto& slot : r.slots) slot = Slot();
}

const std::string* SearchIndex::categoryName(const std::string& productId) const {
    auto it = leaves_.find(productId);
    return it == leaves_.end() ? nullptr : &it->second.name;
}

void SearchIndex::addEntry(Entry entry, const std::array<std::string, kFields>& fields) {
    entries_.push_back(std::move(entry));
    for (const auto& field : fields) {
        fieldStarts_.push_back(texts_.size());
        texts_ += field;
        texts_ += '\0';
    }
}

std::vector<char> SearchIndex::matches(const std::string& foldedWord) const {
    // Every text contains the empty word.
    std::vector<char> found(entries_.size(), foldedWord.empty() ? 1 : 0);
    if (foldedWord.empty()) return found;
    const char* const begin = texts_.data();
    const std::size_t size = texts_.size();
    std::size_t from = 0;
    while (from < size) {
        const void* hit = ::memmem(begin + from, size - from, foldedWord.data(), foldedWord.size());
        if (!hit) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
        const auto field = static_cast<std::size_t>(std::upper_bound(fieldStarts_.begin(), fieldStarts_.end(), at) -
                                                    fieldStarts_.begin()) - 1;
        // A hit that runs past its text's end (the word holds a NUL) is no hit.
        if (at + foldedWord.size() < fieldStarts_[field + 1]) {
            const auto entry = field / kFields;
            found[entry] = 1;
            from = fieldStarts_[(entry + 1) * kFields];  // the next product's texts
        } else {
            from = at + 1;
        }
    }
    return found;
}

std::vector<std::string> SearchIndex::candidates(const std::vector<std::string>& foldedWords,
                                                 const std::vector<std::string>& alsoIds, std::size_t limit) const {
    const std::unordered_set<std::string_view> extra(alsoIds.begin(), alsoIds.end());
    std::vector<char> any(entries_.size(), 0);
    for (const auto& word : foldedWords) {
        const auto hits = matches(word);
        for (std::size_t i = 0; i < any.size(); ++i) any[i] = static_cast<char>(any[i] | hits[i]);
    }
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < entries_.size() && ids.size() < limit; ++i) {
        const auto& entry = entries_[i];
        if (entry.active && (any[i] || extra.count(entry.id) > 0)) ids.push_back(entry.id);
    }
    return ids;
}

std::vector<std::string> SearchIndex::containing(const std::vector<std::string>& foldedWords, bool allWords) const {
    std::vector<char> selected(entries_.size(), allWords ? 1 : 0);
    for (const auto& word : foldedWords) {
        const auto hits = matches(word);
        for (std::size_t i = 0; i < selected.size(); ++i) {
            selected[i] = static_cast<char>(allWords ? (selected[i] & hits[i]) : (selected[i] | hits[i]));
        }
    }
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (selected[i]) ids.push_back(entries_[i].id);
    }
    return ids;
}

}  // namespace kartova
