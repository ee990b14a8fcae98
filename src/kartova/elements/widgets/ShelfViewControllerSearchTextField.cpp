#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"

#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"

namespace kartova {

ui::Rect ShelfViewControllerSearchTextField::leftViewRectForBounds(const ui::Rect& /*bounds*/) const {
    return getViewFrame();
}

ui::Rect ShelfViewControllerSearchTextField::rightViewRectForBounds(const ui::Rect& /*bounds*/) const {
    return getViewFrame();
}

ui::Rect ShelfViewControllerSearchTextField::getViewFrame() const {
    const ui::Rect b = bounds();
    const double bar = LayoutConstants::bottomBarHeight();
    const bool notched = DeviceExtensions::isNotched();
    if (rightViewType == SearchFieldRightViewType::barcodeButton) {
        double height = bar * 0.8;
        if (notched) {
            const ui::Window* window = ui::Application::shared().keyWindow();
            const double inset = window ? window->safeAreaInsets().bottom : 0;
            height = (bar - inset / 2) * 0.8;
        }
        return {0, -2, 0.3 * b.width(), height};
    }
    return {0, 0, 0.15 * b.width(), notched ? b.height() : bar * 0.8};
}

}  // namespace kartova
