// The order routes of checkout and order history, per signed-in user: delivery time slots per
// method and target, their reservation and release, the up-sale ids, starting and placing an
// order (orders/start, then orders/continue, idempotent by order id; only then does GET orders
// list it), cancelling and rating it, its status and its invoice page. With the basket price
// calculator on, an order costs what the calculator priced the basket at, plus the delivery.
#include "demobackend/OrderHistoryFixtures.hpp"
#include "foundation/HtmlEscape.hpp"
#include "demobackend/DemoBackend.hpp"
#include "demobackend/PriceService.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <string_view>

namespace kartova::demo {
namespace {

constexpr const char* kKey = "orders";
constexpr std::int64_t kReservationSeconds = 15 * 60;
constexpr double kMinimumForDelivery = 50.0;

// The status texts in the order the status call numbers them.
const std::vector<std::string> kStatuses = {
    "UNDEFINED",           "NEW",         "WAITING_FOR_PROCESSING", "WAITING_FOR_TREATMENT",
    "IN_PROGRESS",         "WAITING_FOR_DELIVERY", "IN_DELIVERY",   "PAYMENT_ERROR",
    "CANCELED",            "WAITING_FOR_PICKUP",   "COLLECTION_PROCESS", "PROVIDED_TO_CUSTOMER"};

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string utcText(std::int64_t seconds, const char* format) {
    const std::time_t time = seconds;
    std::tm parts{};
    gmtime_r(&time, &parts);
    char buffer[64];
    const auto size = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, size);
}

// "E MMM dd HH:mm:ss z yyyy", as the order objects carry their creation time.
std::string creationText(std::int64_t seconds) { return utcText(seconds, "%a %b %d %H:%M:%S UTC %Y"); }
// "yyyy-MM-dd'T'HH:mm:ssZ"
std::string expiryText(std::int64_t seconds) { return utcText(seconds, "%Y-%m-%dT%H:%M:%S+0000"); }
// "yyyy-MM-dd HH:mm:ss", the slots' wall-clock texts.
std::string slotText(std::int64_t seconds) { return utcText(seconds, "%Y-%m-%d %H:%M:%S"); }

/// A stable price for a product id, 1.00 to 20.99.
double unitPrice(const std::string& productId) {
    const auto hash = std::hash<std::string>{}(productId);
    return 1.0 + static_cast<double>(hash % 2000) / 100.0;
}

/// An amount as the order writes it: no cents rounding (a 0.125 kg step stays exact), no
/// trailing zeros.
std::string amountText(double amount) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.10g", amount);
    return buffer;
}

