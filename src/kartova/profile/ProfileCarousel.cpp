#include "kartova/profile/ProfileCarousel.hpp"

#include "kartova/elements/reusable/ScalledView.hpp"

namespace kartova {

bool fitProfileCarousel(ScalledView& carousel, ui::Size size, ui::Size item, ui::Size centreItem) {
    auto& configurator = carousel.scalledLayout->configurator;
    configurator.itemSize = item;
    configurator.itemMegaSize = centreItem;
    configurator.megaOffsetY = 0;
    if (carousel.bounds().size == size) return false;
    carousel.setBounds({0, 0, size.width, size.height});
    carousel.setCenter({size.width / 2, size.height / 2});
    carousel.updateCollectionViewFrame();
    return true;
}

}  // namespace kartova
