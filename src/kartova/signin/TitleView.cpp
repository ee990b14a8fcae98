#include "kartova/signin/TitleView.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

TitleView::TitleView(const ui::Rect& frame) : ui::View(frame) {
    // Both pieces take the title view's frame as it is now (the container places it at 0, 0).
    const auto box = this->frame();
    titleLabel_ = ui::View::make<ui::Label>(box);
    ElementCustomization::setCustomization(*titleLabel_, keys::theme::WalkThrough::navigationTitleLabel);
    titleLabel_->setTextAlignment(ui::TextAlignment::center);

    const double inset = box.width() * 0.14;
    retailerImage_ = ui::View::make<ui::ImageView>(box.insetBy(inset, 0));
    ThemeBindings::set_image(*retailerImage_, std::string(keys::theme::WalkThrough::retailerImage));
    retailerImage_->setContentMode(ui::ContentMode::scaleAspectFit);
    const auto layer = CustomizationLayer::current();
    ui::setSharedElementId(*retailerImage_,
                           layer && layer->checkReversedNavigationBarItems() ? "cityLabel" : "platformButton");

    addSubview(titleLabel_);
    addSubview(retailerImage_);
}

void TitleView::updateTitleView(const std::optional<std::string>& keyPath) {
    if (keyPath) {
        ui::View::animate(0.3, [this, keyPath] {
            retailerImage_->setAlpha(0);
            titleLabel_->setAlpha(1);
            ThemeBindings::set_text(*titleLabel_, keyPath);
        });
        return;
    }
    ui::View::animate(0.3, [this] {
        retailerImage_->setAlpha(1);
        titleLabel_->setAlpha(0.001);
        ThemeBindings::set_text(*titleLabel_, std::nullopt);
        titleLabel_->setText("");
    });
}

}  // namespace kartova
