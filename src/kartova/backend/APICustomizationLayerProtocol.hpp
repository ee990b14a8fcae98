#pragma once

#include <memory>

namespace kartova {

class PlatformAPILayerProtocol;
class AppConfigAPILayerProtocol;
class AuthAPILayerProtocol;
class ProfileAPILayerProtocol;
class AddressAPILayerProtocol;
class RatingAPILayerProtocol;
class SessionManagerAPILayerProtocol;
class SmartShelfAPILayerProtocol;
class CartAPILayerProtocol;
class OrderAPILayerProtocol;
class ReportAPILayerProtocol;
class CreditCardAPILayerProtocol;
class ContactsAPILayerProtocol;

/// The one object through which the SDK reaches the backend: one API layer per slot. A variant
/// replaces single layers after the base has built the defaults; afterwards the slots are only
/// read, from any thread. Getters hand out shared ownership so background work keeps its layer.
class APICustomizationLayerProtocol {
public:
    virtual ~APICustomizationLayerProtocol() = default;

    virtual std::shared_ptr<PlatformAPILayerProtocol> platformAPILayer() const = 0;
    virtual void setPlatformAPILayer(std::shared_ptr<PlatformAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<AppConfigAPILayerProtocol> appConfigAPILayer() const = 0;
    virtual void setAppConfigAPILayer(std::shared_ptr<AppConfigAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<AuthAPILayerProtocol> authAPILayer() const = 0;
    virtual void setAuthAPILayer(std::shared_ptr<AuthAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<ProfileAPILayerProtocol> profileAPILayer() const = 0;
    virtual void setProfileAPILayer(std::shared_ptr<ProfileAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<AddressAPILayerProtocol> addressAPILayer() const = 0;
    virtual void setAddressAPILayer(std::shared_ptr<AddressAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<RatingAPILayerProtocol> ratingAPILayer() const = 0;
    virtual void setRatingAPILayer(std::shared_ptr<RatingAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<SessionManagerAPILayerProtocol> sessionManagerAPILayer() const = 0;
    virtual void setSessionManagerAPILayer(std::shared_ptr<SessionManagerAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<SmartShelfAPILayerProtocol> smartShelfAPILayer() const = 0;
    virtual void setSmartShelfAPILayer(std::shared_ptr<SmartShelfAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<CartAPILayerProtocol> cartAPILayer() const = 0;
    virtual void setCartAPILayer(std::shared_ptr<CartAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<OrderAPILayerProtocol> orderAPILayer() const = 0;
    virtual void setOrderAPILayer(std::shared_ptr<OrderAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<ReportAPILayerProtocol> reportAPILayer() const = 0;
    virtual void setReportAPILayer(std::shared_ptr<ReportAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<CreditCardAPILayerProtocol> creditCardAPILayer() const = 0;
    virtual void setCreditCardAPILayer(std::shared_ptr<CreditCardAPILayerProtocol> layer) = 0;
    virtual std::shared_ptr<ContactsAPILayerProtocol> contactsAPILayer() const = 0;
    virtual void setContactsAPILayer(std::shared_ptr<ContactsAPILayerProtocol> layer) = 0;
};

}  // namespace kartova
