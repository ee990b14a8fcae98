#pragma once

#include "kartova/home/HomePageCustomizationLayer.hpp"

namespace kartova {

/// What a tap on a Brenmoor home section leads to: sharing the app, the shopper's profile, the
/// item's deep link, an outside address, or a shelf product. Every handled tap is reported as a
/// strip click ("strip_type", and "destination_link" or "product_id"); a tap that leads nowhere
/// reports nothing. Main thread only.
class BrenmoorHomePageActionProvider : public HomePageActionProvider {
public:
    /// How long the page waits before pushing the profile, letting the fade settle in.
    static constexpr double kProfileTransitionDelay = 0.3;

    void performSectionAction(const std::shared_ptr<SectionSettings>& settings,
                              const std::shared_ptr<SectionData>& item) override;
    void performShelfSectionAction(const Product& product) override;

private:
    void performTransitionToProfile();
};

}  // namespace kartova
