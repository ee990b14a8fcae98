#include "retailers/brenmoor/home/BrenmoorHomePageCustomizationLayer.hpp"

#include "retailers/brenmoor/home/BrenmoorHomePageActionProvider.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageViewModel.hpp"

#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ImageView.hpp"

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

std::shared_ptr<ui::View> BrenmoorHomePageCustomizationLayer::getCustomLeftViewForNavBar() {
    return ui::View::make<EmptyView>();
}

std::shared_ptr<ui::View> BrenmoorHomePageCustomizationLayer::getCustomRightViewForNavBar() {
    auto picture = ui::View::make<ui::ImageView>(ui::Rect{65, 7, 30, 30});
    ThemeBindings::set_image(*picture, std::string(keys::theme::HomePage::rightViewImage));
    ThemeBindings::set_tintColor(*picture, std::string(keys::theme::HomePage::rightViewImageTintColor));
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    return picture;
}

}  // namespace kartova
