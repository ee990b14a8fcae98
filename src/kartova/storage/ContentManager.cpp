#include "kartova/storage/ContentManager.hpp"

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace kartova {

namespace {

constexpr std::array<std::string_view, 3> kIgnoredWords = {"or", "+", "and"};

bool stillExists(const Content& content) { return content.isManaged() && !content.isInvalidated(); }

}  // namespace

ContentManager& ContentManager::main() {
    static auto* manager = [] {
        auto* m = new ContentManager();
        foundation::registerSharedInstanceReset("kartova.ContentManager", [m] { *m = ContentManager(); });
        return m;
    }();
    return *manager;
}

void ContentManager::resetIfNeeded() {
    std::optional<std::int64_t> focusedId;
    if (focusedContent && stillExists(*focusedContent)) focusedId = focusedContent->contentId();
    loadedContent.reset();
    focusedContent.reset();
    loadedContent = Manager::DBGetAllRichContents();
    auto target = delegate.lock();
    if (focusedId) {
        auto content = Manager::DBGetRichContentByID(*focusedId);
        if (content && stillExists(*content)) {
            focusedContent = content;
            if (target) target->reloadContentAndScroll(content);
            return;
        }
    }
    if (target) target->reloadContentAndScroll(loadedContent ? loadedContent->first() : std::nullopt);
}

namespace Manager {

std::optional<db::Results<Content>> DBGetAllRichContents() {
    auto database = db::Database::open();
    if (!database) return std::nullopt;
    const auto& rtl = catalogServices().isRTL;
    return database->objects<Content>()
        .filter("SUBQUERY(contentProducts, $cProduct, $cProduct.contentProduct.productIsActive == true AND "
                "ANY $cProduct.contentProduct.productVariants.productVariantInventoryAvailable == true).@count > 0 "
                "OR contentProducts.@count == 0")
        .sorted({{"contentType", true}, {"contentId", !(rtl && rtl())}});
}

std::optional<Content> DBGetRichContentByID(std::int64_t id, db::Database* database) {
    std::shared_ptr<db::Database> opened;
    if (!database) {
        opened = db::Database::open();
        if (!opened) {
            Utilities::print("Fail get content with ID: " + std::to_string(id));
            return std::nullopt;
        }
        database = opened.get();
    }
    return database->object<Content>(db::Value(id));
}

std::optional<std::size_t> richContentIndexById(std::int64_t id) {
    const auto& loaded = ContentManager::main().loadedContent;
    if (!loaded) return std::nullopt;
    for (std::size_t i = 0; i < loaded->count(); ++i) {
        if ((*loaded)[i].contentId() == id) return i;
    }
    return std::nullopt;
}

std::optional<Content> getRichContentByIndex(std::int64_t index) {
    const auto& loaded = ContentManager::main().loadedContent;
    if (index < 0 || !loaded || static_cast<std::size_t>(index) >= loaded->count()) return std::nullopt;
    auto content = (*loaded)[static_cast<std::size_t>(index)];
    if (!stillExists(content)) return std::nullopt;
    return content;
}

std::optional<Content> richContentWithTitle(std::string_view title) {
    std::string text(title);
    std::replace(text.begin(), text.end(), '-', ' ');
    // Lower-casing only needs to catch the ignored words; the query ignores case itself.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto database = db::Database::open();
    if (!database) return std::nullopt;

    std::optional<db::Results<Content>> current;
    std::optional<db::Results<Content>> previous;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto space = text.find(' ', start);
        const auto word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        start = space == std::string::npos ? text.size() + 1 : space + 1;
        const auto index = number++;
        if (word.empty() ||
            std::find(kIgnoredWords.begin(), kIgnoredWords.end(), word) != kIgnoredWords.end()) {
            continue;
        }
        if (index == 0) {
            current = database->objects<Content>().filter("contentTitle CONTAINS[cd] %@", word);
            continue;
        }
        if (!current) {
            previous.reset();
            continue;
        }
        const auto count = current->count();
        if (count == 0) return previous ? previous->first() : std::nullopt;
        if (count == 1) return current->first();
        previous = current;
        current = current->filter("contentTitle CONTAINS[cd] %@", word);
    }
    return current ? current->first() : std::nullopt;
}

std::optional<std::size_t> richContentIndexWithContentTitle(std::string_view title) {
    const auto content = richContentWithTitle(title);
    const auto& loaded = ContentManager::main().loadedContent;
    if (!content || !loaded) return std::nullopt;
    return loaded->indexOf(*content);
}

std::vector<Content> getRichContentsByProduct(const Product& product) {
    std::vector<Content> contents;
    if (!product.isManaged()) return contents;
    for (const auto& entry : product.contentProducts()) {
        for (auto content : entry.richContents()) contents.push_back(std::move(content));
    }
    return contents;
}

}  // namespace Manager

}  // namespace kartova
