#pragma once

#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Results.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class KovaPriceView;

/// The shelf section: a title, a small magnifying strip of product tiles fed by its own data
/// manager, and under it the centre product's name (with its second title or brand) and price.
/// The products come from the first item's shelf link (a category or a list of products); what
/// does not resolve falls back to the catalogue's personal shelf. The strip offers no
/// add-to-basket here.
class ShelfPromoCell : public KovaPromoCell, public ShelfScrollDelegate {
public:
    ShelfPromoCell();
    ~ShelfPromoCell() override;
    const char* typeName() const override { return "ShelfPromoCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::View> productPriceContainerView;
    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> productNameLabel;
    std::shared_ptr<ShelfScrollView> shelfView;
    std::shared_ptr<ui::View> shelfFakeGesturesView;
    std::shared_ptr<KovaPriceView> productPriceView;
    bool dataWasFetched = false;
    ShelfViewControllerDataManager shelfData;
    std::optional<Product> previousCenterPrd;
    bool isFirstLaunch = true;
    ui::Color nameTextColor;
    ui::Font nameFont;
    ui::Color brandTextColor;
    ui::Font brandFont;

    virtual void setUI();
    virtual void initPriceView();
    /// Fills the strip once the catalogue is ready (the loading veil until then).
    virtual void setupCell(const std::shared_ptr<HPShelfSectionSettings>& settings);
    /// The strip's products for a shelf link; the personal shelf when it names nothing usable.
    virtual ShelfProducts fetchAvailableProducts(const std::optional<std::string>& content);

    std::optional<Product> getCentralProduct() const;
    /// The two-line name of the centre product; none without one.
    std::optional<ui::AttributedString> productNameText() const;

    void shelfDidScroll(ShelfScrollView& shelf) override;
    void shelfDidSelectProduct(const Product& product, ShelfScrollView& shelf) override;

private:
    void showCentreProduct();
    void placeSubviews();
    /// Reads the products' ids in their order on another thread, then fills the strip with them.
    void readAisleIdsThenFill(const db::Results<Product>& products);
    void fillStrip(ShelfProducts products, const std::optional<Manager::CatalogueStamp>& readAt);
    bool aisleIdsPending_ = false;
    std::shared_ptr<HPShelfSectionSettings> pendingSettings_;
    bool fillPending_ = false;
};

}  // namespace kartova
