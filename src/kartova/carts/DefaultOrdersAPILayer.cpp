#include "kartova/carts/DefaultOrdersAPILayer.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Date.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/api/LoadAndStore.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace kartova {
namespace {

using Unit = rx::Unit;

constexpr const char* kCreatedAtFormat = "E MMM dd HH:mm:ss z yyyy";
constexpr const char* kValidUntilFormat = "yyyy-MM-dd'T'HH:mm:ssZ";

std::string idSegment(std::int64_t id) { return pathSegment(std::to_string(id)); }

/// A new connection to the user database of the active data layer, on this thread; none, with
/// the reason in `error`, when there is no configuration or it cannot be opened.
std::shared_ptr<db::Database> openUserDatabase(std::string& error) {
    const auto data = ActiveSlots::dataCustomizationLayer();
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    if (!configuration) {
        error = "The user database has no configuration";
        return nullptr;
    }
    auto database = db::Database::open(*configuration, &error);
    if (database) database->refresh();
    return database;
}

// --- Fitting an answer to a record's fields ----------------------------------------------------

Json zeroFor(const db::Property& property) {
    switch (property.type) {
        case db::PropertyType::boolean: return false;
        case db::PropertyType::integer: return 0;
        case db::PropertyType::floating:
        case db::PropertyType::doubleValue:
        case db::PropertyType::date: return 0.0;
        default: return "";
    }
}

/// Whether `value` can be stored in the scalar property as it stands.
bool fitsScalar(const db::Property& property, const Json& value) {
    switch (property.type) {
        case db::PropertyType::boolean: return value.is_boolean() || value.is_number();
        case db::PropertyType::integer: {
            if (value.is_boolean() || (value.is_number_integer() && !value.is_number_unsigned())) return true;
            if (value.is_number_unsigned()) {
                return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            }
            if (!value.is_number_float()) return false;
            // Converting a double outside the range is undefined, so the range is checked first
            // (2^63 is exact as a double; the range is [-2^63, 2^63)).
            const double number = value.get<double>();
            constexpr double kLimit = 9223372036854775808.0;
            return number >= -kLimit && number < kLimit && number == std::trunc(number);
        }
        case db::PropertyType::floating:
        case db::PropertyType::doubleValue:
        case db::PropertyType::date: return value.is_number();
        case db::PropertyType::string:
        case db::PropertyType::data: return value.is_string();
        default: return false;
    }
}

/// The members of `object` that name fields of `schema`, each in a form the database takes: a
/// null clears (optional fields lose their value, others return to their zero), a member of the
/// wrong kind is left out so one odd value does not cost the whole answer, links and lists are
/// fitted in turn.
using SchemaLookup = std::function<const db::ObjectSchema*(std::string_view)>;

Json fitted(const db::ObjectSchema& schema, const SchemaLookup& find, const Json& object) {
    Json out = Json::object();
    for (const auto& property : schema.properties()) {
        const auto it = object.find(property.name);
        if (it == object.end() || property.type == db::PropertyType::backlinks) continue;
        const Json& value = *it;
        const db::ObjectSchema* target = property.targetClass.empty() ? nullptr : find(property.targetClass);
        switch (property.type) {
            case db::PropertyType::link:
                if (value.is_null()) {
                    out[property.name] = nullptr;
                } else if (value.is_object() && target) {
                    out[property.name] = fitted(*target, find, value);
                }
                break;
            case db::PropertyType::linkList:
                if (value.is_array() && target) {
                    Json list = Json::array();
                    for (const auto& element : value) {
                        if (element.is_object()) list.push_back(fitted(*target, find, element));
                    }
                    out[property.name] = std::move(list);
                }
                break;
            case db::PropertyType::stringList:
            case db::PropertyType::integerList:
                if (value.is_array()) {
                    Json list = Json::array();
                    for (const auto& element : value) {
                        const bool fits = property.type == db::PropertyType::stringList ? element.is_string()
                                                                                       : element.is_number_integer();
                        if (fits) list.push_back(element);
                    }
                    out[property.name] = std::move(list);
                }
                break;
            default:
                if (value.is_null()) {
                    if (property.primaryKey) break;
                    out[property.name] = property.optional ? Json(nullptr) : zeroFor(property);
                } else if (fitsScalar(property, value)) {
                    out[property.name] = value;
                } else {
                    Utilities::print("Orders answer: the member " + property.name + " of " + schema.className() +
                                     " does not fit its field and is left out");
                }
                break;
        }
    }
    return out;
}

/// Fills an unmanaged record from a fitted dictionary, building unmanaged linked records.
void fill(db::Object& record, const Json& object, const SchemaLookup& find) {
    const auto& schema = record.objectSchema();
    for (const auto& [name, value] : object.items()) {
        const auto* property = schema.property(name);
        if (!property) continue;
        switch (property->type) {
            case db::PropertyType::link: {
                const auto* target = find(property->targetClass);
                if (value.is_null() || !target) {
                    record.setLink(name, db::Object());
                } else {
                    db::Object linked(*target);
                    fill(linked, value, find);
                    record.setLink(name, linked);
                }
                break;
            }
            case db::PropertyType::linkList: {
                const auto* target = find(property->targetClass);
                auto list = record.listCore(name);
                list.removeAll();
                if (!target) break;
                for (const auto& element : value) {
                    db::Object linked(*target);
                    fill(linked, element, find);
                    list.append(linked);
                }
                break;
            }
            case db::PropertyType::stringList: {
                auto list = record.listCore(name);
                list.removeAll();
                for (const auto& element : value) list.appendValue(db::Value(element.get<std::string>()));
                break;
            }
            case db::PropertyType::integerList: {
                auto list = record.listCore(name);
                list.removeAll();
                for (const auto& element : value) list.appendValue(db::Value(element.get<std::int64_t>()));
                break;
            }
            default:
                if (value.is_null()) {
                    record.setValue(name, db::Value());
                } else if (value.is_boolean()) {
                    record.setValue(name, db::Value(value.get<bool>()));
                } else if (value.is_number_integer()) {
                    record.setValue(name, db::Value(value.get<std::int64_t>()));
                } else if (value.is_number()) {
                    record.setValue(name, db::Value(value.get<double>()));
                } else if (value.is_string()) {
                    record.setValue(name, db::Value(value.get<std::string>()));
                }
                break;
        }
    }
}

/// The record types an order reaches, for building unmanaged orders without a database.
const db::ObjectSchema* orderSchemaNamed(std::string_view name) {
    static const std::vector<const db::ObjectSchema*> types = {
        &Order::schema(),        &Delivery::schema(), &DeliveryAddress::schema(), &PaymentInfo::schema(),
        &SummaryPrice::schema(), &Vat::schema(),      &OrderProfile::schema(),    &OrderProduct::schema(),
        &OrderPromotions::schema(), &TimeSlot::schema(), &UserCreditCard::schema(), &ProductAttribute::schema(),
        &Attribute::schema()};
    for (const auto* type : types) {
        if (type->className() == name) return type;
    }
    return nullptr;
}

/// Creates or updates (by "orderId") the order on `database`; the caller holds the write.
/// An order without a text id cannot be kept apart from the others and is skipped.
void store(db::Database& database, const Json& order) {
    const auto id = order.find("orderId");
    if (id == order.end() || !id->is_string()) return;
    const SchemaLookup find = [&database](std::string_view name) { return database.schemaFor(name); };
    database.create(Order::schema().className(), fitted(Order::schema(), find, order), db::UpdatePolicy::all);
}

}  // namespace