double quantityOf(const Json& line) {
    const auto it = line.find("quantity");
    if (it == line.end()) return 1;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) {
        try {
            return std::stod(it->get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

/// The hours a method's windows start at; checkout in store and none have no slots.
std::vector<int> slotHours(const std::string& method) {
    if (method == "address") return {8, 12, 16, 20};
    if (method == "store") return {10, 14, 18};
    return {};
}

/// Two-hour windows on the next three days the stores deliver (UTC), the same for every caller.
Json timeSlots(const std::string& method, const std::string& target) {
    Json slots = Json::array();
    for (const auto day : deliveryDays(nowSeconds(), 3)) {
        for (const int hour : slotHours(method)) {
            const auto start = day + hour * 3600;
            slots.push_back({{"slotId", method + "-" + target + "-" + std::to_string(start)},
                             {"startTime", slotText(start)},
                             {"endDate", slotText(start + 2 * 3600)},
                             {"delimeterDate", slotText(day)},
                             {"price", moneyText(slotPriceOf(method))}});
        }
    }
    return slots;
}

/// The user's order data: {"nextId", "placed": [...], "started": {id: order}, "reserved": {slotId: expiry},
/// "full": [slotId, ...]}.
Json& ordersOf(DemoUser& user) {
    auto& data = user.data[kKey];
    if (!data.is_object()) {
        data = {{"nextId", 5001 + user.id % 1000 * 100},
                {"placed", Json::array()},
                {"started", Json::object()},
                {"reserved", Json::object()}};
    }
    if (!data.contains("full")) data["full"] = Json::array();
    return data;
}

bool isFull(const Json& data, const std::string& slotId) {
    const auto& full = data.at("full");
    return std::find(full.begin(), full.end(), Json(slotId)) != full.end();
}

Json* placedOrder(Json& data, const std::string& orderId) {
    for (auto& order : data["placed"]) {
        if (order.value("orderId", "") == orderId) return &order;
    }
    return nullptr;
}

std::optional<std::string> reservedSlotOf(const Json& body) {
    const auto delivery = body.find("deliveryInfo");
    if (delivery == body.end() || !delivery->is_object()) return std::nullopt;
    const auto slot = delivery->find("timeSlot");
    if (slot == delivery->end() || !slot->is_object()) return std::nullopt;
    const auto id = slot->find("slotId");
    if (id == slot->end() || !id->is_string()) return std::nullopt;
    return id->get<std::string>();
}

// The out-of-stock choices an order may carry; empty when the shopper chose none.
bool isOutOfStockChoice(const std::string& code) {
    return code.empty() || code == "contactAboutAlternativeVariants" || code == "notContactAboutAlternativeVariants" ||
           code == "doNotProvideAlternativeProducts";
}

bool isReserved(const Json& data, const std::string& slotId) {
    const auto& reserved = data.at("reserved");
    const auto it = reserved.find(slotId);
    return it != reserved.end() && it->is_number_integer() && it->get<std::int64_t>() > nowSeconds();
}

/// The order the server makes of a checkout body: the body's own members, priced lines, a
/// price summary and the server's ids and status. With a price catalogue the lines and the goods'
/// price are the basket calculator's (its promotions included); else stand-in prices.
Json priced(const Json& body, const std::string& orderId, std::int64_t userId, const PriceCatalogue* catalogue) {
    Json order = Json::object();
    for (const char* key : {"applicationId", "retailerId", "orderComment", "notAvailableProductAction", "deliveryInfo",
                            "paymentInfo", "upsaleProducts", "promotions", "giftCarts", "cartId"}) {
        if (body.contains(key)) order[key] = body[key];
    }
    double total = 0;
    double discount = 0;
    Json lines = Json::array();
    Json basket = Json::array();
    for (const auto& line : body.value("products", Json::array())) {
        if (!line.is_object() || !line.contains("productId") || !line["productId"].is_string()) continue;
        const auto id = line["productId"].get<std::string>();
        const auto quantity = quantityOf(line);
        Json priced = line;
        double price = unitPrice(id);
        bool available = true;
        if (catalogue) {
            // The order names amounts (0.3 kg), the calculator counts units (three 100 g steps).
            const auto step = catalogue->saleSteps.find(id);
            const double units = std::round(quantity / (step != catalogue->saleSteps.end() ? step->second : 1.0));
            const auto known = catalogue->prices.find(id);
            available = known != catalogue->prices.end();
            price = available ? known->second : 0;
            basket.push_back({{"productId", id}, {"quantity", std::to_string(static_cast<std::int64_t>(units))}});
        }
        // A weighed product's price is per kilogram, and the order names its kilograms.
        total += price * quantity;
        priced["unitPrice"] = moneyText(price);
        priced["totalPrice"] = moneyText(price * quantity);
        priced["totalPriceBeforeDiscount"] = moneyText(price * quantity);
        priced["isAvailable"] = available;
        // What the store supplies of the line, in the order's own amounts: the history's cards,
        // the details' lines and "Order again" read it (one kilogram or one pack when missing).
        if (!priced.contains("availableQuantity")) priced["availableQuantity"] = available ? amountText(quantity) : "0";
        lines.push_back(std::move(priced));
    }
    std::string method;
    if (const auto delivery = body.find("deliveryInfo"); delivery != body.end() && delivery->is_object()) {
        method = delivery->value("method", "");
    }
    const double delivery = slotPriceOf(method);
    Json quoted;
    if (catalogue) {
        const auto reply = priceReply(*catalogue, Json{{"products", basket}});
        if (reply.status == 200) quoted = Json::parse(reply.body)["data"]["summaryPrice"];
    }
    order["products"] = std::move(lines);
    order["orderId"] = orderId;
    // The shop's number for the order, written as the sample history writes its own.
    order["externalOrderId"] = std::to_string(userId) + "-" + orderId;
    order["orderStatusName"] = "NEW";
    order["rate"] = 0;
    order["isEditAvailable"] = true;
    order["createdAt"] = creationText(nowSeconds());
    if (quoted.is_object()) {
        // The basket's amounts and purchase verdict are the price call's own, so the checkout can
        // buy what its page said it could at the price it showed; the delivery comes on top.
        const auto final = quoted.value("finalPrice", Json());
        const double basketFinal = final.is_string() ? std::strtod(final.get<std::string>().c_str(), nullptr) : 0.0;
        quoted["delivery"] = moneyText(delivery);
        quoted["finalPrice"] = moneyText(basketFinal + delivery);
        order["summaryPrice"] = std::move(quoted);
        return order;
    }
    order["summaryPrice"] = {{"canPurchase", method != "address" || total >= kMinimumForDelivery},
                             {"delivery", moneyText(delivery)},
                             {"discount", moneyText(discount)},
                             {"minimum", moneyText(method == "address" ? kMinimumForDelivery : 0)},
                             {"totalPrice", moneyText(total)},
                             {"totalPriceBeforeDiscount", moneyText(total)},
                             {"finalPrice", moneyText(total - discount + delivery)}};
    return order;
}

std::string invoicePage(const Json& order) {
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Invoice " +
                       foundation::htmlEscaped(order.value("orderId", "")) + "</title></head><body><h1>Invoice " +
                       foundation::htmlEscaped(order.value("orderId", "")) + "</h1><table>";
    for (const auto& line : order.value("products", Json::array())) {
        html += "<tr><td>" + foundation::htmlEscaped(line.value("productId", "")) + "</td><td>" +
                foundation::htmlEscaped(line.contains("quantity") ? line["quantity"].dump() : "") + "</td><td>" +
                foundation::htmlEscaped(line.value("totalPrice", "")) + "</td></tr>";
    }
    html += "</table><p>Total: " + foundation::htmlEscaped(order.value("summaryPrice", Json::object()).value("finalPrice", "")) + "</p></body></html>";
    return html;
}

class OrdersService final : public Service {
public:
    std::string name() const override { return "orders"; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("GET", "order/delivery/(store|address|checkOutInStore|none)/(.*)", Access::user,
                   [&state](const DemoRequest& request) {
                       auto slots = timeSlots(request.captures.at(0), request.captures.at(1));
                       // A full window is no longer offered.
                       if (const auto user = state.user(*request.userId); user && user->data.contains(kKey)) {
                           auto copy = *user;
                           const auto& data = ordersOf(copy);
                           Json offered = Json::array();
                           for (const auto& slot : slots) {
                               if (!isFull(data, slot.value("slotId", ""))) offered.push_back(slot);
                           }
                           slots = std::move(offered);
                       }
                       return DemoResponse::data(slots);
                   });

        router.api("POST", "order/delivery/reserve", Access::user, [&state](const DemoRequest& request) {
            const auto slotId = request.text("slotId");
            if (slotId.empty()) return DemoResponse::error(400, "Time slot missing");
            const auto until = nowSeconds() + kReservationSeconds;
            bool full = false;
            state.updateUser(*request.userId, [&](DemoUser& user) {
                auto& data = ordersOf(user);
                full = isFull(data, slotId);
                if (!full) data["reserved"][slotId] = until;
            });
            if (full) return DemoResponse::error(409, "The time slot is fully booked");
            return DemoResponse::data({{"slotId", slotId}, {"validUntil", expiryText(until)}});
        });

        router.api("POST", "order/delivery/release", Access::user, [&state](const DemoRequest& request) {
            // Releasing a slot that is not held is not an error: the outcome is the same.
            const auto slotId = request.text("slotId");
            state.updateUser(*request.userId, [&](DemoUser& user) { ordersOf(user)["reserved"].erase(slotId); });
            return DemoResponse::data(Json::object());
        });

        router.api("POST", "orders/upsale", Access::user, [](const DemoRequest& request) {
            if (!request.json.is_object() || !request.json.value("products", Json()).is_array()) {
                return DemoResponse::error(400, "Products missing");
            }
            std::vector<std::string> inBasket;
            for (const auto& line : request.json.at("products")) {
                if (line.is_object() && line.value("productId", Json()).is_string()) {
                    inBasket.push_back(line["productId"].get<std::string>());
                }
            }
            Json ids = Json::array();
            for (int index = 0; ids.size() < 5 && index < 20; ++index) {
                const auto id = std::to_string(100000 + index);
                if (std::find(inBasket.begin(), inBasket.end(), id) == inBasket.end()) ids.push_back(id);
            }
            return DemoResponse::data({{"products", ids}});
        });

        router.api("POST", "orders/start", Access::user, [&state](const DemoRequest& request) {
            const auto& body = request.json;
            if (!body.is_object() || !body.value("cartId", Json()).is_number_integer()) {
                return DemoResponse::error(400, "Basket id missing");
            }
            if (!body.value("products", Json()).is_array() || body.at("products").empty()) {
                return DemoResponse::error(400, "The order has no products");
            }
            std::optional<DemoResponse> answer;
            const auto store = state.prices();
            const auto prices = store ? store->get() : nullptr;
            state.updateUser(*request.userId, [&](DemoUser& user) {
                auto& data = ordersOf(user);
                if (const auto slot = reservedSlotOf(body); slot && !isReserved(data, *slot)) {
                    answer = DemoResponse::error(409, "The time slot is not reserved");
                    return;
                }
                const auto id = std::to_string(data["nextId"].get<std::int64_t>());
                data["nextId"] = data["nextId"].get<std::int64_t>() + 1;
                auto order = priced(body, id, user.id, prices.get());
                data["started"][id] = order;
                answer = DemoResponse::data(order);
            });
            return *answer;
        });

        router.api("POST", "orders/continue", Access::user, [&state](const DemoRequest& request) {
            const auto& body = request.json;
            if (!body.is_object()) return DemoResponse::error(400, "Order missing");
            std::optional<DemoResponse> answer;
            state.updateUser(*request.userId, [&](DemoUser& user) {
                auto& data = ordersOf(user);
                auto& started = data["started"];
                const auto id = request.text("orderId");
                // Placing is idempotent by order id: a retry after a lost answer gets the order
                // that was placed, and nothing is ordered twice.
                if (!id.empty()) {
                    if (const auto* placed = placedOrder(data, id)) {
                        answer = DemoResponse::data(*placed);
                        return;
                    }
                }
                // The checkout names the started order by its id, or else by its basket.
                auto found = started.end();
                if (!id.empty()) found = started.find(id);
                if (found == started.end() && body.value("cartId", Json()).is_number_integer()) {
                    for (auto it = started.begin(); it != started.end(); ++it) {
                        if (it->value("cartId", Json()) == body.at("cartId")) found = it;
                    }
                }
                if (found == started.end()) {
                    answer = DemoResponse::error(404, "No started order for this basket");
                    return;
                }
                auto order = *found;
                if (const auto slot = reservedSlotOf(order); slot) {
                    if (!isReserved(data, *slot)) {
                        answer = DemoResponse::error(409, "The time slot reservation expired");
                        return;
                    }
                    data["reserved"].erase(*slot);  // taken by the order
                }
                // What the shopper chose on the summary page: the comment and what the store does
                // when a product is out of stock, by its code (none chosen: empty).
                const auto choice = body.value("notAvailableProductAction", Json());
                if (!choice.is_null() && (!choice.is_string() || !isOutOfStockChoice(choice.get<std::string>()))) {
                    answer = DemoResponse::error(400, "Unknown out-of-stock choice");
                    return;
                }
                if (choice.is_string()) order["notAvailableProductAction"] = choice;
                if (const auto comment = body.value("orderComment", Json()); comment.is_string()) {
                    order["orderComment"] = comment;
                }
                started.erase(found);
                order["orderStatusName"] = "WAITING_FOR_PROCESSING";
                data["placed"].insert(data["placed"].begin(), order);
                answer = DemoResponse::data(order);
            });
            return *answer;
        });

        router.api("GET", "orders", Access::user, [&state](const DemoRequest& request) {
            Json placed = Json::array();
            state.updateUser(*request.userId, [&](DemoUser& user) { placed = ordersOf(user)["placed"]; });
            return DemoResponse::data(placed);
        });

        router.api("PUT", "orders/cancel", Access::user, [&state](const DemoRequest& request) {
            const auto external = request.text("externalOrderId");
            if (external.empty()) return DemoResponse::error(400, "Order missing");
            std::optional<DemoResponse> answer;
            state.updateUser(*request.userId, [&](DemoUser& user) {
                for (auto& order : ordersOf(user)["placed"]) {
                    if (order.value("externalOrderId", "") != external) continue;
                    const auto status = order.value("orderStatusName", "");
                    if (status == "CANCELED" || status == "IN_DELIVERY" || status == "PROVIDED_TO_CUSTOMER") {
                        answer = DemoResponse::error(409, "The order can no longer be cancelled");
                        return;
                    }
                    order["orderStatusName"] = "CANCELED";
                    order["isEditAvailable"] = false;
                    answer = DemoResponse::data(order);
                    return;
                }
                answer = DemoResponse::error(404, "Unknown order");
            });
            return *answer;
        });

        router.api("POST", "orders/rate", Access::user, [&state](const DemoRequest& request) {
            const auto& body = request.json;
            if (!body.is_object() || !body.value("orderId", Json()).is_number_integer() ||
                !body.value("rate", Json()).is_number_integer()) {
                return DemoResponse::error(400, "Order or rate missing");
            }
            const auto rate = body.at("rate").get<std::int64_t>();
            if (rate < 1 || rate > 5) return DemoResponse::error(400, "Rates are 1 to 5");
            std::optional<DemoResponse> answer;
            state.updateUser(*request.userId, [&](DemoUser& user) {
                auto* order = placedOrder(ordersOf(user), std::to_string(body.at("orderId").get<std::int64_t>()));
                if (!order) {
                    answer = DemoResponse::error(404, "Unknown order");
                    return;
                }
                (*order)["rate"] = rate;
                answer = DemoResponse::data(*order);
            });
            return *answer;
        });

        router.api("GET", "orders/(\\d+)/status", Access::user, [&state](const DemoRequest& request) {
            return withOrder(state, request, [](const Json& order) {
                const auto name = order.value("orderStatusName", "UNDEFINED");
                const auto it = std::find(kStatuses.begin(), kStatuses.end(), name);
                const auto index = it == kStatuses.end() ? 0 : it - kStatuses.begin();
                return DemoResponse::data(
                    {{"orderId", order["orderId"]}, {"status", index}, {"orderStatusName", name}});
            });
        });

        router.api("GET", "orders/invoice/(\\d+)", Access::user, [&state](const DemoRequest& request) {
            return withOrder(state, request, [](const Json& order) {
                DemoResponse page;
                page.body = invoicePage(order);
                page.contentType = "text/html; charset=utf-8";
                return page;
            });
        });

        router.api("GET", "orders/(\\d+)", Access::user, [&state](const DemoRequest& request) {
            return withOrder(state, request, [](const Json& order) { return DemoResponse::data(order); });
        });
    }

private:
    /// Answers with the placed order named by the path's first capture, or 404.
    static DemoResponse withOrder(BackendState& state, const DemoRequest& request,
                                  const std::function<DemoResponse(const Json&)>& answer) {
        std::optional<Json> found;
        state.updateUser(*request.userId, [&](DemoUser& user) {
            if (auto* order = placedOrder(ordersOf(user), request.captures.at(0))) found = *order;
        });
        if (!found) return DemoResponse::error(404, "Unknown order");
        return answer(*found);
    }
};

}  // namespace

std::vector<std::int64_t> deliveryDays(std::int64_t now, int count) {
    std::vector<std::int64_t> days;
    for (auto day = now / 86400 * 86400 + 86400; static_cast<int>(days.size()) < count; day += 86400) {
        // 1 January 1970 was a Thursday: day 2 of the week counted from Thursday is Saturday.
        if ((day / 86400) % 7 == 2) continue;  // the stores are closed on Saturday
        days.push_back(day);
    }
    return days;
}

std::unique_ptr<Service> makeOrdersService() { return std::make_unique<OrdersService>(); }

void lapseReservation(BackendState& state, std::int64_t userId, const std::string& slotId) {
    state.updateUser(userId, [&](DemoUser& user) {
        auto& reserved = ordersOf(user)["reserved"];
        if (reserved.contains(slotId)) reserved[slotId] = nowSeconds() - 1;
    });
}

void fillTimeSlot(BackendState& state, std::int64_t userId, const std::string& slotId) {
    state.updateUser(userId, [&](DemoUser& user) {
        auto& data = ordersOf(user);
        if (!isFull(data, slotId)) data["full"].push_back(slotId);
    });
}

namespace {

// The statuses of an order that has been placed and is still to be handed to the shopper.
bool waitingForTheShopper(std::string_view status) {
    static constexpr std::string_view kWaiting[] = {"NEW", "WAITING_FOR_PROCESSING", "WAITING_FOR_TREATMENT", "IN_PROGRESS",
                                                    "COLLECTION_PROCESS", "WAITING_FOR_DELIVERY", "WAITING_FOR_PICKUP",
                                                    "IN_DELIVERY"};
    return std::find(std::begin(kWaiting), std::end(kWaiting), status) != std::end(kWaiting);
}

}  // namespace

Json sampleOrderHistory(const std::vector<std::string>& productIds, std::int64_t userId, std::int64_t now, bool hebrew,
                        int count) {
    struct Sample {
        const char* status;
        const char* method;
        std::int64_t daysAgo;
        bool editable;
        const char* comment;
        const char* hebrewComment;
    };
    // Newest first: one order of every status, home deliveries and store pick-ups in turn.
    static const Sample samples[] = {
        {"IN_DELIVERY", "address", 1, false, "Please ring twice, the bell is broken", "נא לצלצל פעמיים, הפעמון מקולקל"},
        {"COLLECTION_PROCESS", "store", 2, true, nullptr, nullptr},
        {"NEW", "address", 3, true, nullptr, nullptr},
        {"WAITING_FOR_PICKUP", "store", 5, false, nullptr, nullptr},
        {"WAITING_FOR_DELIVERY", "address", 6, false, nullptr, nullptr},
        {"IN_PROGRESS", "address", 8, true, nullptr, nullptr},
        {"WAITING_FOR_PROCESSING", "store", 9, true, nullptr, nullptr},
        {"WAITING_FOR_TREATMENT", "address", 11, false, nullptr, nullptr},
        {"PAYMENT_ERROR", "address", 14, false, "Leave it with the neighbours at 4", "להשאיר אצל השכנים בדירה 4"},
        {"CANCELED", "address", 17, false, nullptr, nullptr},
        {"UNDEFINED", "address", 21, false, nullptr, nullptr},
        {"PROVIDED_TO_CUSTOMER", "address", 28, false, nullptr, nullptr},
    };
    Json orders = Json::array();
    constexpr int kSamples = static_cast<int>(std::size(samples));
    for (int index = 0; index < count; ++index) {
        // Past the twelve, the statuses come round again four weeks further back each time.
        const auto& sample = samples[index % kSamples];
        const std::int64_t daysAgo = sample.daysAgo + 28 * (index / kSamples);
        const std::string orderId = std::to_string(90001 + index);
        const std::int64_t created = now - daysAgo * 86400 - index * 3600;
        Json lines = Json::array();
        double total = 0;
        for (std::size_t i = 0; i < productIds.size() && i < 3 + static_cast<std::size_t>(index % 3); ++i) {
            const auto& id = productIds[(static_cast<std::size_t>(index) * 2 + i) % productIds.size()];
            // A shopper's lines: mostly one or two of a thing, now and then more; never the
            // 1, 2, 3 of a numbered list across a card's pictures.
            static constexpr double kQuantities[] = {2, 1, 1, 4, 1, 2, 1, 3, 2};
            const double quantity = kQuantities[(static_cast<std::size_t>(index) * 3 + i) % std::size(kQuantities)];
            const double price = unitPrice(id);
            total += price * quantity;
            lines.push_back({{"productId", id},
                             {"quantity", moneyText(quantity)},
                             {"availableQuantity", moneyText(quantity)},
                             {"unitPrice", moneyText(price)},
                             {"totalPrice", moneyText(price * quantity)},
                             {"totalPriceBeforeDiscount", moneyText(price * quantity)},
                             {"isAvailable", true}});
        }
        const bool home = std::string(sample.method) == "address";
        const double delivery = home ? 29.9 : 0;
        const double discount = index % 4 == 0 ? 5 : 0;
        // The next delivery day, in one of the morning, noon and afternoon windows the shops deliver in.
        // An order not yet with the shopper is still to come: its window is the first of the open
        // days from today on that has not gone by.
        const std::int64_t window = (8 + 4 * (index % 3)) * 3600;
        std::int64_t slotStart = deliveryDays(created, 1).front() + window;
        if (waitingForTheShopper(sample.status)) {
            for (const auto day : deliveryDays(std::max(created, now - 86400), 2)) {
                slotStart = day + window;
                if (slotStart + 7200 > now) break;
            }
        }
        Json deliveryInfo = {{"method", sample.method},
                             {"timeSlot", {{"slotId", "slot-" + orderId},
                                           {"startTime", slotText(slotStart)},
                                           {"endDate", slotText(slotStart + 7200)}}}};
        if (home) {
            deliveryInfo["address"] = {{"uid", 7000 + index}, {"city", hebrew ? "חיפה" : "Haifa"}, {"street", hebrew ? "הרצל" : "Herzl"},
                                       {"house", std::to_string(10 + index)}, {"apartment", "4"}, {"floor", "2"}};
        } else {
            deliveryInfo["objectId"] = "1";
        }
        Json order = {{"orderId", orderId},
                      {"externalOrderId", std::to_string(userId) + "-" + orderId},
                      {"applicationId", "10042"},
                      {"retailerId", 1},
                      {"orderStatusName", sample.status},
                      {"isEditAvailable", sample.editable},
                      {"rate", 0},
                      {"createdAt", creationText(created)},
                      {"deliveryInfo", std::move(deliveryInfo)},
                      {"paymentInfo", {{"method", index % 2 == 0 ? (hebrew ? "ויזה •••• 4242" : "Visa •••• 4242")
                                                                  : (hebrew ? "מאסטרקארד •••• 5100" : "Mastercard •••• 5100")}}},
                      {"products", std::move(lines)},
                      {"summaryPrice", {{"canPurchase", true},
                                        {"delivery", moneyText(delivery)},
                                        {"discount", moneyText(discount)},
                                        {"minimum", moneyText(0)},
                                        {"totalPrice", moneyText(total)},
                                        {"totalPriceBeforeDiscount", moneyText(total)},
                                        {"finalPrice", moneyText(total - discount + delivery)}}}};
        // Prices include VAT at the full rate (17 %); nothing here is sold at the low rate.
        const double paid = total - discount + delivery;
        order["vat"] = {{"low", moneyText(0)}, {"high", moneyText(paid * 17 / 117)}, {"total", moneyText(paid * 17 / 117)}};
        if (sample.comment) order["orderComment"] = hebrew ? sample.hebrewComment : sample.comment;
        orders.push_back(std::move(order));
    }
    return orders;
}

void addOrderHistory(BackendState& state, std::int64_t userId, const std::vector<std::string>& productIds, int count) {
    const auto orders = sampleOrderHistory(productIds, userId, nowSeconds(), false, count);
    state.updateUser(userId, [&](DemoUser& user) {
        auto& placed = ordersOf(user)["placed"];
        for (const auto& order : orders) placed.push_back(order);
    });
}

}  // namespace kartova::demo
