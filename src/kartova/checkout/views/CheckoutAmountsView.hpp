#pragma once

#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The price block under the top strip of the checkout table's header, loaded by `nibName`: the
/// SDK registers a generic block there (DefaultCheckoutAmountsView) and a retailer library may
/// register its own in its place. The checkout runs its loaders while prices are worked out and
/// has it read the checkout again when they arrive.
class CheckoutAmountsView : public ui::View {
public:
    static constexpr const char* nibName = "BrenmoorPurchaseHeaderSummaryView";

    /// A new block from the shared registry; empty while nothing is registered under the name.
    static std::shared_ptr<CheckoutAmountsView> loadFromNib();

    /// Reads the current checkout again (its units and its prices).
    virtual void setData() = 0;
    /// The loaders that stand in for the amounts while a price calculation runs.
    virtual void showActivityIndicators() = 0;
    virtual void hideActivityIndicators() = 0;
};

}  // namespace kartova