// --- Requests ----------------------------------------------------------------------------------

DefaultOrdersRequests DefaultOrdersRequests::rate(std::int64_t id, std::int64_t rate) {
    return {Case::rate, "orders/rate", Json{{"rate", rate}, {"orderId", id}}};
}
DefaultOrdersRequests DefaultOrdersRequests::status(std::int64_t id) {
    return {Case::status, "orders/" + idSegment(id) + "/status", Json::object()};
}
DefaultOrdersRequests DefaultOrdersRequests::getTimeSlots(DeliveryMethods method, std::string id) {
    return {Case::getTimeSlots,
            "order/delivery/" + std::string(toString(method)) + "/" + pathSegment(id), Json::object()};
}
DefaultOrdersRequests DefaultOrdersRequests::continueOrder(Json orderParams) {
    return {Case::continueOrder, "orders/continue", std::move(orderParams)};
}
DefaultOrdersRequests DefaultOrdersRequests::order(std::int64_t id) {
    return {Case::order, "orders/" + idSegment(id), Json::object()};
}
DefaultOrdersRequests DefaultOrdersRequests::startOrder(Json orderParams) {
    return {Case::startOrder, "orders/start", std::move(orderParams)};
}
DefaultOrdersRequests DefaultOrdersRequests::reserve(Json timeSlotParams) {
    return {Case::reserve, "order/delivery/reserve", std::move(timeSlotParams)};
}
DefaultOrdersRequests DefaultOrdersRequests::release(Json timeSlotParams) {
    return {Case::release, "order/delivery/release", std::move(timeSlotParams)};
}
DefaultOrdersRequests DefaultOrdersRequests::reciept(std::int64_t id) {
    return {Case::reciept, "orders/invoice/" + idSegment(id), Json::object()};
}
DefaultOrdersRequests DefaultOrdersRequests::sliderProductsIds(Json products) {
    return {Case::sliderProductsIds, "orders/upsale", Json{{"products", std::move(products)}}};
}
DefaultOrdersRequests DefaultOrdersRequests::cancel(std::string externalOrderId, std::string applicationId,
                                                    std::int64_t retailerId) {
    return {Case::cancel, "orders/cancel",
            Json{{"externalOrderId", std::move(externalOrderId)},
                 {"applicationId", std::move(applicationId)},
                 {"retailerId", retailerId}}};
}
DefaultOrdersRequests DefaultOrdersRequests::history() { return {Case::history, "orders", Json::object()}; }

