#include "kartova/productinfo/ProductInfoScreens.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "objectdb/Database.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

#include <memory>
#include <string>

namespace kartova {
namespace {

std::string firstPanoramaProductId() {
    const auto catalogue = db::Database::open();
    if (!catalogue) return std::string(emptyStringID);
    const auto variants = catalogue->objects<ProductVariant>().filter("productVariantHas360 == true");
    for (const auto& variant : variants) {
        for (const auto& product : variant.product()) {
            const auto first = product.productVariants();
            if (first.count() > 0 && first[0].productVariantId() == variant.productVariantId()) return product.productId();
        }
    }
    return std::string(emptyStringID);
}

}  // namespace

void registerProductInfoScreens(ui::ScreenRegistry& registry) {
    ProductInfoView::registerNibs(registry);
    // By name: the viewer of the first product whose first variant has a panorama ("-999", and
    // so the error panel, when none has).
    registry.registerScreen("ProductInfo", "ProductPanoramicViewController", [] {
        return std::make_shared<ProductPanoramicViewController>(firstPanoramaProductId(), nullptr);
    });
}

}  // namespace kartova
