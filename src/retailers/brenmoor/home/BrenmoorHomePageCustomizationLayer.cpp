#include "retailers/brenmoor/home/BrenmoorHomePageCustomizationLayer.hpp"

#include "retailers/brenmoor/home/BrenmoorHomePageActionProvider.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageViewModel.hpp"

namespace kartova {

BrenmoorHomePageCustomizationLayer::BrenmoorHomePageCustomizationLayer() {
    homePageViewModel_ = std::make_shared<BrenmoorHomePageViewModel>();
    homePageActionProvider_ = std::make_shared<BrenmoorHomePageActionProvider>();
}

std::vector<SectionTypes> BrenmoorHomePageCustomizationLayer::supportedSections() const {
    return {SectionTypes::banners,   SectionTypes::greetings,    SectionTypes::header,
            SectionTypes::orders,    SectionTypes::share,        SectionTypes::shelf,
            SectionTypes::timeSlots, SectionTypes::videoBanners, SectionTypes::store,
            SectionTypes::maintenance, SectionTypes::externalUrl};
}

}  // namespace kartova