std::string DefaultOrdersRequests::path() const { return path_; }

net::HttpMethod DefaultOrdersRequests::requestMethod() const {
    switch (case_) {
        case Case::rate:
        case Case::continueOrder:
        case Case::startOrder:
        case Case::reserve:
        case Case::release:
        case Case::sliderProductsIds: return net::HttpMethod::post;
        case Case::cancel: return net::HttpMethod::put;
        case Case::status:
        case Case::getTimeSlots:
        case Case::order:
        case Case::reciept:
        case Case::history: return net::HttpMethod::get;
    }
    return net::HttpMethod::get;
}

// --- Answer mapping ------------------------------------------------------------------------------

std::optional<Json> DefaultOrdersAPILayer::parseOrder(Json order) {
    if (!order.is_object()) return std::nullopt;
    const auto it = order.find("createdAt");
    if (it == order.end() || !it->is_string()) return std::nullopt;
    // A fixed server format: read in the POSIX locale, the zone named in the text applies.
    static const foundation::DateFormatter formatter(kCreatedAtFormat, foundation::TimeZone::current(), "en_US_POSIX");
    const auto date = formatter.parse(it->get<std::string>());
    *it = date ? Json(date->secondsSince1970) : Json(nullptr);
    return order;
}

std::optional<Order> DefaultOrdersAPILayer::createOrder(const Json& object) {
    auto parsed = parseOrder(object);
    if (!parsed) return std::nullopt;
    Order order;
    const SchemaLookup find = [](std::string_view name) { return orderSchemaNamed(name); };
    const Json members = fitted(Order::schema(), find, *parsed);
    fill(order, members, find);
    return order;
}

// --- Storing -----------------------------------------------------------------------------------

rx::SignalProducer<Unit, KovaError> DefaultOrdersAPILayer::saveOrder(Json order) {
    return rx::SignalProducer<Unit, KovaError>([order = std::move(order)](const auto& observer, const auto&) {
        if (auto parsed = parseOrder(order)) {
            std::string error;
            if (auto database = openUserDatabase(error)) {
                if (auto failed = database->write([&] { store(*database, *parsed); })) {
                    Utilities::printError(*failed, Json::object(), "DefaultOrdersAPILayer save(order:)");
                }
            } else {
                Utilities::printError(error, Json::object(), "DefaultOrdersAPILayer save(order:)");
            }
        }
        observer.sendCompleted();
    });
}

