#include "kartova/storepicker/StorePickerDrawerParts.hpp"

#include "ui/controls/Button.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

namespace kartova::StorePickerDrawers {

std::shared_ptr<ui::View> addBlur(ui::View& drawer) {
    auto blur = ui::View::make<ui::VisualEffectView>(ui::VisualEffectView::BlurStyle::prominent);
    blur->setFrame({0, 0, drawer.frame().size.width, drawer.frame().size.height});
    blur->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    auto mask = ui::ShapeLayer::create();
    mask->setPath(ui::Path::roundedRect(blur->bounds(), ui::Path::topLeft | ui::Path::topRight, 10));
    blur->layer().setMask(mask);
    drawer.insertSubview(blur, 0);
    return blur;
}

std::shared_ptr<ui::Button> addHandle(ui::View& drawer, const ui::Color& color) {
    auto handle = ui::View::make<ui::Button>();
    handle->setFrame({(drawer.frame().size.width - 40) * 0.5, 8, 40, 6});
    handle->setBackgroundColor(color);
    handle->layer().setCornerRadius(3);
    handle->setClipsToBounds(true);
    drawer.addSubview(handle);
    return handle;
}

}  // namespace kartova::StorePickerDrawers
