#include "kartova/customization/DefaultDataCustomizationLayer.hpp"

#include "kartova/analytics/AnalyticsPersistency.hpp"
#include "kartova/user/Contact.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/user/Children.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/carts/ProgressOrder.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/carts/UserFeedback.hpp"
#include "kartova/config/PlatformPreview.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/IntObject.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/StringObject.hpp"
#include "kartova/storage/catalog/Content.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/KartovaUserRules.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

namespace kartova {

DefaultDataCustomizationLayer::DefaultDataCustomizationLayer()
    : allowedRealmLocalClasses_(
          db::recordTypes<ActiveUserSection, AnalyticsEventDto, BestProductsHomePage, Cart, CartProduct, Children,
                          Comment, Contact, ContentPromoHomePage, Delivery, DeliveryAddress, FavoriteProduct,
                          FavoriteStore, HeaderHomePage, IntObject, Interests, MemberShipHomePage, Order, OrderProduct,
                          OrderProfile, OrderPromotions, PairPromoHomePage, PaymentInfo, PlatformPreview, Profile,
                          ProgressOrder, Rank, Rating, RichContent, SaleAttributes, SinglePromoHomePage, SmartShelf,
                          StringObject, SummaryPrice, TimeSlot, UserAddress, UserCreditCard, UserFeedback, UserInCart,
                          UserMemberShip, UserRelatedInfo, UserReport, Vat, WebLinkHomePage, Attribute,
                          ProductAttribute>()) {}

std::optional<db::Configuration> DefaultDataCustomizationLayer::getRealmConfig(bool reconfig) {
    return Manager::realmLocalConfigurator(reconfig);
}

const db::ObjectSchema& DefaultDataCustomizationLayer::getUserType() const { return KartovaUser::schema(); }

std::int64_t DefaultDataCustomizationLayer::userAge(const KartovaUser& user) const {
    return userRules()->userAge(user);
}

bool DefaultDataCustomizationLayer::ageLimitations(const KartovaUser& user, std::int64_t productAge) const {
    return userRules()->ageLimitations(user, productAge);
}

std::optional<KartovaUser> DefaultDataCustomizationLayer::parseUser(const Json& json) const {
    return KartovaUser::parse(json);
}

std::shared_ptr<const KartovaUserRules> DefaultDataCustomizationLayer::userRules() const {
    return KartovaUserRules::standard();
}

std::string DefaultDataCustomizationLayer::getCustomNameFromAddress(const UserAddress& address) const {
    if (address.isNull() || address.isInvalidated()) return {};
    using Address = LocalizeManager::Profile::BottomCardViews::Address;
    const auto& resources = ResourceManager::shared();
    const auto street = address.street();
    const auto house = address.house();
    const auto city = address.city();
    if (!street || !house || !city) return resources.LocalizedStringBy(Address::defaultAddressName);

    std::string name = *street + " " + *house + " " + *city;
    if (const auto apartment = address.apartment(); apartment && !apartment->empty()) {
        name += ", " + resources.LocalizedStringBy(Address::apartment) + " " + *apartment;
    }
    if (const auto floor = address.floor(); floor && !floor->empty()) {
        if (name.find(',') == std::string::npos) name += ",";
        name += " " + resources.LocalizedStringBy(Address::floor) + " " + *floor;
    }
    return name;
}

void DefaultDataCustomizationLayer::refreshAditionalToken(std::function<void(bool, std::optional<KovaError>)> success) {
    if (success) success(true, std::nullopt);
}

std::map<DeliveryMethods, std::vector<DeliveryLevel>> DefaultDataCustomizationLayer::getDeliveryMethods() const {
    return {
        {DeliveryMethods::pickUpInStore, {DeliveryLevel(0, 0)}},
        {DeliveryMethods::homeDelivery, {DeliveryLevel(0, 50), DeliveryLevel(50, 0)}},
    };
}

}  // namespace kartova
