#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartova {

/// A category to open on the shelf.
struct CategoryData {
    std::optional<std::string> categoryId;
};

/// Products to show on the shelf, in link order.
struct ProductsData {
    std::vector<std::string> productIds;
};

/// A home-page section to scroll to; the second number is carried, not used.
struct HomepageActionData {
    std::optional<int> stripId;
    std::optional<int> itemId;
};

/// A parsed shelf link.
using LinkData = std::variant<CategoryData, ProductsData>;

enum class DeepLinkContext { homepage, shelf, notSupported };

/// The destination links of home-page sections, turned into navigation requests. Main thread.
class DeepLinksManager {
public:
    DeepLinksManager() = delete;

    /// Shows what the link names: a shelf link opens its category or products, a home-page link
    /// shows the home page scrolled to its section; anything else is only logged.
    static void performTransition(std::string_view link);

    /// "shelf" anywhere makes a shelf link, else "homepage" anywhere a home-page link.
    static DeepLinkContext context(std::string_view link);
    /// A "category" query item opens that category (it wins over "product"); a "product" item
    /// lists ids split at ",". None, logged, without either or when the text is no URL.
    static std::optional<LinkData> parseShelf(std::string_view urlString);
    /// The first and second pieces between "/" that read as decimal integers.
    static HomepageActionData parseHomepage(std::string_view urlString);

    static void handleShelfTransition(std::string_view link);
    /// Scrolls the visible home page to the element whose id is the strip id, when there is one.
    static void homepageTransition(std::optional<int> stripId);
};

}  // namespace kartova
