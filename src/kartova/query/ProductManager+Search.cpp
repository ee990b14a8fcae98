#include "kartova/query/ProductManager.hpp"

#include "kartova/query/SearchScope.hpp"
#include "kartova/query/SearchWords.hpp"
#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/util/Utilities.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace kartova {

namespace {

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
    for (const auto& filter : request.queries) {
        if (filter.kind != ProductsFilterType::Kind::search) continue;
        text = filter.text;
        if (!text.empty() && !Manager::isBlank(text)) break;
    }
    const auto database = makeRealmConnection();
    if (!database) return std::vector<std::string>();

    // The search words are looked up in the catalogue's search tables by the predicate itself;
    // the rank order makes the best candidates the first rows.
    const auto products = database->objects<Product>().filter(predicate).sorted({{"productRank", false}});
    {
        // A cancelled run leaves the newer run's result in place.
        std::lock_guard lock(mutex_);
        if (cancelledNow()) return std::nullopt;
        currentProducts_.emplace(products);
    }
    if (request.needFetchFilters) fetchFilters(products);
    if (cancelledNow()) return std::nullopt;

    const auto words = ProductsFilterType::splitToWords(text);
    struct Scored {
        double score;
        Product product;
    };
    std::vector<Scored> scored;
    const auto count = std::min(products.count(), kRankedProducts);
    scored.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto product = products[i];
        const auto category = product.productCategory();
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

    std::vector<std::string> ids;
    ids.reserve(ordered.size());
    for (const auto& product : ordered) ids.push_back(product.productId());
    if (ids.empty()) return std::nullopt;
    if (ids.size() >= 2) std::swap(ids[0], ids[1]);
    return ids;
}

}  // namespace kartova
