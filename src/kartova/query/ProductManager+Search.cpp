#include "kartova/query/ProductManager.hpp"

#include "kartova/query/SearchScope.hpp"
#include "kartova/query/SearchWords.hpp"
#include "kartova/storage/CatalogueSearchFile.hpp"
#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/ProductCategories.hpp"
#include "kartova/util/Utilities.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/SearchFile.hpp"
#include "objectdb/StopReads.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <unordered_map>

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
// (Looked up in place: a search scores a hundred products' texts, and each padded copy of the
// word was an allocation.)
double rankPoints(const std::string& w, const std::string& t) {
    double points = 0;
    const std::size_t n = w.size();
    if (t == w) points += 1200;
    if (t.size() > n && t.starts_with(w) && t[n] == ' ') points += 1000;
    // " w " somewhere: an occurrence with a space on each side.
    for (std::size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
        if (at > 0 && t[at - 1] == ' ' && at + n < t.size() && t[at + n] == ' ') {
            points += 500;
            break;
        }
    }
    if (t.find(w) != std::string::npos) points += 100;
    if (t.size() > n && t.ends_with(w) && t[t.size() - n - 1] == ' ') points += 200;
    return points;
}

// The names of the own categories of products a search scored, valid until a commit writes
// categories (their lists, counts or names decide each product's own one): a shopper's searches
// score many of the same products again, and reading the categories took a tenth of a search.
// The catalogue's few categories are kept too (each one's leaf count and name), so a product
// not scored before costs only the read of the lists that hold it, not its categories' records.
class ScoredCategoryNames {
public:
    using Names = std::vector<std::optional<std::string>>;

    Names of(db::Database& database, const std::vector<std::int64_t>& rows) {
        // Inside a write the file may already differ from what was committed.
        if (database.isInWriteTransaction()) return read(database, rows, nullptr);
        const auto& file = database.configuration().file;
        const auto changes = db::typeChangeCount(database, "Categories");
        Names names(rows.size());
        std::vector<std::int64_t> unknown;
        std::vector<std::size_t> at;
        std::unordered_map<std::int64_t, Category> categories;
        {
            std::lock_guard lock(mutex_);
            if (file_ != file || changes_ != changes) {
                names_.clear();
                categories_.clear();
                file_ = file;
                changes_ = changes;
            }
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto it = names_.find(rows[i]);
                if (it != names_.end()) {
                    names[i] = it->second;
                } else {
                    unknown.push_back(rows[i]);
                    at.push_back(i);
                }
            }
            if (!unknown.empty()) categories = categories_;
        }
        if (unknown.empty()) return names;
        auto found = read(database, unknown, &categories);
        std::lock_guard lock(mutex_);
        const bool keep = file_ == file && changes_ == changes;
        if (keep && names_.size() + found.size() > kKept) names_.clear();
        if (keep) categories_ = std::move(categories);
        for (std::size_t j = 0; j < unknown.size(); ++j) {
            if (keep) names_[unknown[j]] = found[j];
            names[at[j]] = std::move(found[j]);
        }
        return names;
    }

private:
    static constexpr std::size_t kKept = 20000;

    // What a product's own category is chosen by, and what the score reads of it.
    struct Category {
        bool leaf = false;
        std::optional<std::size_t> products;  // read only where a product is listed by several leaves
        std::string name;
    };

    // Each product's own category's name; the categories in `known` (by row) are not read again,
    // and those read are added to it.
    static Names read(db::Database& database, const std::vector<std::int64_t>& rows,
                      std::unordered_map<std::int64_t, Category>* known) {
        std::unordered_map<std::int64_t, Category> local;
        auto& categories = known ? *known : local;
        const auto categoryAt = [&](std::int64_t row) -> Category& {
            auto it = categories.find(row);
            if (it == categories.end()) {
                Categories category(db::objectWithRowId(database, "Categories", row));
                const bool leaf = isLeafCategory(category, database);
                // A parent is never a product's own category: its name is not read.
                it = categories.emplace(row, Category{leaf, std::nullopt, leaf ? category.categoryName() : std::string()})
                         .first;
            }
            return it->second;
        };
        const auto own = productCategoryRowsOf(
            database, rows, [&](std::int64_t row) { return categoryAt(row).leaf; },
            [&](std::int64_t row) {
                auto& entry = categoryAt(row);
                if (!entry.products) {
                    Categories category(db::objectWithRowId(database, "Categories", row));
                    entry.products = leafCategoryProductCount(category, database).value_or(0);
                }
                return *entry.products;
            });
        Names names(rows.size());
        for (std::size_t i = 0; i < rows.size() && i < own.size(); ++i) {
            if (own[i]) names[i] = categories.at(*own[i]).name;
        }
        return names;
    }

    std::mutex mutex_;
    std::filesystem::path file_;
    std::uint64_t changes_ = 0;
    std::unordered_map<std::int64_t, std::optional<std::string>> names_;
    std::unordered_map<std::int64_t, Category> categories_;
};

ScoredCategoryNames& scoredCategoryNames() {
    static ScoredCategoryNames names;
    return names;
}

// What a search scores each of its first rows by and shows of it.
struct Candidate {
    std::string id;
    std::string name;
    std::string brand;
    std::string secondTitle;
    bool shown = false;  // available and active
    std::optional<std::string> category;
};

