#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Database.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class DeliveryLevel;
class KartovaUser;
class KartovaUserRules;
struct KovaError;
class UserAddress;
enum class DeliveryMethods;

/// The replaceable data slot of the customization layer: which record types live in the user
/// database and which one is the user, how the user is parsed, the address display name, the
/// retailer's extra-token hooks and the default delivery fee levels. Safe to call from any
/// thread.
class DataCustomizationLayerProtocol {
public:
    virtual ~DataCustomizationLayerProtocol() = default;

    /// Set when the checkout or the profile's address page finished loading an address.
    virtual bool didChangeStore() const = 0;
    virtual void setDidChangeStore(bool value) = 0;

    /// The user database's record types, without the user class.
    virtual const std::vector<const db::ObjectSchema*>& allowedRealmLocalClasses() const = 0;
    /// The user database configuration; `reconfig` rebuilds it.
    virtual std::optional<db::Configuration> getRealmConfig(bool reconfig) = 0;
    /// The record type of the user.
    virtual const db::ObjectSchema& getUserType() const = 0;
    virtual std::optional<KartovaUser> parseUser(const Json& json) const = 0;
    /// The operations of the user type that a variant replaces. Stored users are read as the
    /// generic record, so `KartovaUser` reaches the variant's behaviour through these.
    virtual std::shared_ptr<const KartovaUserRules> userRules() const = 0;
    /// The user's age in whole years as the user type computes it.
    virtual std::int64_t userAge(const KartovaUser& user) const = 0;
    /// True when a product with the given minimum age is closed to the user.
    virtual bool ageLimitations(const KartovaUser& user, std::int64_t productAge) const = 0;
    /// The `anonymous` flag given to the locally created anonymous user.
    virtual bool defaultValueForAnonimus() const = 0;
    /// The one-line name of an address on cards and in the checkout.
    virtual std::string getCustomNameFromAddress(const UserAddress& address) const = 0;
    /// Called first when the session token is removed.
    virtual void additionalLogout() = 0;
    virtual void refreshAditionalToken(std::function<void(bool, std::optional<KovaError>)> success) = 0;
    /// Keychain key of the retailer's extra token.
    virtual std::string additionalTokenKey() const = 0;
    /// The offline price engine's delivery fee levels per delivery method.
    virtual std::map<DeliveryMethods, std::vector<DeliveryLevel>> getDeliveryMethods() const = 0;
};

}  // namespace kartova
