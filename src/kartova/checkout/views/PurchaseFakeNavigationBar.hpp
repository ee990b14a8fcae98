#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The bar the checkout pages draw in place of the system's: a plain bar with a card shadow
/// and the centred title in its lowest 44 points. Its owner places it and fades it.
class PurchaseFakeNavigationBar : public ui::View {
public:
    static constexpr ui::Float titleHeight = 44;

    /// As made from an archive: no styling and no title.
    PurchaseFakeNavigationBar() = default;
    /// Themed, shadowed and titled.
    explicit PurchaseFakeNavigationBar(const ui::Rect& frame);
    const char* typeName() const override { return "PurchaseFakeNavigationBar"; }

    void initLabel();
    /// The title keeps to the bar's lowest 44 points across size changes.
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> label;
};

}  // namespace kartova