// The candidates' ids as the shelf shows them: by score, available and active ones first (as
// sortResultProducts orders whole products), the first two swapped; none for no candidate.
std::optional<std::vector<std::string>> scoredIds(const std::vector<Candidate>& candidates,
                                                  const std::vector<std::string>& words) {
    struct Scored {
        double score;
        std::size_t row;
    };
    std::vector<Scored> scored;
    scored.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& c = candidates[i];
        scored.push_back({computeRank(c.name, c.brand, c.secondTitle, words, c.category ? &*c.category : nullptr), i});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::stable_partition(scored.begin(), scored.end(), [&](const Scored& s) { return candidates[s.row].shown; });
    std::optional<std::vector<std::string>> ids;
    if (!scored.empty()) {
        ids.emplace();
        ids->reserve(scored.size());
        for (const auto& s : scored) ids->push_back(candidates[s.row].id);
        if (ids->size() >= 2) std::swap((*ids)[0], (*ids)[1]);
    }
    return ids;
}

}  // namespace

double computeRank(const std::string& word, const std::string& matchStr) {
    return rankPoints(nfc(word), rankingForm(matchStr));
}

double computeRank(const Product& product, const std::vector<std::string>& words, const std::string* categoryName) {
    return computeRank(product.productName(), product.productBrand(), product.productSecondTitle(), words,
                       categoryName);
}

double computeRank(const std::string& productName, const std::string& productBrand,
                   const std::string& productSecondTitle, const std::vector<std::string>& words,
                   const std::string* categoryName) {
    if (words.empty()) return 0;
    const auto name = rankingForm(productName);
    const auto brand = rankingForm(productBrand);
    const auto secondTitle = rankingForm(productSecondTitle);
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

std::optional<std::optional<std::vector<std::string>>> ProductManager::searchFromSearchFile(
    const Request& request, const db::Predicate& predicate, const std::vector<std::string>& words,
    const SearchIdsBlock& first) {
    // The file answers a search alone: a filter besides it, or a word the trigrams cannot look
    // up, goes to the catalogue.
    if (request.queries.size() != 1 || request.queries.front().kind != ProductsFilterType::Kind::search) return std::nullopt;
    const auto& filter = request.queries.front();
    std::string text = filter.text;
    std::erase(text, '\\');
    if (text.empty() || Manager::isBlank(text)) return std::nullopt;
    const bool any = text.find(" or ") != std::string::npos;
    const auto configuration = db::Configuration::defaultConfiguration();
    // A connection to the catalogue at hand holds its schema and maybe its pages: it answers.
    if (db::connectionAtHand(configuration.file)) return std::nullopt;
    db::SearchFileState state = db::SearchFileState::unusable;
    auto match = db::matchSearchFile(configuration, CatalogueSearchFile::layout(), filter.ignoreDiacritics ? 3 : 1,
                                     ProductsFilterType::splitToWords(text), any, kRankedProducts, &state);
    if (!match) {
        if (state == db::SearchFileState::unusable) CatalogueSearchFile::foundUnusable(configuration);
        return std::nullopt;
    }
    // Answered, with no ids: a newer search cancelled this one.
    const std::optional<std::optional<std::vector<std::string>>> cancelled(std::in_place);
    if (cancelledNow()) return cancelled;
    namespace C = CatalogueSearchFile;
    std::vector<Candidate> candidates;
    candidates.reserve(match->first.size());
    for (const auto& values : match->first) {
        const auto textAt = [&](C::Column c) { return db::detail::fromValue<std::string>(values[c]); };
        Candidate candidate{textAt(C::id), textAt(C::name), textAt(C::brand), textAt(C::secondTitle),
                            db::detail::fromValue<bool>(values[C::available]) && db::detail::fromValue<bool>(values[C::active]),
                            std::nullopt};
        if (!values[C::category].isNull()) candidate.category = values[C::category].asString();
        candidates.push_back(std::move(candidate));
    }
    auto ids = scoredIds(candidates, words);
    if (cancelledNow()) return cancelled;
    if (first) first(ids);
    db::ThreadSafeReference<db::Results<Product>> reference(configuration, "Product", {predicate},
                                                            {{"productRank", false}}, std::move(match->rows),
                                                            match->fileChanges);
    {
        // A cancelled run leaves the newer run's result in place.
        std::lock_guard lock(mutex_);
        if (cancelledNow()) return cancelled;
        currentProducts_.emplace(reference);
    }
    if (request.needFetchFilters) {
        const auto database = makeRealmConnection();
        if (const auto products = database ? reference.resolve(*database) : std::nullopt) fetchFilters(*products);
    }
    if (cancelledNow()) return cancelled;
    return ids;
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
    const auto words = ProductsFilterType::splitToWords(text);
    // The catalogue's search file answers without opening the catalogue, whose schema costs a
    // new connection more than the whole search; stale or missing, the catalogue answers.
    if (auto answered = searchFromSearchFile(request, predicate, words, first)) return std::move(*answered);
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

    // Scoring and the shelf's order need a few columns of each scored product, read for all of
    // them in one statement rather than each whole record.
    enum Column { id, name, brand, secondTitle, available, active };
    const auto values = db::rowValues(
        *database, "Product", rows,
        {"productId", "productName", "productBrand", "productSecondTitle", "productInventoryAvailable",
         "productIsActive"});
    // The scored products' own categories' names, those not known in a few reads for all of them.
    auto categoryNames = scoredCategoryNames().of(*database, rows);
    const auto column = [&](std::size_t i, Column c) { return db::detail::fromValue<std::string>(values[i][c]); };
    std::vector<Candidate> candidates;
    candidates.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        candidates.push_back({column(i, id), column(i, name), column(i, brand), column(i, secondTitle),
                              db::detail::fromValue<bool>(values[i][available]) && db::detail::fromValue<bool>(values[i][active]),
                              std::move(categoryNames[i])});
    }
    const auto ids = scoredIds(candidates, words);
    if (cancelledNow()) return std::nullopt;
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
