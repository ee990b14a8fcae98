#include "kartova/customization/push/DefaultCartPushNotificationHandler.hpp"

#include "kartova/user/Contact.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/push/CartUserNotificationsLocalized.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerPhoneNumber.hpp"
#include "objectdb/Database.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>

namespace kartova {
namespace {

std::string T(const char* keyPath) {
    return ResourceManager::shared().LocalizedStringBy(keyPath);
}

std::optional<std::string> payloadType(const Json& payload) {
    if (!payload.is_object()) return std::nullopt;
    const auto it = payload.find("type");
    if (it == payload.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

/// The stored current user's profile phone: "" without a profile or phone; none without a user
/// database. A database with no user counts as the anonymous user, who has no profile.
std::optional<std::string> ownProfilePhone() {
    const auto database = Manager::getLocalDB();
    if (!database) return std::nullopt;
    const auto& userType = CustomizationLayer::current()->data()->getUserType();
    const auto stored = database->objects(userType.className()).first();
    if (stored.isNull()) return std::string();
    const auto profile = KartovaUser(stored).profile();
    return profile ? profile->phone().value_or("") : std::string();
}

std::optional<Cart> fetchCart(std::int64_t cartId) {
    const auto database = Manager::getLocalDB();
    if (!database) return std::nullopt;
    return database->objects<Cart>().filter("cartId == %ld", cartId).first();
}

std::optional<CartProduct> fetchCartProduct(const Cart& cart, const std::string& productId) {
    return cart.products().filter("productId == %@ AND deleted == false", productId).first();
}

/// The platform's integer value of a text: optional leading blanks and sign, then digits; 0
/// when there are none. Clamped to the 64-bit range.
std::int64_t leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (max - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : max;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

/// Decimal form without trailing zeros after the point ("2", "1.5").
std::string removeZerosFromSuffix(double value) {
    std::ostringstream out;
    out.precision(15);
    out << std::fixed << value;
    std::string text = out.str();
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

/// User-perceived characters (extended grapheme clusters): a flag, an emoji sequence joined by
/// zero-width joiners or a letter with its marks counts once.
std::int64_t characterCount(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) return static_cast<std::int64_t>(text.size());
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    characters->setText(unicode);
    std::int64_t count = 0;
    characters->first();
    while (characters->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

notifications::NotificationRequest requestFor(const std::string& identifier, const Json& payload,
                                              const std::string& category) {
    notifications::NotificationRequest request;
    request.identifier = identifier;
    request.categoryIdentifier = category;
    request.userInfo = payload.is_object() ? payload : Json::object();
    if (payload.is_object()) {
        if (const auto aps = payload.find("aps"); aps != payload.end() && aps->is_object()) {
            if (const auto alert = aps->find("alert"); alert != aps->end()) {
                if (alert->is_string()) request.body = alert->get<std::string>();
                if (alert->is_object()) {
                    // Read by type: a push is outside input, and value(key, default) throws on
                    // a member of another type.
                    const auto text = [&alert](const char* key) {
                        const auto member = alert->find(key);
                        return member != alert->end() && member->is_string() ? member->get<std::string>() : std::string();
                    };
                    request.title = text("title");
                    request.body = text("body");
                }
            }
        }
    }
    return request;
}

}  // namespace

bool DefaultCartPushNotificationHandler::checkActiveCart(const CartPushContainer& container) const {
    if (!container.cart) return false;
    const auto database = Manager::getLocalDB();
    if (!database) return false;
    const auto& userType = CustomizationLayer::current()->data()->getUserType();
    const auto stored = database->objects(userType.className()).first();
    if (stored.isNull()) return false;
    // The user's active section keeps the server id of the active basket.
    const auto active = KartovaUser(stored).active();
    const auto activeCartId = active ? active->cart() : std::nullopt;
    return activeCartId && *activeCartId == container.cart->cartId;
}

void DefaultCartPushNotificationHandler::handleUserNotification(const Json& payload) {
    fetchRequest(payload, [](notifications::NotificationRequest request) {
        notifications::UserNotificationCenter::current().add(std::move(request));
    });
}

bool DefaultCartPushNotificationHandler::handleNotification(const Json& payload, const FetchCompletionHandler&) {
    const auto type = payloadType(payload);
    if (!type || !endsWith(*type, identifier())) return false;
    const auto container = CartPushContainer::fromPayload(payload);
    const auto ownPhone = ownProfilePhone();
    if (!ownPhone) return false;
    if (!container.performer) return false;
    const auto& performerPhone = container.performer->mobilePhone;
    // The user's own action comes back to this device too; numbers are compared in E.164 form
    // because the profile, the stored sign-in number and the backend write them differently.
    if (Manager::isSamePhoneNumber(performerPhone, *ownPhone)) return false;
    if (Manager::isSamePhoneNumber(performerPhone, Manager::getPhoneNumberWithoutFormatWithPrefix())) return false;
    post(container);
    return true;
}

void DefaultCartPushNotificationHandler::fetchRequest(
    const Json& payload, const std::function<void(notifications::NotificationRequest)>& completion) {
    if (completion) completion(requestFor(identifier(), payload, "kartova.cart"));
}

bool DefaultCartUserAddedHandler::handleNotification(const Json& payload, const FetchCompletionHandler& completion) {
    return DefaultCartPushNotificationHandler::handleNotification(payload, completion);
}

void DefaultCartUserAddedHandler::fetchRequest(
    const Json& payload, const std::function<void(notifications::NotificationRequest)>& completion) {
    if (completion) completion(requestFor(identifier(), payload, "kartova.cart.invite"));
}

bool DefaultCartProductChangedHandler::handleNotification(const Json& payload,
                                                          const FetchCompletionHandler& completion) {
    return DefaultCartPushNotificationHandler::handleNotification(payload, completion);
}

void DefaultCartProductChangedHandler::fetchRequest(
    const Json& payload, const std::function<void(notifications::NotificationRequest)>& completion) {
    DefaultCartPushNotificationHandler::fetchRequest(payload, completion);
}

void DefaultCartStatusChangedHandler::fetchRequest(
    const Json& payload, const std::function<void(notifications::NotificationRequest)>& completion) {
    DefaultCartPushNotificationHandler::fetchRequest(payload, completion);
}

void DefaultCartUserAcceptedHandler::fetchRequest(
    const Json& payload, const std::function<void(notifications::NotificationRequest)>& completion) {
    DefaultCartPushNotificationHandler::fetchRequest(payload, completion);
}

ProductChangedNotificationMessage::Message DefaultCartProductChangedHandler::message(
    const CartPushContainer& container) const {
    const std::string productId = container.product ? container.product->productId : std::string();
    if (const auto product = Manager::DBGetProductByID(productId)) {
        const auto measure = product->productMeasure();
        if (measure >= 1 && measure <= 3) return messageWithSaleStep(container, product->productName());
    }
    return messageWithoutProductName(container);
}

ProductChangedNotificationMessage::Message DefaultCartProductChangedHandler::messageWithSaleStep(
    const CartPushContainer& container, const std::string& productName) const {
    using L = CartUserNotificationsLocalized;
    return {T(L::changedProductQuantity) + productName + " " + T(L::in) + T(L::inSharedBasket) + " " +
                cartNameWithBrackets(container),
            0};
}

ProductChangedNotificationMessage::Message DefaultCartProductChangedHandler::messageWithoutProductName(
    const CartPushContainer& container) const {
    using L = CartUserNotificationsLocalized;
    using BasketView = keys::text::SupportingViews::BasketView;
    std::optional<Cart> cart;
    if (container.cart) cart = fetchCart(container.cart->cartId);
    if (cart && container.product) {
        const auto& productId = container.product->productId;
        const auto line = fetchCartProduct(*cart, productId);
        const std::int64_t oldQuantity = line ? line->quantity() : 0;
        const std::int64_t newQuantity = leadingInteger(container.product->quantity);
        // Saturating: a pushed quantity near the 64-bit limits must not overflow.
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(newQuantity, oldQuantity, &difference)) {
            difference = newQuantity < 0 ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max();
        }
        const double n = difference == std::numeric_limits<std::int64_t>::min()
                             ? -static_cast<double>(difference)
                             : static_cast<double>(std::llabs(difference));
        const auto product = Manager::DBGetProductByID(productId);
        const double saleStep = product ? product->productSaleStep() : 1.0;
        const std::string amount = (n == 1 && saleStep == 1.0)
                                       ? T(BasketView::productsCountSingle) + " " + removeZerosFromSuffix(saleStep)
                                       : removeZerosFromSuffix(saleStep * n) + " " + T(BasketView::productsCountPlural);
        const std::string basketText = T(L::inSharedBasket);
        const std::string basketName = cartNameWithBrackets(container);
        if (difference < 0) {
            const auto action = T(L::decreasedNumberOfItems);
            return {action + " " + amount + " " + T(L::removedPrefix) + basketText + " " + basketName,
                    characterCount(action)};
        }
        if (difference > 0) {
            const auto action = T(L::increasedNumberOfItems);
            return {action + " " + amount + " " + T(L::addedPrefix) + basketText + " " + basketName,
                    characterCount(action)};
        }
        const auto changed = T(L::changedProductQuantity);
        return {changed + basketText + " " + basketName, characterCount(changed)};
    }
    const std::string name = container.cart && container.cart->name ? *container.cart->name : std::string();
    return {T(L::changedProductQuantity) + " " + T(L::inSharedBasket) + " " + name, 0};
}

std::string cartNameWithBrackets(const CartPushContainer& container) {
    if (!container.cart || !container.cart->name) return {};
    // Two apostrophes are a typewriter's double quotation mark: the shopper reads the
    // language's own marks around the name.
    return " " + StringExtensions::quotedInInterfaceLanguage(*container.cart->name);
}



}  // namespace kartova
