#include "kartova/customization/DefaultURLParsingService.hpp"

#include "kartova/customization/KartovaService.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <algorithm>
#include <vector>

namespace kartova {
namespace {

// The catalogue's id of the product, looked up with the id as a bound value; none when absent.
std::optional<std::string> catalogueProductId(const std::string& id) {
    if (id.empty()) return std::nullopt;
    const auto product = Manager::DBGetProductByID(id);
    if (!product) return std::nullopt;
    return product->productId();
}

}  // namespace

bool DefaultURLParsingService::performActionFor(const std::string& url, bool isAddToCartFromBarCode) {
    const auto pieces = linkPieces(url, '/');
    const auto link = std::find(pieces.begin(), pieces.end(), "link");
    if (link == pieces.end() || link + 1 == pieces.end() || *(link + 1) != "shelf") return false;
    const auto shelf = std::find(pieces.begin(), pieces.end(), "shelf");
    if (pieces.end() - shelf < 4) return false;
    const auto& verb = *(shelf + 1);
    const auto& kind = *(shelf + 2);
    const auto& value = *(shelf + 3);

    auto& service = KartovaService::main();
    if ((verb == "open" || verb == "add") && kind == "product") {
        const auto productId = catalogueProductId(value);
        if (!productId) return false;
        service.showProduct(*productId, true, verb == "add" || isAddToCartFromBarCode);
        return true;
    }
    if (verb == "open" && kind == "category") {
        service.showCategory(value, std::nullopt, {}, true);
        return true;
    }
    if (verb == "open" && kind == "promotion") {
        service.showPromotion(value, {}, true);
        return true;
    }
    return false;
}

}  // namespace kartova
