#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova {

class DefaultPurchaseHeaderTopView;

/// What the checkout's and the summary's table headers share: the top strip over a price card,
/// laid out with the floating bar (strip and card) or without it (the card alone, the strip
/// hidden). The layout chosen when the header is sized is laid again at each layout pass.
class PurchaseTableHeader : public ui::View {
public:
    using ui::View::View;

    virtual void setupTopViewPositionWithFloatingBar() = 0;
    virtual void setupSummuryViewPositionWithFloatingBar() = 0;
    virtual void setupSummuryViewPosition() = 0;
    void layoutSubviews() override;

    std::shared_ptr<DefaultPurchaseHeaderTopView> topView;

protected:
    /// The screen's width and `height` high where it stands, laid out with the floating bar or
    /// without it.
    void sizeTo(ui::Float height, bool withFloatingNavBar);

private:
    void layOut();
    std::optional<bool> floatingLayout_;
};

}  // namespace kartova
