#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/pricing/DeliveryLevel.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"

#include <atomic>

namespace kartova {

/// The generic data layer. Retailer variants derive from it and override what differs.
class DefaultDataCustomizationLayer : public DataCustomizationLayerProtocol {
public:
    DefaultDataCustomizationLayer();

    bool didChangeStore() const override { return didChangeStore_; }
    void setDidChangeStore(bool value) override { didChangeStore_ = value; }

    /// The 46 record types of the user database besides the user, in their fixed order.
    const std::vector<const db::ObjectSchema*>& allowedRealmLocalClasses() const override {
        return allowedRealmLocalClasses_;
    }
    /// The user database's default configuration (Manager::realmLocalConfigurator).
    std::optional<db::Configuration> getRealmConfig(bool reconfig) override;
    /// KartovaUser.
    const db::ObjectSchema& getUserType() const override;
    std::optional<KartovaUser> parseUser(const Json& json) const override;
    /// The generic user's rules.
    std::shared_ptr<const KartovaUserRules> userRules() const override;
    /// The user rules' age and age limit.
    std::int64_t userAge(const KartovaUser& user) const override;
    bool ageLimitations(const KartovaUser& user, std::int64_t productAge) const override;
    bool defaultValueForAnonimus() const override { return false; }
    std::string getCustomNameFromAddress(const UserAddress& address) const override;
    void additionalLogout() override {}
    /// Reports success at once.
    void refreshAditionalToken(std::function<void(bool, std::optional<KovaError>)> success) override;
    /// "not use": the default variant has no extra token.
    std::string additionalTokenKey() const override { return "not use"; }
    std::map<DeliveryMethods, std::vector<DeliveryLevel>> getDeliveryMethods() const override;

private:
    const std::vector<const db::ObjectSchema*> allowedRealmLocalClasses_;
    std::atomic<bool> didChangeStore_{false};
};

}  // namespace kartova
