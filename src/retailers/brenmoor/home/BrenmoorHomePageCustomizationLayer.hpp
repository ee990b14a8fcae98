#pragma once

#include "kartova/home/HomePageCustomizationLayer.hpp"

namespace kartova {

/// Brenmoor's home page: its view model and action provider, made once with the layer, the
/// section types the variant shows and its navigation bar (nothing on the left, the themed
/// picture on the right). The rest stays the generic home layer's. Main thread only.
class BrenmoorHomePageCustomizationLayer : public DefaultHomePageCustomizationLayer {
public:
    BrenmoorHomePageCustomizationLayer();

    /// "banners", "welcome_message", "header", "orders", "share", "shelf", "time_slots",
    /// "video_banners", "store", "maintenance", "external_url".
    std::vector<SectionTypes> supportedSections() const override;
    /// An `EmptyView`: the home page is the first screen, with nothing to go back to.
    std::shared_ptr<ui::View> getCustomLeftViewForNavBar() override;
    /// A 30-point picture at (65, 7), image and tint from the home page's theme
    /// ("HomePage.RightViewImage", "HomePage.RightViewTintColor"), filling its square.
    std::shared_ptr<ui::View> getCustomRightViewForNavBar() override;
};

}  // namespace kartova
