#pragma once

#include "kartova/profile/PopUpContainerView.hpp"
#include "ui/controllers/ViewController.hpp"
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

/// The address entry popup as the address list opens it: the app's popup container over the
/// list, holding a title and the popup, with the container's check-or-save and cancel buttons.
/// Save stores the new address with the backend; cancel or a long drag down closes it. The
/// container keeps the edited field above the keyboard. Main thread only.
class AddressPopupViewController : public ui::ViewController, public PopUpDelegate {
public:
    static constexpr const char* storyboardName = "Profile";
    static constexpr const char* identifier = "AddressPopupViewController";

    /// `address`: the stored address to edit, none for a new one.
    explicit AddressPopupViewController(std::optional<UserAddress> address = std::nullopt, bool selectMode = false);
    ~AddressPopupViewController() override;
    const char* typeName() const override { return "AddressPopupViewController"; }
    static void registerScreens(ui::ScreenRegistry& registry);

    std::shared_ptr<KovaAddressPopupViewModel> model;
    std::shared_ptr<PopUpContainerView> container;
    std::shared_ptr<DefaultAddressPopup> popup;
    /// The container's content: the title above the popup.
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::Label> titleLabel;
    /// The container's accept and cancel buttons.
    std::shared_ptr<LoadingButton> okButton;
    std::shared_ptr<ui::Button> cancelButton;
    /// The layer that makes the popup; none: the active customization layer's.
    std::shared_ptr<ProfileCustomizationLayerProtocol> profileLayer;
    /// Told of the stored address once the backend took it.
    std::function<void(const UserAddress&)> onSaved;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    /// The OK button: checks the address, and stores it once the check accepted it.
    void didPressOk();
    void didPressOk(LoadingButton& sender) override;
    /// Cancel, or a drag past the close threshold: nothing is kept, the popup closes.
    void checkForChanges() override;

private:
    std::shared_ptr<AddressPopupViewController> self() {
        return std::static_pointer_cast<AddressPopupViewController>(shared_from_this());
    }
    void save(const KovaAddressPopupViewModel& accepted);
    void listOnUser(std::int64_t addressId);
    void close();
    bool busy_ = false;
    rx::DisposablePtr saving_;
};

}  // namespace kartova
