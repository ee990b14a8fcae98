
#include "kartova/productinfo/ProductInfoPriceCells.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/shelf/tile/CenteredPriceViewWithPromotion.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

#include <algorithm>

namespace kartova {

void BorderedCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    if (!borders) return;
    for (const auto& border : *borders) {
        const auto& own = subviews();
        if (border && std::find(own.begin(), own.end(), border) != own.end()) border->removeFromSuperview();
    }
    borders->clear();
}

void PriceSingleCell::awakeFromNib() {
    BorderedCollectionViewCell::awakeFromNib();
    CenteredPriceViewWithPromotion::registerNib();
    priceView = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
    priceView->setFrame(frame());
    priceView->setBottomDetailsMode(BottomDetailsMode::themed(keys::theme::ProductInfoView::productAveragePriceLabelTextColor,
                                                              keys::theme::ProductInfoView::productAveragePriceLabelTextFont));
    addSubview(priceView);
}

void PriceSingleCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (priceView) priceView->setFrame(bounds());
}

void registerProductInfoPriceNibs(ui::ScreenRegistry& registry) {
    if (registry.hasNib(PriceSingleCell::kNibName)) return;
    registry.registerNib(PriceSingleCell::kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<PriceSingleCell>();
    });
}

}  // namespace kartova