rx::SignalProducer<Unit, KovaError> DefaultOrdersAPILayer::saveOrders(std::vector<Json> orders) {
    return rx::SignalProducer<Unit, KovaError>([orders = std::move(orders)](const auto& observer, const auto&) {
        std::string error;
        if (auto database = openUserDatabase(error)) {
            const auto failed = database->write([&] {
                for (const auto& order : orders) {
                    if (auto parsed = parseOrder(order)) store(*database, *parsed);
                }
            });
            if (failed) Utilities::printError(*failed, Json::object(), "DefaultOrdersAPILayer save(orders:)");
        } else {
            Utilities::printError(error, Json::object(), "DefaultOrdersAPILayer save(orders:)");
        }
        observer.sendValue(Unit{});
        observer.sendCompleted();
    });
}

rx::SignalProducer<bool, KovaError> DefaultOrdersAPILayer::cancelOrder(std::string externalOrderId) {
    return rx::SignalProducer<bool, KovaError>([externalOrderId = std::move(externalOrderId)](const auto& observer,
                                                                                              const auto&) {
        std::string error;
        auto database = openUserDatabase(error);
        if (!database) {
            observer.sendFailed(KovaError(std::nullopt, error, -1));
            return;
        }
        auto matches = database->objects<Order>().filter("externalOrderId = %@", externalOrderId);
        if (matches.count() > 0) {
            auto order = matches.at(0);
            if (auto failed = database->write([&] { order.setValue("orderStatusName", db::Value("CANCELED")); })) {
                observer.sendFailed(KovaError(std::nullopt, *failed, -1));
                return;
            }
        }
        // Not stored here (history not loaded yet): the server has cancelled it all the same.
        observer.sendValue(true);
        observer.sendCompleted();
    });
}

// --- Layer ---------------------------------------------------------------------------------------

rx::SignalProducer<std::vector<std::string>, KovaError> DefaultOrdersAPILayer::sliderProductsIds(Json products) {
    using Ids = std::vector<std::string>;
    return loadAndStore<Ids>(DefaultOrdersRequests::sliderProductsIds(std::move(products)),
                             [](const Json& payload, const rx::Observer<Ids, KovaError>& out) -> std::optional<KovaError> {
                                 const auto it = payload.is_object() ? payload.find("products") : payload.end();
                                 if (it == payload.end() || !it->is_array()) return KovaError::badServerResponse();
                                 Ids ids;
                                 for (const auto& id : *it) {
                                     if (id.is_string()) ids.push_back(id.get<std::string>());
                                 }
                                 out.sendValue(std::move(ids));
                                 return std::nullopt;
                             });
}

rx::SignalProducer<db::Date, KovaError> DefaultOrdersAPILayer::reserve(Json timeSlotParams) {
    return loadAndStore<db::Date>(
        DefaultOrdersRequests::reserve(std::move(timeSlotParams)),
        [](const Json& payload, const rx::Observer<db::Date, KovaError>& out) -> std::optional<KovaError> {
            const auto it = payload.is_object() ? payload.find("validUntil") : payload.end();
            if (it == payload.end() || !it->is_string()) return KovaError::badServerResponse();
            const foundation::DateFormatter formatter(kValidUntilFormat, foundation::TimeZone::current(),
                                                      "en_US_POSIX");
            const auto date = formatter.parse(it->get<std::string>());
            if (!date) return KovaError::badServerResponse();
            out.sendValue(db::Date{date->secondsSince1970});
            return std::nullopt;
        });
}

rx::SignalProducer<Unit, KovaError> DefaultOrdersAPILayer::release(Json timeSlotParams) {
    return loadAndStore<Unit>(DefaultOrdersRequests::release(std::move(timeSlotParams)),
                              [](const Json&, const rx::Observer<Unit, KovaError>& out) {
                                  out.sendValue(Unit{});
                                  return std::optional<KovaError>();
                              });
}

std::string DefaultOrdersAPILayer::cardValidationSuccessPath() const { return "card/validation/confirm/success"; }

std::string DefaultOrdersAPILayer::cardValidationFailurePath() const { return "card/validation/confirm/fail"; }

