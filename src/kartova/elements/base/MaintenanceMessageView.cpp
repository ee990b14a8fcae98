#include "kartova/elements/base/MaintenanceMessageView.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {

MaintenanceMessageView::MaintenanceMessageView(const ui::Rect& frame) : ui::View(frame) {
    using Keys = ThemeManagerKeys::MessageBar;
    ThemeBindings::setT_backgroundColor(*this, std::string(Keys::backgroundColor));

    constexpr auto store = DataStorageIdentificators::platform;
    const bool overload = Manager::defaultsGetBool(Platform::Data::Overload::enabled, store, false);
    const auto key = overload ? Platform::Data::Overload::message : Platform::Data::Maintenance::message;

    label_ = ui::View::make<MarqueeLabel>(
        ui::Rect{frame.origin.x + kSideInset, 0, frame.size.width - 2 * kSideInset, frame.size.height});
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setBackgroundColor(ui::Color::clear());
    label_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    ThemeBindings::set_font(*label_, std::string(Keys::textFont));
    ThemeBindings::set_textColor(*label_, std::string(Keys::textColor));
    label_->setAnimationCurve(ui::AnimationCurve::linear);
    label_->setType(Utilities::isRTL() ? MarqueeLabel::Type::continuousReverse : MarqueeLabel::Type::continuous);
    label_->setFadeLength(kFadeLength);
    label_->setAnimationDelay(0);
    ui::AttributedString message(Manager::defaultsGetString(key, store, false));
    label_->addText(message);
    label_->setAccessibilityIdentifier("MaintenanceMessageView_messageLabel");
    addSubview(label_);
}

}  // namespace kartova
