#include "kartova/storage/SearchIndex.hpp"

#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

namespace kartova {

namespace {

struct Slot {
    std::filesystem::path file;
    std::uint64_t generation = 0;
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
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(r.mutex);
        const auto& slot = r.slots[ignoreDiacritics ? 1 : 0];
        if (slot.index && slot.file == file && slot.generation == r.generation) return slot.index;
        generation = r.generation;
    }
    // Built outside the lock: a concurrent search may build the same index; the last one stays.
    auto index = std::make_shared<SearchIndex>();
    const auto products = database.objects<Product>().sorted({{"productRank", false}});
    index->entries_.reserve(products.count());
    for (const auto& product : products) {
        index->entries_.push_back({product.productId(),
                                   product.productRank(),
                                   product.productIsActive(),
                                   {fold(product.productName(), ignoreDiacritics),
                                    fold(product.productSecondTitle(), ignoreDiacritics),
                                    fold(product.productBrand(), ignoreDiacritics),
                                    fold(product.productKeywords(), ignoreDiacritics)}});
    }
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
    if (generation == r.generation) r.slots[ignoreDiacritics ? 1 : 0] = {file, generation, index};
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

std::vector<std::string> SearchIndex::candidates(const std::vector<std::string>& foldedWords,
                                                 const std::vector<std::string>& alsoIds, std::size_t limit) const {
    const std::unordered_set<std::string_view> extra(alsoIds.begin(), alsoIds.end());
    std::vector<std::string> ids;
    for (const auto& entry : entries_) {
        if (ids.size() >= limit) break;
        if (!entry.active) continue;
        const bool match = extra.count(entry.id) > 0 || std::any_of(foldedWords.begin(), foldedWords.end(), [&](const std::string& w) {
                               return std::any_of(entry.fields.begin(), entry.fields.end(),
                                                  [&](const std::string& f) { return f.find(w) != std::string::npos; });
                           });
        if (match) ids.push_back(entry.id);
    }
    return ids;
}

std::vector<std::string> SearchIndex::containing(const std::vector<std::string>& foldedWords, bool allWords) const {
    const auto has = [](const Entry& entry, const std::string& word) {
        return std::any_of(entry.fields.begin(), entry.fields.end(),
                           [&](const std::string& f) { return f.find(word) != std::string::npos; });
    };
    std::vector<std::string> ids;
    for (const auto& entry : entries_) {
        const auto matches = [&](const std::string& w) { return has(entry, w); };
        if (allWords ? std::all_of(foldedWords.begin(), foldedWords.end(), matches)
                     : std::any_of(foldedWords.begin(), foldedWords.end(), matches)) {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

}  // namespace kartova
