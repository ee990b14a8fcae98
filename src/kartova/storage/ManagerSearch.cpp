#include "kartova/storage/ManagerSearch.hpp"

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/storage/catalog/ProductCategories.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>

namespace kartova::Manager {

// computeRank with the product's category name already found.
double scoreOf(const Product& product, const std::vector<std::string>& words, const std::string* categoryName);

namespace {

constexpr std::size_t kScoredProducts = 100;
constexpr std::string_view kGeresh = "\u05F3";
constexpr std::u32string_view kSeparators = U"!@#$%^&()_+{}[]|<>,.~/:;?-=\\\u00A5\u00A3\u2022\u00A2";

using Clock = std::chrono::steady_clock;

// The thread of the latest search; main thread only.
std::shared_ptr<dispatch::Thread>& searchThread() {
    static auto* slot = [] {
        auto* s = new std::shared_ptr<dispatch::Thread>();
        foundation::registerSharedInstanceReset("kartova.Manager.searchThread", [s] {
            if (*s) (*s)->cancel();
            s->reset();
        });
        return s;
    }();
    return *slot;
}

// Calls `f` with each code point of UTF-8 text and the byte range it spans.
template <class F>
void forEachCodePoint(std::string_view text, F&& f) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        f(c, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    }
}

bool isSpace(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

std::string lowercased(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t length) {
        if (c < 0) {
            out.append(text.substr(start, length));
            return;
        }
        char buffer[U8_MAX_LENGTH];
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(buffer), n, u_tolower(c));
        out.append(buffer, static_cast<std::size_t>(n));
    });
    return out;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty() || text.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
        out.append(text, pos, at - pos);
        out.append(to);
        pos = at + from.size();
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

bool isNumeric(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void deliverOnMain(const SearchCallback& success, std::optional<std::vector<std::string>> ids, bool cancelled) {
    dispatch::DispatchQueue::main().async(
        [success, ids = std::move(ids), cancelled]() mutable { success(std::move(ids), cancelled); });
}

// The products whose first variant's price lies in [N, N + 0.99] for a numeric word N. The
// catalogue prices variants, not products: the first variant stands for the product.
std::vector<std::string> pricedProductIds(std::string_view word, db::Database& database) {
    std::vector<std::string> ids;
    if (!isNumeric(word)) return ids;
    double n = 0;
    std::from_chars(word.data(), word.data() + word.size(), n);
    const auto candidates = database.objects<Product>().filter(
        "ANY productVariants.productVariantInventoryPrice BETWEEN {%f, %f}", n, n + 0.99);
    for (const auto& product : candidates) {
        const auto price = product.productInventoryPrice();
        if (price && *price >= n && *price <= n + 0.99) ids.push_back(product.productId());
    }
    return ids;
}

db::Predicate wordPredicate(std::string_view word, bool ignoreDiacritics, std::vector<std::string> pricedIds) {
    const std::string m = ignoreDiacritics ? "[cd]" : "[c]";
    const std::string fields = "productName CONTAINS" + m + " %@ OR productSecondTitle CONTAINS" + m +
                               " %@ OR productBrand CONTAINS" + m + " %@ OR productKeywords CONTAINS" + m + " %@";
    const std::string w(word);
    auto text = db::Predicate::format(fields, w, w, w, w);
    if (!isNumeric(word)) return text;
    return db::Predicate::orPredicates({text, db::Predicate::format("productId IN %@", pricedIds)});
}

// The search body, on the search thread; returns at a check when cancelled.
void runSearch(dispatch::Thread& thread, std::string text, bool ignoreDiacritics, const SearchCallback& success) {
    auto cancelled = [&] {
        if (!thread.isCancelled()) return false;
        success(std::nullopt, true);
        return true;
    };
    if (cancelled()) return;
    const auto start = Clock::now();
    auto database = db::Database::open();
    if (!database) return deliverOnMain(success, std::nullopt, true);

    text = prepareSearchText(std::move(text));
    const auto words = searchWords(text);
    if (words.empty()) return deliverOnMain(success, std::nullopt, true);

    // The words are looked up in the catalogue's search tables (the predicate compiles to
    // them); the rank order puts the best candidates first.
    std::vector<db::Predicate> predicates;
    for (const auto& word : words) predicates.push_back(wordPredicate(word, ignoreDiacritics, pricedProductIds(word, *database)));
    if (cancelled()) return;
    const auto matching = database->objects<Product>()
                              .filter("productIsActive == %@", true)
                              .filter(db::Predicate::orPredicates(predicates))
                              .sorted({rankOrder()});

    struct Scored {
        double score;
        Product product;
    };
    std::vector<Scored> scored;
    // The scored products are the first rows alone (the whole match set is never read here), and
    // their own categories are found in a few reads for all of them.
    const auto rows = db::firstRowIds(matching.core(), kScoredProducts);
    const auto categories = productCategoriesOf(*database, rows);
    const auto count = rows.size();
    scored.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto product = matching[i];
        const auto& category = i < categories.size() ? categories[i] : std::nullopt;
        const auto name = category ? std::optional(category->categoryName()) : std::nullopt;
        const double score = scoreOf(product, words, name ? &*name : nullptr);
        scored.push_back({score, std::move(product)});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    if (cancelled()) return;
    std::vector<Product> products;
    products.reserve(scored.size());
    for (auto& s : scored) products.push_back(std::move(s.product));
    sortResultProducts(products);

    std::vector<std::string> ids;
    ids.reserve(products.size());
    for (const auto& product : products) ids.push_back(product.productId());
    Utilities::print("Search ", text, " DONE! items ", ids.size(), " finished in: ", secondsSince(start));
    if (cancelled()) return;
    if (ids.empty()) return deliverOnMain(success, std::nullopt, false);
    if (ids.size() >= 2) std::swap(ids[0], ids[1]);
    deliverOnMain(success, std::move(ids), false);
}

}  // namespace

