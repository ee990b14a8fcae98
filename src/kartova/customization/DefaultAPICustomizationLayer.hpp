#pragma once

#include "kartova/backend/APICustomizationLayerProtocol.hpp"

namespace kartova {

/// The generic API customization layer: the default layer of each slot (application
/// configuration, platform list, authentication and session manager so far). The profile,
/// address, rating, smart shelf, cart, order, report, credit card and contacts slots are typed
/// by their layer interfaces and stay empty until those layers are built.
class DefaultAPICustomizationLayer : public APICustomizationLayerProtocol {
public:
    DefaultAPICustomizationLayer();
    ~DefaultAPICustomizationLayer() override;

    std::shared_ptr<AppConfigAPILayerProtocol> appConfigAPILayer() const override;
    void setAppConfigAPILayer(std::shared_ptr<AppConfigAPILayerProtocol> layer) override;
    std::shared_ptr<CreditCardAPILayerProtocol> creditCardAPILayer() const override;
    void setCreditCardAPILayer(std::shared_ptr<CreditCardAPILayerProtocol> layer) override;
    std::shared_ptr<ReportAPILayerProtocol> reportAPILayer() const override;
    void setReportAPILayer(std::shared_ptr<ReportAPILayerProtocol> layer) override;
    std::shared_ptr<AuthAPILayerProtocol> authAPILayer() const override;
    void setAuthAPILayer(std::shared_ptr<AuthAPILayerProtocol> layer) override;
    std::shared_ptr<PlatformAPILayerProtocol> platformAPILayer() const override;
    void setPlatformAPILayer(std::shared_ptr<PlatformAPILayerProtocol> layer) override;
    std::shared_ptr<ProfileAPILayerProtocol> profileAPILayer() const override;
    void setProfileAPILayer(std::shared_ptr<ProfileAPILayerProtocol> layer) override;
    std::shared_ptr<AddressAPILayerProtocol> addressAPILayer() const override;
    void setAddressAPILayer(std::shared_ptr<AddressAPILayerProtocol> layer) override;
    std::shared_ptr<RatingAPILayerProtocol> ratingAPILayer() const override;
    void setRatingAPILayer(std::shared_ptr<RatingAPILayerProtocol> layer) override;
    std::shared_ptr<CartAPILayerProtocol> cartAPILayer() const override;
    void setCartAPILayer(std::shared_ptr<CartAPILayerProtocol> layer) override;
    std::shared_ptr<SessionManagerAPILayerProtocol> sessionManagerAPILayer() const override;
    void setSessionManagerAPILayer(std::shared_ptr<SessionManagerAPILayerProtocol> layer) override;
    std::shared_ptr<SmartShelfAPILayerProtocol> smartShelfAPILayer() const override;
    void setSmartShelfAPILayer(std::shared_ptr<SmartShelfAPILayerProtocol> layer) override;
    std::shared_ptr<OrderAPILayerProtocol> orderAPILayer() const override;
    void setOrderAPILayer(std::shared_ptr<OrderAPILayerProtocol> layer) override;
    std::shared_ptr<ContactsAPILayerProtocol> contactsAPILayer() const override;
    void setContactsAPILayer(std::shared_ptr<ContactsAPILayerProtocol> layer) override;

private:
    std::shared_ptr<AppConfigAPILayerProtocol> appConfigAPILayer_;
    std::shared_ptr<CreditCardAPILayerProtocol> creditCardAPILayer_;
    std::shared_ptr<ReportAPILayerProtocol> reportAPILayer_;
    std::shared_ptr<AuthAPILayerProtocol> authAPILayer_;
    std::shared_ptr<PlatformAPILayerProtocol> platformAPILayer_;
    std::shared_ptr<ProfileAPILayerProtocol> profileAPILayer_;
    std::shared_ptr<AddressAPILayerProtocol> addressAPILayer_;
    std::shared_ptr<RatingAPILayerProtocol> ratingAPILayer_;
    std::shared_ptr<CartAPILayerProtocol> cartAPILayer_;
    std::shared_ptr<SessionManagerAPILayerProtocol> sessionManagerAPILayer_;
    std::shared_ptr<SmartShelfAPILayerProtocol> smartShelfAPILayer_;
    std::shared_ptr<OrderAPILayerProtocol> orderAPILayer_;
    std::shared_ptr<ContactsAPILayerProtocol> contactsAPILayer_;
};

}  // namespace kartova
