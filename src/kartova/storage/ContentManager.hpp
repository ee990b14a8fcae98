#pragma once

#include "kartova/storage/catalog/Content.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kartova {

/// The rich-content page controller, told to rebuild its pages and show a content.
class ContentManagerDelegate {
public:
    virtual ~ContentManagerDelegate() = default;
    virtual void reloadContentAndScroll(const std::optional<Content>& toContent) = 0;
};

/// The contents the rich-content pages show, the one in focus and the page controller.
/// Main thread only.
class ContentManager {
public:
    static ContentManager& main();

    std::optional<db::Results<Content>> loadedContent;
    std::optional<Content> focusedContent;
    std::weak_ptr<ContentManagerDelegate> delegate;

    /// Reloads the list after a catalogue change, keeping the focused content when it survived.
    void resetIfNeeded();
};

namespace Manager {

/// Contents with an available product or with no product, by type, then by id (descending in
/// right-to-left layouts).
std::optional<db::Results<Content>> DBGetAllRichContents();
std::optional<Content> DBGetRichContentByID(std::int64_t id, db::Database* database = nullptr);
std::optional<std::size_t> richContentIndexById(std::int64_t id);
std::optional<Content> getRichContentByIndex(std::int64_t index);
/// A content by the words of its title, narrowing word by word.
std::optional<Content> richContentWithTitle(std::string_view title);
std::optional<std::size_t> richContentIndexWithContentTitle(std::string_view title);
/// The contents holding each entry that shows the product (once per entry).
std::vector<Content> getRichContentsByProduct(const Product& product);

}  // namespace Manager

}  // namespace kartova
