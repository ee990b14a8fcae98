#pragma once

#include "kartova/home/HomePageCustomizationLayer.hpp"

namespace kartova {

/// Brenmoor's home page: its view model and action provider, made once with the layer, and the
/// section types the variant shows. The rest stays the generic home layer's. Main thread only.
class BrenmoorHomePageCustomizationLayer : public DefaultHomePageCustomizationLayer {
public:
    BrenmoorHomePageCustomizationLayer();

    /// "banners", "welcome_message", "header", "orders", "share", "shelf", "time_slots",
    /// "video_banners", "store", "maintenance", "external_url".
    std::vector<SectionTypes> supportedSections() const override;
};

}  // namespace kartova
