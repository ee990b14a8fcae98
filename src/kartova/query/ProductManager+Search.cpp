#include "kartova/query/ProductManager.hpp"

#include "kartova/query/SearchScope.hpp"
#include "kartova/query/SearchWords.hpp"
#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/ProductCategories.hpp"
#include "kartova/util/Utilities.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/StopReads.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace kartova {

namespace {

// Ranking reads every scored product; the best this many by rank are scored and returned.
constexpr std::size_t kRankedProducts = 100;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string nfc(const std::string& text) {
    // ASCII text is its own normal form.
    if (isAscii(text)) return text;
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    auto normalized = normalizer->normalize(s, status);
    if (U_FAILURE(status)) return text;
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

bool cancelledNow() {
    const auto* thread = dispatch::Thread::current();
    return thread && thread->isCancelled();
}

// The text as ranking compares it: lower case, composed. Most catalogue text is ASCII, where
// that is ASCII's own lower case, and a search ranks a hundred products' texts.
std::string rankingForm(const std::string& text) {
    if (!isAscii(text)) return nfc(searchLowercased(text));
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The points of a word (composed) in a text in ranking form.
double rankPoints(const std::string& w, const std::string& t) {
    double points = 0;
    if (t == w) points += 1200;
    if (t.starts_with(w + " ")) points += 1000;
    if (t.find(" " + w + " ") != std::string::npos) points += 500;
    if (t.find(w) != std::string::npos) points += 100;
    if (t.ends_with(" " + w)) points += 200;
    return points;
}

}  // namespace

double computeRank(const std::string& word, const std::string& matchStr) {
    return rankPoints(nfc(word), rankingForm(matchStr));
}

double computeRank(const Product& product, const std::vector<std::string>& words, const std::string* categoryName) {
    if (words.empty()) return 0;
    const auto name = rankingForm(product.productName());
    const auto brand = rankingForm(product.productBrand());
    const auto secondTitle = rankingForm(product.productSecondTitle());
    const auto category = categoryName ? rankingForm(*categoryName) : std::string();
    double score = 0;
    for (const auto& word : words) {
        const auto w = nfc(word);
        score += 3 * rankPoints(w, name);
        score += 2 * rankPoints(w, brand);
        score += rankPoints(w, secondTitle);
        if (categoryName) score += rankPoints(w, category);
    }
    return score;
}

std::optional<std::vector<std::string>> ProductManager::applyProductsFiltersForSearch(const SearchIdsBlock& first) {
    return applyProductsFiltersForSearch(snapshot(), first);
}

std::optional<std::vector<std::string>> ProductManager::applyProductsFiltersForSearch(const Request& request,
                                                                                     const SearchIdsBlock& first) {
    const auto predicate = ProductsFilterType::buildProductPredicate(request.queries, false);
    std::string text;
    for (const auto& filter : request.queries) {
        if (filter.kind != ProductsFilterType::Kind::search) continue;
        text = filter.text;
        if (!text.empty() && !Manager::isBlank(text)) break;
    }
    const auto database = makeRealmConnection();
    if (!database) {
        if (first) first(std::vector<std::string>());
        return std::vector<std::string>();
    }

    // The search words are looked up in the catalogue's search tables by the predicate itself;
    // the rank order makes the best candidates the first rows.
    const auto products = database->objects<Product>().filter(predicate).sorted({{"productRank", false}});
    // The shopper sees the scored candidates, the first rows. On a connection that holds the
    // file's pages the whole match set of a catalogue of moderate size costs little more and
    // reads the search tables once: it comes first. After a change or a launch the pages are
    // read anew, and on a large catalogue the whole set's seeks outgrow the rank index's walk:
    // there the first rows alone (found along the rank index) come well before the whole set.
    if (db::readSinceFileChanged(*database) && db::lastRowId(*database, "Product") <= searchWholeMatchSetFirstUpTo) {
        products.core().loadAll();
    }
    const auto rows = db::firstRowIds(products.core(), kRankedProducts);
    if (cancelledNow()) return std::nullopt;

    const auto words = ProductsFilterType::splitToWords(text);
    struct Scored {
        double score;
        Product product;
    };
    std::vector<Scored> scored;
    const auto count = rows.size();
    scored.reserve(count);
    // The scored products' own categories in a few reads for all of them.
    const auto categories = productCategoriesOf(*database, rows);
    for (std::size_t i = 0; i < count; ++i) {
        auto product = products[i];
        const auto& category = i < categories.size() ? categories[i] : std::nullopt;
        const auto categoryName = category ? std::optional(category->categoryName()) : std::nullopt;
        const double score = computeRank(product, words, categoryName ? &*categoryName : nullptr);
        scored.push_back({score, std::move(product)});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    if (cancelledNow()) return std::nullopt;

    std::vector<Product> ordered;
    ordered.reserve(scored.size());
    for (auto& s : scored) ordered.push_back(std::move(s.product));
    Manager::sortResultProducts(ordered);

    std::optional<std::vector<std::string>> ids;
    if (!ordered.empty()) {
        ids.emplace();
        ids->reserve(ordered.size());
        for (const auto& product : ordered) ids->push_back(product.productId());
        if (ids->size() >= 2) std::swap((*ids)[0], (*ids)[1]);
    }
    if (first) first(ids);

    // The whole match set is read once, here: the shelf that receives the result counts and
    // shows it from these ids while the catalogue has not changed. A newer search cancels this
    // one: its read stops then rather than hold the query thread's core.
    if (cancelledNow()) return std::nullopt;
    try {
        db::StopReadsWhen stop(*database, cancelledNow);
        products.core().loadAll();
    } catch (const db::Error&) {
        if (cancelledNow()) return std::nullopt;
        throw;
    }
    {
        // A cancelled run leaves the newer run's result in place.
        std::lock_guard lock(mutex_);
        if (cancelledNow()) return std::nullopt;
        currentProducts_.emplace(products);
    }
    if (request.needFetchFilters) fetchFilters(products);
    if (cancelledNow()) return std::nullopt;
    return ids;
}

}  // namespace kartova
