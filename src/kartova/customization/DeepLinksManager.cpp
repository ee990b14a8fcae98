#include "kartova/customization/DeepLinksManager.hpp"

#include "foundation/Log.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <cctype>
#include <charconv>

namespace kartova {
namespace {


// An optional sign and digits, nothing else, within the range of an int.
std::optional<int> decimalInteger(std::string_view piece) {
    std::string_view digits = piece;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    if (piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

}  // namespace

DeepLinkContext DeepLinksManager::context(std::string_view link) {
    if (link.find("shelf") != std::string_view::npos) return DeepLinkContext::shelf;
    if (link.find("homepage") != std::string_view::npos) return DeepLinkContext::homepage;
    return DeepLinkContext::notSupported;
}

void DeepLinksManager::performTransition(std::string_view link) {
    switch (context(link)) {
        case DeepLinkContext::notSupported:
            foundation::log(foundation::LogLevel::error, "Not supported link type");
            return;
        case DeepLinkContext::shelf: handleShelfTransition(link); return;
        case DeepLinkContext::homepage: {
            const auto stripId = parseHomepage(link).stripId;
            KartovaService::main().showHomePage([stripId] { homepageTransition(stripId); });
            return;
        }
    }
}

std::optional<LinkData> DeepLinksManager::parseShelf(std::string_view urlString) {
    const auto params = urlParams(urlString);
    if (params) {
        if (const auto category = params->find("category"); category != params->end()) {
            return CategoryData{category->second};
        }
        if (const auto products = params->find("product"); products != params->end()) {
            return ProductsData{linkPieces(products->second, ',')};
        }
    }
    Utilities::print("Not supported url component");
    return std::nullopt;
}

HomepageActionData DeepLinksManager::parseHomepage(std::string_view urlString) {
    std::vector<int> numbers;
    for (const auto& piece : linkPieces(urlString, '/')) {
        if (const auto number = decimalInteger(piece)) numbers.push_back(*number);
    }
    HomepageActionData data;
    if (!numbers.empty()) data.stripId = numbers[0];
    if (numbers.size() > 1) data.itemId = numbers[1];
    return data;
}

void DeepLinksManager::handleShelfTransition(std::string_view link) {
    const auto parsed = parseShelf(link);
    if (!parsed) return;
    auto& service = KartovaService::main();
    if (const auto* category = std::get_if<CategoryData>(&*parsed)) {
        service.showCategory(category->categoryId.value_or(""), std::nullopt, {}, true);
        return;
    }
    const auto& ids = std::get<ProductsData>(*parsed).productIds;
    if (ids.size() == 1) {
        service.showProduct(ids.front(), true, false);
    } else if (ids.size() > 1) {
        service.showProducts(ids, true);
    }
}

void DeepLinksManager::homepageTransition(std::optional<int> stripId) {
    if (!stripId) return;
    auto* navigation = KartovaService::navigatonController();
    auto* home = navigation ? dynamic_cast<HomePageScreen*>(navigation->visibleViewController()) : nullptr;
    if (!home) return;
    const auto ids = home->homePageElementIds();
    const auto wanted = std::to_string(*stripId);
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (ids[index] == wanted) {
            home->scrollToElement(index);
            return;
        }
    }
}

}  // namespace kartova
