#include "kartova/analytics/CartEvent.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace kartova {

namespace {

using Location = CartEvent::Location;
using OpenedTool = CartEvent::OpenedTool;
using Gesture = CartEvent::Gesture;

constexpr std::array<std::pair<Location, std::string_view>, 11> kLocations{{
    {Location::shelf, "shelf"},
    {Location::camera, "camera"},
    {Location::homepage, "homepage"},
    {Location::promo, "promo"},
    {Location::list, "list"},
    {Location::folder, "folder"},
    {Location::checkout, "checkout"},
    {Location::checkoutReplace, "checkout_replace"},
    {Location::checkoutReplaceUndo, "checkout_replace_undo"},
    {Location::productInfo, "product_info"},
    {Location::externalDeepLink, "external_deeplink"},
}};
constexpr std::array<std::pair<OpenedTool, std::string_view>, 4> kTools{{
    {OpenedTool::content, "content"},
    {OpenedTool::scan, "scan"},
    {OpenedTool::textSearch, "text_search"},
    {OpenedTool::categories, "categories"},
}};
constexpr std::array<std::pair<Gesture, std::string_view>, 4> kGestures{{
    {Gesture::tapButton, "tap_button"},
    {Gesture::tapPlus, "tap_plus"},
    {Gesture::tapMinus, "tap_Minus"},
    {Gesture::drag, "drag"},
}};

template <class E, std::size_t N>
std::string_view textOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [entry, text] : table)
        if (entry == value) return text;
    return {};
}

template <class E, std::size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [entry, entryText] : table)
        if (entryText == text) return entry;
    return std::nullopt;
}

template <class T>
void putIfPresent(Json& parameters, const char* key, const std::optional<T>& value) {
    if (value) parameters[key] = *value;
}

}  // namespace

std::string_view toString(Location location) { return textOf(kLocations, location); }
std::string_view toString(OpenedTool tool) { return textOf(kTools, tool); }
std::string_view toString(Gesture gesture) { return textOf(kGestures, gesture); }
std::optional<Location> cartLocationFromString(std::string_view text) { return valueOf(kLocations, text); }
std::optional<OpenedTool> openedToolFromString(std::string_view text) { return valueOf(kTools, text); }
std::optional<Gesture> gestureFromString(std::string_view text) { return valueOf(kGestures, text); }

std::optional<CartEvent::AddEventParams> CartEvent::AddEventParams::make(Fields fields) {
    if (!fields.productID || !fields.location) return std::nullopt;
    AddEventParams params;
    params.productID = std::move(*fields.productID);
    params.duration = fields.duration;
    params.openedTool = fields.openedTool;
    params.promoType = fields.promoType;
    params.internalPromoID = std::move(fields.internalPromoID);
    params.categotyID = std::move(fields.categotyID);
    params.searchTermShelf = std::move(fields.searchTermShelf);
    params.gesture = fields.gesture;
    params.amountOfUnits = fields.amountOfUnits;
    params.stripID = std::move(fields.stripID);
    params.positionInPage = fields.positionInPage;
    params.positionInStrip = fields.positionInStrip;
    params.itemID = std::move(fields.itemID);
    params.location = *fields.location;
    return params;
}

Json CartEvent::AddEventParams::toParameters() const {
    Json parameters{{"product_id", productID}, {"location", toString(location)}};
    if (gesture) parameters["gesture"] = toString(*gesture);
    putIfPresent(parameters, "amount_of_units", amountOfUnits);
    putIfPresent(parameters, "duration", duration);
    if (openedTool) parameters["opened_tool"] = toString(*openedTool);
    if (promoType) parameters["promo_type"] = promoTypeString(*promoType);
    putIfPresent(parameters, "internal_promo_id", internalPromoID);
    putIfPresent(parameters, "category_id", categotyID);
    putIfPresent(parameters, "search_term_shelf", searchTermShelf);
    putIfPresent(parameters, "strip_id", stripID);
    putIfPresent(parameters, "position_in_page", positionInPage);
    putIfPresent(parameters, "position_in_strip", positionInStrip);
    putIfPresent(parameters, "item_id", itemID);
    return parameters;
}

Json CartEvent::RemoveEventParams::toParameters() const {
    Json parameters{{"product_id", productID}, {"amount_of_units", amountOfUnits}, {"location", toString(location)}};
    if (gesture) parameters["gesture"] = toString(*gesture);
    putIfPresent(parameters, "duration", duration);
    return parameters;
}

std::optional<CartEvent> CartEvent::make(EventAction action, std::optional<KovaEventInfo> info) {
    if (!info) return std::nullopt;
    if (auto* add = std::get_if<AddToCart>(&action)) {
        if (!add->params) return std::nullopt;
        return CartEvent(std::make_shared<const AddEventParams>(std::move(*add->params)), std::move(*info), true);
    }
    auto& remove = std::get<RemoveFromCart>(action);
    if (!remove.params) return std::nullopt;
    return CartEvent(std::make_shared<const RemoveEventParams>(std::move(*remove.params)), std::move(*info), false);
}

std::string CartEvent::name() const {
    return isAdd_ ? "add_product_tocart" : "remove_product_from_cart";
}

}  // namespace kartova
