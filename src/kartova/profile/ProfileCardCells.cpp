#include "kartova/profile/ProfileCardCells.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/ShapeLayers.hpp"

namespace kartova::ProfileCards {

ui::Float devicePadding() {
    if (DeviceClass::screen() == DeviceTypes::iphone5) return 4;
    return 4 * ui::Screen::main().scale();
}

void maskTopCorners(ui::View& view, ui::Float radius) {
    auto mask = ui::ShapeLayer::create();
    mask->setFrame(view.bounds());
    mask->setPath(ui::Path::roundedRect(view.bounds(), ui::Path::topLeft | ui::Path::topRight, radius));
    view.layer().setMask(mask);
}

bool showGivenPicture(const std::shared_ptr<ui::ImageView>& view, const std::shared_ptr<const ui::Image>& image,
                      const std::optional<std::string>& imageURL, bool cacheAllowed) {
    if (image) {
        view->setImage(image);
        return true;
    }
    if (!imageURL) return false;
    ThemeBindings::set_image(*view, std::string(keys::theme::BottomCardViews::mapPlaceholderImage));
    if (StringExtensions::isValidURL(*imageURL)) {
        ImageViewExtensions::LoadOptions options;
        options.disableCache = !cacheAllowed;
        options.showPreloader = cacheAllowed;
        ImageViewExtensions::loadImage(view, *imageURL, options);
    }
    return true;
}

}  // namespace kartova::ProfileCards
