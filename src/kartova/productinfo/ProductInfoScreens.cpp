#include "kartova/productinfo/ProductInfoScreens.hpp"

#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "objectdb/Database.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/Outlets.hpp"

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

/// The drawer raised over an empty shelf, with the handle the shelf's container draws.
class ProductInfoPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "ProductInfoPreview"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::ProductInfoViewContainer::backgroundColor));
        container = ui::View::make<ui::View>();
        ThemeBindings::setT_backgroundColor(*container, std::string(keys::theme::ProductInfoViewContainer::backgroundColor));
        container->layer().setCornerRadius(20);
        container->layer().setShadowOpacity(0.2);
        container->layer().setShadowRadius(8);
        handle = ui::View::make<ui::View>();
        ThemeBindings::setT_backgroundColor(*handle, std::string(keys::theme::ProductInfoViewContainer::drawerSignViewColor));
        handle->layer().setCornerRadius(2);
        drawer = ui::View::make<ProductInfoView>();
        container->addSubview(handle);
        container->addSubview(drawer);
        view().addSubview(container);
        outlets().add("ProductInfoPreview", "drawer", drawer);
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        const double height = LayoutConstants::productInfoViewHeight();
        container->setFrame({0, bounds.size.height - height, bounds.size.width, height});
        handle->setFrame({(bounds.size.width - 50) / 2, 11, 50, 4});
        drawer->setFrame({0, 26, bounds.size.width, height - 26});
    }

    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (productId.empty()) return;
        if (const auto product = Manager::DBGetProductByID(productId)) drawer->show(*product, 0, std::nullopt, std::nullopt, false);
    }

    std::string productId;
    std::shared_ptr<ui::View> container;
    std::shared_ptr<ui::View> handle;
    std::shared_ptr<ProductInfoView> drawer;
};

}  // namespace

void registerProductInfoScreens(ui::ScreenRegistry& registry) {
    ProductInfoView::registerNibs(registry);
    registry.registerScreen("ProductInfo", "ProductInfoView", ui::ScreenRegistry::factoryOf<ProductInfoPreview>());
    // By name: the viewer of the first product whose first variant has a panorama ("-999", and
    // so the error panel, when none has).
    registry.registerScreen("ProductInfo", "ProductPanoramicViewController", [] {
        return std::make_shared<ProductPanoramicViewController>(firstPanoramaProductId(), nullptr);
    });
}

bool showProductInProductInfoScreen(ui::ViewController& screen, const std::string& productId) {
    auto* preview = dynamic_cast<ProductInfoPreview*>(&screen);
    if (!preview) return false;
    preview->productId = productId;
    return true;
}

}  // namespace kartova
