#include "kartova/customization/DefaultAPICustomizationLayer.hpp"

#include "kartova/backend/AppConfigAPILayerProtocol.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "kartova/api/ReportAPILayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/PlatformAPILayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/backend/RatingAPILayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/backend/SessionManagerAPILayerProtocol.hpp"
#include "kartova/api/SmartShelfAPILayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/api/ContactsAPILayerProtocol.hpp"
#include "kartova/api/DefaultAppConfigAPILayer.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/api/DefaultContactsAPILayer.hpp"
#include "kartova/api/DefaultCreditCardAPILayer.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/api/DefaultPlatformAPILayer.hpp"
#include "kartova/api/DefaultReportAPILayer.hpp"
#include "kartova/api/DefaultSessionManagerAPILayer.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/api/DefaultAddressAPILayer.hpp"
#include "kartova/api/DefaultRatingAPILayer.hpp"
#include "kartova/api/DefaultSmartShelfAPILayer.hpp"

namespace kartova {

// Every layer that exists gets its default here; a retailer variant replaces single ones.
DefaultAPICustomizationLayer::DefaultAPICustomizationLayer() {
    appConfigAPILayer_ = std::make_shared<DefaultAppConfigAPILayer>();
    authAPILayer_ = std::make_shared<DefaultAuthAPILayer>();
    platformAPILayer_ = std::make_shared<DefaultPlatformAPILayer>();
    sessionManagerAPILayer_ = std::make_shared<DefaultSessionManagerAPILayer>();
    profileAPILayer_ = std::make_shared<DefaultProfileAPILayer>();
    addressAPILayer_ = std::make_shared<DefaultAddressAPILayer>();
    ratingAPILayer_ = std::make_shared<DefaultRatingAPILayer>();
    smartShelfAPILayer_ = std::make_shared<DefaultSmartShelfAPILayer>();
    reportAPILayer_ = std::make_shared<DefaultReportAPILayer>();
    creditCardAPILayer_ = std::make_shared<DefaultCreditCardAPILayer>();
    contactsAPILayer_ = std::make_shared<DefaultContactsAPILayer>();
    orderAPILayer_ = std::make_shared<DefaultOrdersAPILayer>();
    cartAPILayer_ = std::make_shared<DefaultCartAPILayer>();
}

DefaultAPICustomizationLayer::~DefaultAPICustomizationLayer() = default;

std::shared_ptr<AppConfigAPILayerProtocol> DefaultAPICustomizationLayer::appConfigAPILayer() const {
    return appConfigAPILayer_;
}
void DefaultAPICustomizationLayer::setAppConfigAPILayer(std::shared_ptr<AppConfigAPILayerProtocol> layer) {
    appConfigAPILayer_ = std::move(layer);
}
std::shared_ptr<CreditCardAPILayerProtocol> DefaultAPICustomizationLayer::creditCardAPILayer() const {
    return creditCardAPILayer_;
}
void DefaultAPICustomizationLayer::setCreditCardAPILayer(std::shared_ptr<CreditCardAPILayerProtocol> layer) {
    creditCardAPILayer_ = std::move(layer);
}
std::shared_ptr<ReportAPILayerProtocol> DefaultAPICustomizationLayer::reportAPILayer() const {
    return reportAPILayer_;
}
void DefaultAPICustomizationLayer::setReportAPILayer(std::shared_ptr<ReportAPILayerProtocol> layer) {
    reportAPILayer_ = std::move(layer);
}
std::shared_ptr<AuthAPILayerProtocol> DefaultAPICustomizationLayer::authAPILayer() const {
    return authAPILayer_;
}
void DefaultAPICustomizationLayer::setAuthAPILayer(std::shared_ptr<AuthAPILayerProtocol> layer) {
    authAPILayer_ = std::move(layer);
}
std::shared_ptr<PlatformAPILayerProtocol> DefaultAPICustomizationLayer::platformAPILayer() const {
    return platformAPILayer_;
}
void DefaultAPICustomizationLayer::setPlatformAPILayer(std::shared_ptr<PlatformAPILayerProtocol> layer) {
    platformAPILayer_ = std::move(layer);
}
std::shared_ptr<ProfileAPILayerProtocol> DefaultAPICustomizationLayer::profileAPILayer() const {
    return profileAPILayer_;
}
void DefaultAPICustomizationLayer::setProfileAPILayer(std::shared_ptr<ProfileAPILayerProtocol> layer) {
    profileAPILayer_ = std::move(layer);
}
std::shared_ptr<AddressAPILayerProtocol> DefaultAPICustomizationLayer::addressAPILayer() const {
    return addressAPILayer_;
}
void DefaultAPICustomizationLayer::setAddressAPILayer(std::shared_ptr<AddressAPILayerProtocol> layer) {
    addressAPILayer_ = std::move(layer);
}
std::shared_ptr<RatingAPILayerProtocol> DefaultAPICustomizationLayer::ratingAPILayer() const {
    return ratingAPILayer_;
}
void DefaultAPICustomizationLayer::setRatingAPILayer(std::shared_ptr<RatingAPILayerProtocol> layer) {
    ratingAPILayer_ = std::move(layer);
}
std::shared_ptr<CartAPILayerProtocol> DefaultAPICustomizationLayer::cartAPILayer() const {
    return cartAPILayer_;
}
void DefaultAPICustomizationLayer::setCartAPILayer(std::shared_ptr<CartAPILayerProtocol> layer) {
    cartAPILayer_ = std::move(layer);
}
std::shared_ptr<SessionManagerAPILayerProtocol> DefaultAPICustomizationLayer::sessionManagerAPILayer() const {
    return sessionManagerAPILayer_;
}
void DefaultAPICustomizationLayer::setSessionManagerAPILayer(std::shared_ptr<SessionManagerAPILayerProtocol> layer) {
    sessionManagerAPILayer_ = std::move(layer);
}
std::shared_ptr<SmartShelfAPILayerProtocol> DefaultAPICustomizationLayer::smartShelfAPILayer() const {
    return smartShelfAPILayer_;
}
void DefaultAPICustomizationLayer::setSmartShelfAPILayer(std::shared_ptr<SmartShelfAPILayerProtocol> layer) {
    smartShelfAPILayer_ = std::move(layer);
}
std::shared_ptr<OrderAPILayerProtocol> DefaultAPICustomizationLayer::orderAPILayer() const {
    return orderAPILayer_;
}
void DefaultAPICustomizationLayer::setOrderAPILayer(std::shared_ptr<OrderAPILayerProtocol> layer) {
    orderAPILayer_ = std::move(layer);
}
std::shared_ptr<ContactsAPILayerProtocol> DefaultAPICustomizationLayer::contactsAPILayer() const {
    return contactsAPILayer_;
}
void DefaultAPICustomizationLayer::setContactsAPILayer(std::shared_ptr<ContactsAPILayerProtocol> layer) {
    contactsAPILayer_ = std::move(layer);
}

}  // namespace kartova