bool isBlank(std::string_view text) {
    bool blank = true;
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) { blank = blank && isSpace(c); });
    return blank;
}

std::string prepareSearchText(std::string text) {
    replaceAll(text, kGeresh, "'");
    const auto& localized = catalogServices().localizedString;
    const std::string conjunction = localized ? localized("General.Conjunctions.Or") : std::string();
    if (!conjunction.empty()) replaceAll(text, " " + conjunction + " ", "|");
    return text;
}

std::vector<std::string> searchWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t pieceStart = 0;
    auto endPiece = [&](std::size_t end) {
        auto piece = std::string_view(text).substr(pieceStart, end - pieceStart);
        if (!piece.empty() && !isBlank(piece)) words.emplace_back(piece);
    };
    forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t length) {
        if (c < 0 || kSeparators.find(static_cast<char32_t>(c)) == std::u32string_view::npos) return;
        endPiece(start);
        pieceStart = start + length;
    });
    endPiece(text.size());
    return words;
}

db::Predicate buildPredicate(std::string_view word, bool ignoreDiacritics, db::Database* database) {
    std::shared_ptr<db::Database> opened;
    if (!database) {
        opened = db::Database::open();
        database = opened.get();
    }
    auto priced = database ? pricedProductIds(word, *database) : std::vector<std::string>();
    return wordPredicate(word, ignoreDiacritics, std::move(priced));
}

double computeRank(std::string_view word, std::string_view matchStr) {
    const auto t = lowercased(matchStr);
    const std::string w(word);
    double score = 0;
    if (t == w) score += 1200;
    if (t.starts_with(w)) score += 1200;
    if (t.starts_with(w + " ")) score += 1000;
    if (t.find(" " + w + " ") != std::string::npos) score += 500;
    if (t.find(w) != std::string::npos) score += 100;
    if (t.ends_with(" " + w)) score += 200;
    return score;
}

std::string priceText(double price) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, price);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

double computeRank(const Product& product, const std::vector<std::string>& words) {
    const auto category = product.productCategory();
    const auto name = category ? std::optional(category->categoryName()) : std::nullopt;
    return scoreOf(product, words, name ? &*name : nullptr);
}

double scoreOf(const Product& product, const std::vector<std::string>& words, const std::string* categoryName) {
    const auto name = product.productName();
    const auto brand = product.productBrand();
    const auto secondTitle = product.productSecondTitle();
    const auto price = product.productInventoryPrice();
    double score = 0;
    for (const auto& word : words) {
        if (price && isNumeric(word)) score += 4 * computeRank(word + ".", priceText(*price));
        score += 3 * computeRank(word, name) + 2 * computeRank(word, brand) + computeRank(word, secondTitle);
        if (categoryName) score += computeRank(word, *categoryName);
    }
    return score;
}

void sortResultProducts(std::vector<Product>& products) {
    const auto start = Clock::now();
    std::stable_partition(products.begin(), products.end(), [](const Product& p) {
        return p.productInventoryAvailable() && p.productIsActive();
    });
    Utilities::print("sort search result items ", products.size(), "  in: ", secondsSince(start));
}

namespace {

// Which search may still answer: every new search and every cancel moves it on, and an answer
// is checked against it on the main queue, after any cancel that came while it was on its way.
std::uint64_t& searchGeneration() {
    static std::uint64_t generation = 0;
    return generation;
}

}  // namespace

bool searchInProgress() {
    const auto& slot = searchThread();
    return slot && !slot->isFinished();
}

void cancelSearch() {
    ++searchGeneration();
    if (auto& slot = searchThread()) slot->cancel();
}

void DBGetProductsWithSearchText(const std::string& text, bool ignoreDiacritics, SearchCallback success) {
    const auto generation = ++searchGeneration();
    if (isBlank(text)) {
        if (auto& slot = searchThread()) slot->cancel();
        success(std::nullopt, false);
        return;
    }
    auto& slot = searchThread();
    if (slot) slot->cancel();
    SearchCallback guarded = [generation, success = std::move(success)](std::optional<std::vector<std::string>> ids,
                                                                         bool cancelled) {
        success(std::move(ids), cancelled || generation != searchGeneration());
    };
    // The thread owns itself while it runs, so a newer search never waits for an older one.
    auto self = std::make_shared<std::shared_ptr<dispatch::Thread>>();
    auto thread = std::make_shared<dispatch::Thread>(
        text, [self, text, ignoreDiacritics, success = std::move(guarded)](dispatch::Thread& current) {
            auto keepAlive = std::move(*self);
            runSearch(current, text, ignoreDiacritics, success);
        });
    *self = thread;
    slot = thread;
    thread->start();
}

}  // namespace kartova::Manager
