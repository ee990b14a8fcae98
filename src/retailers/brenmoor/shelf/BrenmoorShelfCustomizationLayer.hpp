#pragma once

#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

namespace kartova {

/// Brenmoor's shelf layer. So far it changes where prices carry the currency symbol: before the
/// amount ("₪12.50"), on the shelf and wherever the application writes an amount
/// (`KovaPriceView::priceText`). Its other changes to the shelf are not built yet and stay the
/// standard layer's. Main thread only.
class BrenmoorShelfCustomizationLayer : public DefaultShelfCustomizationLayer {
public:
    CurrencySymbolType priceCurrencySymbolType() const override { return CurrencySymbolType::before; }
};

}  // namespace kartova
