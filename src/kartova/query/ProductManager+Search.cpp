#include "kartova/query/ProductManager.hpp"

#include "kartova/query/SearchScope.hpp"
#include "kartova/query/SearchWords.hpp"
#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/SearchIndex.hpp"
#include "kartova/util/Utilities.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace kartova {

namespace {

// Above this many candidates the id list costs more than the scan it saves.
constexpr std::size_t kMaxCandidates = 20000;
// Ranking reads every scored product; the best this many by rank are scored and returned.
constexpr std::size_t kRankedProducts = 100;

std::string nfc(const std::string& text) {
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

}  // namespace

std::optional<std::vector<std::string>> searchCandidates(db::Database& database,
                                                         const std::vector<ProductsFilterType>& queries) {
    for (const auto& filter : queries) {
        if (filter.kind != ProductsFilterType::Kind::search) continue;
        std::string text = filter.text;
        std::erase(text, '\\');
        const auto words = ProductsFilterType::splitToWords(text);
        if (words.empty()) continue;
        const bool orMode = text.find(" or ") != std::string::npos;
        std::vector<std::string> folded;
        folded.reserve(words.size());
        for (const auto& word : words) folded.push_back(SearchIndex::fold(word, filter.ignoreDiacritics));
        return SearchIndex::of(database, filter.ignoreDiacritics)->containing(folded, !orMode);
    }
    return std::nullopt;
}

db::Results<Product> candidateScope(db::Database& database, const std::optional<std::vector<std::string>>& candidates,
                                    std::size_t limit) {
    auto all = database.objects<Product>();
    if (!candidates) return all;
    if (limit && candidates->size() > limit) {
        const std::vector<std::string> best(candidates->begin(), candidates->begin() + static_cast<std::ptrdiff_t>(limit));
        if (best.size() > kMaxCandidates) return all;
        return all.filter("productId IN %@", best);
    }
    if (candidates->size() > kMaxCandidates) return all;
    return all.filter("productId IN %@", *candidates);
}

db::Results<Product> searchScope(db::Database& database, const std::vector<ProductsFilterType>& queries,
                                 std::size_t limit) {
    return candidateScope(database, searchCandidates(database, queries), limit);
}

double computeRank(const std::string& word, const std::string& matchStr) {
    const auto t = nfc(searchLowercased(matchStr));
    const auto w = nfc(word);
    double points = 0;
    if (t == w) points += 1200;
    if (t.starts_with(w + " ")) points += 1000;
    if (t.find(" " + w + " ") != std::string::npos) points += 500;
    if (t.find(w) != std::string::npos) points += 100;
    if (t.ends_with(" " + w)) points += 200;
    return points;
}

double computeRank(const Product& product, const std::vector<std::string>& words, const std::string* categoryName) {
    if (words.empty()) return 0;
    const auto name = product.productName();
    const auto brand = product.productBrand();
    const auto secondTitle = product.productSecondTitle();
    double score = 0;
    for (const auto& word : words) {
        score += 3 * computeRank(word, name);
        score += 2 * computeRank(word, brand);
        score += computeRank(word, secondTitle);
        if (categoryName) score += computeRank(word, *categoryName);
    }
    return score;
}

std::optional<std::vector<std::string>> ProductManager::applyProductsFiltersForSearch() {
    return applyProductsFiltersForSearch(snapshot());
}

std::optional<std::vector<std::string>> ProductManager::applyProductsFiltersForSearch(const Request& request) {
    const auto predicate = ProductsFilterType::buildProductPredicate(request.queries, false);
    std::string text;
    bool ignoreDiacritics = false;
    for (const auto& filter : request.queries) {
        if (filter.kind != ProductsFilterType::Kind::search) continue;
        text = filter.text;
        ignoreDiacritics = filter.ignoreDiacritics;
        if (!text.empty() && !Manager::isBlank(text)) break;
    }
    const auto database = makeRealmConnection();
    if (!database) return std::vector<std::string>();

    // The index is read once; the whole result and its best candidates are both narrowed by it.
    const auto candidates = searchCandidates(*database, request.queries);
    const auto products = candidateScope(*database, candidates, 0).filter(predicate).sorted({{"productRank", false}});
    {
        // A cancelled run leaves the newer run's result in place.
        std::lock_guard lock(mutex_);
        if (cancelledNow()) return std::nullopt;
        currentProducts_.emplace(products);
    }
    if (request.needFetchFilters) fetchFilters(products);
    if (cancelledNow()) return std::nullopt;

    const auto words = ProductsFilterType::splitToWords(text);
    const auto index = SearchIndex::of(*database, ignoreDiacritics);
    // The best candidates by rank usually are the best results by rank: then only they are read.
    // When the other filters turn some of them down, the whole result decides.
    auto ranked =
        candidateScope(*database, candidates, kRankedProducts).filter(predicate).sorted({{"productRank", false}});
    if (ranked.count() < kRankedProducts) ranked = products;
    struct Scored {
        double score;
        Product product;
    };
    std::vector<Scored> scored;
    const auto count = std::min(ranked.count(), kRankedProducts);
    scored.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto product = ranked[i];
        const auto* category = index->categoryName(product.productId());
        const double score = computeRank(product, words, category);
        scored.push_back({score, std::move(product)});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    if (cancelledNow()) return std::nullopt;

    std::vector<Product> ordered;
    ordered.reserve(scored.size());
    for (auto& s : scored) ordered.push_back(std::move(s.product));
    Manager::sortResultProducts(ordered);

    std::vector<std::string> ids;
    ids.reserve(ordered.size());
    for (const auto& product : ordered) ids.push_back(product.productId());
    if (ids.empty()) return std::nullopt;
    if (ids.size() >= 2) std::swap(ids[0], ids[1]);
    return ids;
}

}  // namespace kartova
