#pragma once

#include "kartova/elements/base/KeyboardManagedViewController.hpp"
#include "kartova/profile/KovaAddressPopup.hpp"
#include "kartova/user/UserAddress.hpp"
#include "reactive/Disposable.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova {

namespace ui {
class Button;
class Label;
class ScreenRegistry;
}  // namespace ui
class DefaultAddressPopup;
class KovaAddressPopupViewModel;
class LoadingButton;
class ProfileCustomizationLayerProtocol;

/// The screen that holds the address entry popup, presented over the profile's address list:
/// a title, the popup, and the check-or-save and cancel buttons. Save stores the new address
/// with the backend. The edited field stays above the keyboard. Main thread only.
class AddressPopupViewController : public KeyboardManagedViewController,
                                   public ChangeButtonNameDelegate {
public:
    static constexpr const char* storyboardName = "Profile";
    static constexpr const char* identifier = "AddressPopupViewController";

    /// `address`: the stored address to edit, none for a new one.
    explicit AddressPopupViewController(std::optional<UserAddress> address = std::nullopt, bool selectMode = false);
    ~AddressPopupViewController() override;
    const char* typeName() const override { return "AddressPopupViewController"; }
    static void registerScreens(ui::ScreenRegistry& registry);

    std::shared_ptr<KovaAddressPopupViewModel> model;
    std::shared_ptr<DefaultAddressPopup> popup;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<LoadingButton> okButton;
    std::shared_ptr<ui::Button> cancelButton;
    /// The layer that makes the popup; none: the active customization layer's.
    std::shared_ptr<ProfileCustomizationLayerProtocol> profileLayer;
    /// Told of the stored address once the backend took it.
    std::function<void(const UserAddress&)> onSaved;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    ui::Float getConstraintConstant() const override { return offset_; }
    void setConstraintConstant(ui::Float constant) override;

    void changeOkButtonTitle(const std::string& text) override;
    /// The OK button: checks the address, and stores it once the check accepted it.
    void didPressOk();

private:
    std::shared_ptr<AddressPopupViewController> self() {
        return std::static_pointer_cast<AddressPopupViewController>(shared_from_this());
    }
    void save(const KovaAddressPopupViewModel& accepted);
    void listOnUser(std::int64_t addressId);
    ui::Float offset_ = 0;
    bool busy_ = false;
    rx::DisposablePtr saving_;
};

}  // namespace kartova
