#include "kartova/basket/MaintenanceMessageView.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

MaintenanceMessageView::MaintenanceMessageView(const ui::Rect& frame) : ui::View(frame) {
    using Keys = ThemeManagerKeys::MessageBar;
    ThemeBindings::setT_backgroundColor(*this, std::string(Keys::backgroundColor));

    constexpr auto store = DataStorageIdentificators::platform;
    const bool overload = Manager::defaultsGetBool(Platform::Data::Overload::enabled, store, false);
    const auto key = overload ? Platform::Data::Overload::message : Platform::Data::Maintenance::message;

    label_ = ui::View::make<ui::Label>(
        ui::Rect{frame.origin.x + kSideInset, 0, frame.size.width - 2 * kSideInset, frame.size.height});
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setBackgroundColor(ui::Color::clear());
    label_->setNumberOfLines(1);
    label_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    ThemeBindings::set_font(*label_, std::string(Keys::textFont));
    ThemeBindings::set_textColor(*label_, std::string(Keys::textColor));
    label_->setText(Manager::defaultsGetString(key, store, false));
    label_->setAccessibilityIdentifier("MaintenanceMessageView_messageLabel");
    addSubview(label_);
}

}  // namespace kartova
