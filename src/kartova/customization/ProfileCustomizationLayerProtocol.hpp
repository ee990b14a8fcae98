#pragma once

#include <memory>

namespace kartova {

class DefaultAddressPopup;
class KovaAddressPopupViewModel;

/// The profile pages' replaceable behaviour. Only what the session handling and the address
/// entry call is declared so far; the profile pages add theirs.
class ProfileCustomizationLayerProtocol {
public:
    virtual ~ProfileCustomizationLayerProtocol() = default;

    /// Signs the user out. Main thread only.
    virtual void logout() = 0;
    /// The address entry popup for `model` (main thread); none when its nib is not registered.
    /// The generic one gets the model's texts and map point; its host runs the rest of the set-up.
    virtual std::shared_ptr<DefaultAddressPopup> getCustomAddressPopupView(std::shared_ptr<KovaAddressPopupViewModel> model);
};

/// The generic profile layer: signing out is left to retailer layers.
class DefaultProfileCustomizationLayer : public ProfileCustomizationLayerProtocol {
public:
    void logout() override {}
};

}  // namespace kartova
