#include "kartova/shelfparts/tile/ShelfTileScreens.hpp"

#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/DefaultPriceView.hpp"
#include "kartova/shelfparts/tile/LoyaltyPriceView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <functional>

namespace kartova {
namespace {

// The first catalogue product (in catalogue order) that passes `test`, skipping those taken.
std::optional<Product> shelfTileScreensFind(const std::function<bool(const Product&)>& test,
                                            std::vector<std::string>& taken) {
    auto database = db::Database::open();
    if (!database) return std::nullopt;
    std::size_t looked = 0;
    for (const auto& product : database->objects<Product>()) {
        if (++looked > 400) break;
        const auto id = product.productId();
        if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
        const auto price = product.currentPrice();
        if (!price || *price <= 0 || !test(product)) continue;
        taken.push_back(id);
        return product;
    }
    return std::nullopt;
}

bool shelfTileScreensBuyable(const Product& p) { return p.productInventoryAvailable() && p.productIsActive(); }
bool shelfTileScreensPromoted(const Product& p) {
    return shelfTileScreensBuyable(p) && p.activeVariant() && p.activeVariant()->productVariantInventoryPromotions().size() > 0;
}

// A row of tiles as the carousel lays them out: the middle one magnified.
class ProductViewPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "ProductViewPreview"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        // The strip the tiles sit on; right to left it is mirrored as the carousel's strip is,
        // which the tiles' own mirrored containers turn back.
        strip = ui::View::make<ui::View>();
        view().addSubview(strip);
        std::vector<std::string> taken;
        const std::function<bool(const Product&)> kinds[] = {
            shelfTileScreensPromoted,                                        // promotion badge
            shelfTileScreensBuyable,                                         // units in the basket
            shelfTileScreensBuyable,                                         // the centre
            [](const Product& p) { return p.productMeasure() == 1 && shelfTileScreensBuyable(p); },  // weighed
            [](const Product& p) { return !p.productIsActive() || !p.productInventoryAvailable(); },  // grey
        };
        for (const auto& kind : kinds) {
            auto tile = std::make_shared<ProductView>(ui::Rect{0, 0, 100, 100});
            if (auto product = shelfTileScreensFind(kind, taken)) tile->setProduct(*product, true, std::nullopt, false, false);
            strip->addSubview(tile);
            tiles.push_back(tile);
            ui::outletsOf(view()).add("ProductViewPreview", "tile" + std::to_string(tiles.size()), tile);
        }
        tiles[1]->updateTitles(3);
        tiles[3]->updateTitles(2);
        tiles[2]->centerView = true;
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        strip->setTransform(ui::AffineTransform::identity());
        strip->setFrame(bounds);
        if (Utilities::isRTL()) strip->setTransform(ui::AffineTransform::scale(-1, 1));
        const double side = bounds.size.width / 5.6;
        const double magnified = side * 1.6;
        double x = (bounds.size.width - 4 * side - magnified) / 2;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const double width = i == 2 ? magnified : side;
            const ui::Rect frame{x, bounds.size.height / 2 - width / 2, width, width};
            // As the carousel does: the unmagnified square first, then the tile's own size.
            tiles[i]->setFrame(ui::Rect{frame.origin, {side, side}}, ui::Rect{0, 0, side, side});
            tiles[i]->setFrame(frame, ui::Rect{0, 0, side, side});
            x += width;
        }
    }

    std::shared_ptr<ui::View> strip;
    std::vector<std::shared_ptr<ProductView>> tiles;
};

// Each price view kind for a product that shows what it draws.
class PriceViewsPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "PriceViewsPreview"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        std::vector<std::string> taken;
        const auto promoted = shelfTileScreensFind(
            [](const Product& p) { return shelfTileScreensBuyable(p) && p.nonPromotionPrice().has_value(); }, taken);
        const auto plain = shelfTileScreensFind(
            [](const Product& p) { return shelfTileScreensBuyable(p) && !p.nonPromotionPrice(); }, taken);
        const auto weighed = shelfTileScreensFind([](const Product& p) { return p.productMeasure() == 1; }, taken);
        auto loyal = shelfTileScreensFind([](const Product& p) { return p.loyaltyPrice().has_value(); }, taken);
        if (!loyal) loyal = promoted;

        auto plainView = std::make_shared<DefaultPriceView>(ui::Rect{0, 0, 300, 40});
        plainView->configure();
        auto promotedView = std::make_shared<DefaultPriceView>(ui::Rect{0, 0, 300, 40});
        promotedView->configure();
        auto centred = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
        auto centredPromotion = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
        auto loyalty = LoyaltyPriceView::initFromNib();
        const std::pair<std::shared_ptr<KovaPriceView>, std::optional<Product>> rows[] = {
            {plainView, plain}, {promotedView, promoted}, {centred, weighed}, {centredPromotion, promoted}, {loyalty, loyal}};
        for (const auto& [priceView, product] : rows) {
            view().addSubview(priceView);
            priceViews.push_back(priceView);
            if (product) priceView->showProductPriceLabel(*product, CurrencySymbolType::after, true);
        }
        auto& outlets = ui::outletsOf(view());
        outlets.add("PriceViewsPreview", "defaultPriceView", plainView);
        outlets.add("PriceViewsPreview", "defaultPromotionPriceView", promotedView);
        outlets.add("PriceViewsPreview", "centeredPriceView", centred);
        outlets.add("PriceViewsPreview", "centeredPromotionPriceView", centredPromotion);
        outlets.add("PriceViewsPreview", "loyaltyPriceView", loyalty);
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        double y = bounds.size.height * 0.15;
        for (const auto& priceView : priceViews) {
            const double height = priceView->frame().size.height;
            priceView->setFrame(ui::Rect{16, y, bounds.size.width - 32, height});
            y += height + 28;
        }
    }

    std::vector<std::shared_ptr<KovaPriceView>> priceViews;
};

}  // namespace

void registerShelfTileScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "ProductView", ui::ScreenRegistry::factoryOf<ProductViewPreview>());
    registry.registerScreen("Shelf", "PriceViews", ui::ScreenRegistry::factoryOf<PriceViewsPreview>());
}

}  // namespace kartova