rx::SignalProducer<Unit, KovaError> DefaultOrdersAPILayer::history() {
    return HttpClient::shared()
        .load(DefaultOrdersRequests::history())
        .flatMap(rx::FlattenStrategy::latest, [](const Json& payload) {
            if (!payload.is_array()) return rx::SignalProducer<Unit, KovaError>::error(KovaError::badServerResponse());
            std::vector<Json> orders;
            for (const auto& order : payload) {
                if (order.is_object()) orders.push_back(order);
            }
            // Every order carousel reads its orders again once the history is stored.
            return saveOrders(std::move(orders)).map([](const Unit& unit) {
                dispatch::DispatchQueue::main().async(
                    [] { foundation::NotificationCenter::defaultCenter().post(std::string(UserOrderLoaded)); });
                return unit;
            });
        });
}

rx::SignalProducer<Unit, KovaError> DefaultOrdersAPILayer::order(std::int64_t id) {
    return loadAndStore<Unit>(DefaultOrdersRequests::order(id),
                              [](const Json&, const rx::Observer<Unit, KovaError>&) { return std::optional<KovaError>(); });
}

rx::SignalProducer<Unit, KovaError> DefaultOrdersAPILayer::rate(std::int64_t order, std::int64_t rate) {
    return loadAndStore<Unit>(DefaultOrdersRequests::rate(order, rate),
                              [](const Json&, const rx::Observer<Unit, KovaError>&) { return std::optional<KovaError>(); });
}

rx::SignalProducer<std::int64_t, KovaError> DefaultOrdersAPILayer::status(std::int64_t id) {
    return loadAndStore<std::int64_t>(
        DefaultOrdersRequests::status(id),
        [](const Json& payload, const rx::Observer<std::int64_t, KovaError>& out) -> std::optional<KovaError> {
            const auto it = payload.is_object() ? payload.find("status") : payload.end();
            if (it == payload.end() || !it->is_number_integer()) return KovaError::badServerResponse();
            out.sendValue(it->get<std::int64_t>());
            return std::nullopt;
        });
}

rx::SignalProducer<std::vector<Json>, KovaError> DefaultOrdersAPILayer::getTimeSlots(DeliveryMethods method,
                                                                                     std::string id) {
    using Slots = std::vector<Json>;
    return loadAndStore<Slots>(DefaultOrdersRequests::getTimeSlots(method, std::move(id)),
                               [](const Json& payload, const rx::Observer<Slots, KovaError>& out) -> std::optional<KovaError> {
                                   if (!payload.is_array()) return KovaError::badServerResponse();
                                   Slots slots;
                                   for (const auto& slot : payload) {
                                       if (slot.is_object()) slots.push_back(slot);
                                   }
                                   out.sendValue(std::move(slots));
                                   return std::nullopt;
                               });
}

rx::SignalProducer<Unit, KovaError> DefaultOrdersAPILayer::continueOrder(Json orderParams) {
    return HttpClient::shared()
        .load(DefaultOrdersRequests::continueOrder(std::move(orderParams)))
        .flatMap(rx::FlattenStrategy::latest, [](const Json& payload) {
            if (!payload.is_object()) return rx::SignalProducer<Unit, KovaError>::error(KovaError::badServerResponse());
            return saveOrder(payload);
        });
}

rx::SignalProducer<std::optional<Order>, KovaError> DefaultOrdersAPILayer::startOrder(Json orderParams) {
    using Answer = std::optional<Order>;
    return loadAndStore<Answer>(DefaultOrdersRequests::startOrder(std::move(orderParams)),
                                [](const Json& payload, const rx::Observer<Answer, KovaError>& out) -> std::optional<KovaError> {
                                    if (!payload.is_object()) return KovaError::badServerResponse();
                                    out.sendValue(createOrder(payload));
                                    return std::nullopt;
                                });
}

rx::SignalProducer<bool, KovaError> DefaultOrdersAPILayer::cancel(std::string externalOrderId, std::string applicationID,
                                                                  std::int64_t retailerID) {
    return HttpClient::shared()
        .load(DefaultOrdersRequests::cancel(externalOrderId, std::move(applicationID), retailerID))
        .flatMap(rx::FlattenStrategy::latest,
                 [externalOrderId](const Json&) { return cancelOrder(externalOrderId); });
}

}  // namespace kartova
