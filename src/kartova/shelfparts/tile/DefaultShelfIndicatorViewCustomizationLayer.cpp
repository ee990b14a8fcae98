#include "kartova/shelfparts/tile/DefaultShelfIndicatorViewCustomizationLayer.hpp"

#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/views/View.hpp"

namespace kartova {

std::shared_ptr<ui::View> DefaultShelfIndicatorViewCustomizationLayer::createIndicatorView() const {
    auto bar = ui::View::make<ui::View>();
    ThemeBindings::setT_backgroundColor(*bar, std::string(keys::theme::ShelfView::shelfIndicatorColor));
    return bar;
}

void DefaultShelfIndicatorViewCustomizationLayer::draggingAnimation(ui::View&, ShelfIndicatorEdge) const {}

ui::EdgeInsets DefaultShelfIndicatorViewCustomizationLayer::shelfIndicatorEdgeInsets() const {
    const double side = 0.278 * LayoutConstants::mainScreenWidth();
    return ui::EdgeInsets{5, side, 0, side};
}

}  // namespace kartova
