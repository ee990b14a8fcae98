// The baskets ("carts") of the backend: each basket is kept once, with its members, so that two
// accounts can share one; a line changed by one member is what every member reads.
#include "demobackend/BackendState.hpp"
#include "demobackend/DemoBackend.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <mutex>

namespace kartova::demo {
namespace {

// The demo serves the Brenmoor application; basket push topics carry its application id.
constexpr std::int64_t kApplicationId = 10042;

std::string now() {
    const auto time = std::chrono::system_clock::now();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis % 1000));
    return std::string(text) + fraction;
}

struct Line {
    std::string productId;
    std::int64_t quantity = 0;
    double order = 0;
    std::int64_t userId = 0;  // who set it last
    std::string createdAt;
    std::string updatedAt;
};

struct Member {
    std::int64_t userId = 0;
    std::string permissionId;  // "owner", "pending" or "member"
    std::string createdAt;
    std::string updatedAt;
};

struct Basket {
    std::int64_t cartId = 0;
    std::string name;
    std::string uniqLocalId;
    std::string status = "cart";
    std::string createdAt;
    std::string updatedAt;
    std::vector<Member> members;
    std::vector<Line> lines;
    /// Phone numbers invited before they had an account; they become pending members when an
    /// account with that number asks for its baskets.
    std::vector<std::string> invitedPhones;

    Member* member(std::int64_t userId) {
        const auto it = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.userId == userId; });
        return it == members.end() ? nullptr : &*it;
    }
    const Member* member(std::int64_t userId) const { return const_cast<Basket*>(this)->member(userId); }
    Line* line(const std::string& productId) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.productId == productId; });
        return it == lines.end() ? nullptr : &*it;
    }
};

/// A basket (or account) id from the path; none when it does not fit. Named apart from UserData's
/// idOf: in a unity batch a file-local idOf would hide that one from the files after this one.
std::optional<std::int64_t> basketIdOf(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}


class CartsService final : public Service {
public:
    std::string name() const override { return "carts"; }

    void registerRoutes(Router& router, BackendState& state) override {
        state_ = &state;
        router.api("GET", "carts", Access::user, [this](const DemoRequest& r) { return list(r); });
        router.api("POST", "carts", Access::user, [this](const DemoRequest& r) { return create(r); });
        router.api("GET", "carts/(-?\\d+)", Access::user, [this](const DemoRequest& r) {
            return withBasket(r, [&](Basket& b, std::int64_t user) { return DemoResponse::data(single(b, user)); });
        });
        router.api("PUT", "carts/(-?\\d+)", Access::user, [this](const DemoRequest& r) { return rename(r); });
        router.api("DELETE", "carts/(-?\\d+)", Access::user, [this](const DemoRequest& r) { return remove(r); });
        router.api("GET", "carts/(-?\\d+)/products", Access::user, [this](const DemoRequest& r) {
            return withBasket(r, [&](Basket& b, std::int64_t) { return DemoResponse::data(linesOf(b)); });
        });
        router.api("POST", "carts/(-?\\d+)/products/(.+)", Access::user, [this](const DemoRequest& r) { return setQuantity(r); });
        router.api("DELETE", "carts/(-?\\d+)/products/(.+)", Access::user, [this](const DemoRequest& r) { return removeLine(r); });
        router.api("POST", "carts/(-?\\d+)/share", Access::user, [this](const DemoRequest& r) { return share(r); });
        router.api("POST", "carts/(-?\\d+)/accept", Access::user, [this](const DemoRequest& r) { return accept(r); });
        router.api("POST", "carts/(-?\\d+)/status/([^/]+)", Access::user, [this](const DemoRequest& r) { return setStatus(r); });
    }

private:
    using Handler = std::function<DemoResponse(Basket&, std::int64_t userId)>;

    /// Runs `handler` under the lock on the basket named by the first capture, for its members.
    DemoResponse withBasket(const DemoRequest& request, const Handler& handler) {
        const auto user = *request.userId;
        std::lock_guard lock(mutex_);
        claimInvitations(user);
        const auto id = basketIdOf(request.captures.at(0));
        const auto it = id ? baskets_.find(*id) : baskets_.end();
        if (it == baskets_.end() || !it->second.member(user)) return DemoResponse::error(404, "No such cart");
        return handler(it->second, user);
    }

    /// Invitations sent to this account's phone number before it had an account.
    void claimInvitations(std::int64_t userId) {
        const auto account = state_->user(userId);
        if (!account || phoneDigits(account->phone).empty()) return;
        const auto phone = phoneDigits(account->phone);
        for (auto& [id, basket] : baskets_) {
            auto& invited = basket.invitedPhones;
            const auto it = std::find(invited.begin(), invited.end(), phone);
            if (it == invited.end()) continue;
            invited.erase(it);
            if (!basket.member(userId)) basket.members.push_back({userId, "pending", now(), now()});
        }
    }

    Json memberJson(const Member& member) const {
        const auto account = state_->user(member.userId);
        const auto profile = account ? account->profile : Json::object();
        const auto field = [&](const char* key) {
            const auto it = profile.find(key);
            return it != profile.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        return Json{{"userId", member.userId},
                    {"mobilePhone", account ? account->phone : std::string()},
                    {"avatar", ""},
                    {"permissionId", member.permissionId},
                    {"firstName", field("firstName")},
                    {"lastName", field("lastName")},
                    {"createdAt", member.createdAt},
                    {"updatedAt", member.updatedAt}};
    }

    static Json linesOf(const Basket& basket) {
        Json lines = Json::array();
        for (const auto& line : basket.lines) {
            // The quantity travels as text, as clients read it.
            lines.push_back({{"productId", line.productId},
                             {"quantity", std::to_string(line.quantity)},
                             {"cartProductOrder", line.order},
                             {"userId", line.userId},
                             {"createdAt", line.createdAt},
                             {"updatedAt", line.updatedAt}});
        }
        return lines;
    }

    /// The basket as the list gives it: the asking member first among "users", so the owner
    /// fields a client takes from there are its own standing in the basket.
    Json listed(const Basket& basket, std::int64_t userId) const {
        Json users = Json::array();
        for (const auto& m : basket.members) {
            if (m.userId == userId) users.push_back(memberJson(m));
        }
        for (const auto& m : basket.members) {
            if (m.userId != userId) users.push_back(memberJson(m));
        }
        return Json{{"cartId", basket.cartId},
                    {"name", basket.name},
                    {"uniqLocalId", basket.uniqLocalId},
                    {"topic", std::to_string(kApplicationId) + "_cart_" + std::to_string(basket.cartId)},
                    {"products", linesOf(basket)},
                    {"users", users}};
    }

    /// One basket: the asking member's standing and the status at the top level.
    Json single(const Basket& basket, std::int64_t userId) const {
        Json answer = listed(basket, userId);
        const auto own = memberJson(*basket.member(userId));
        for (const char* key : {"mobilePhone", "userId", "permissionId", "createdAt"}) answer[key] = own[key];
        answer["updatedAt"] = basket.updatedAt;
        answer["status"] = basket.status;
        return answer;
    }

    DemoResponse list(const DemoRequest& request) {
        const auto user = *request.userId;
        std::lock_guard lock(mutex_);
        claimInvitations(user);
        Json carts = Json::array();
        for (const auto& [id, basket] : baskets_) {
            if (basket.member(user)) {
                Json entry = listed(basket, user);
                // The list's own time is the basket's last change.
                if (!entry["users"].empty()) entry["users"][0]["updatedAt"] = basket.updatedAt;
                carts.push_back(std::move(entry));
            }
        }
        return DemoResponse::data(carts);
    }

    DemoResponse create(const DemoRequest& request) {
        const auto& body = request.json;
        if (!body.is_object()) return DemoResponse::error(400, "The body is not a JSON object");
        const auto products = body.find("products");
        if (products != body.end() && !products->is_array()) return DemoResponse::error(400, "products must be a list");
        const auto user = *request.userId;
        std::lock_guard lock(mutex_);
        Basket basket;
        basket.cartId = nextId_++;
        basket.name = request.text("name");
        basket.uniqLocalId = request.text("uniqLocalId");
        basket.createdAt = basket.updatedAt = now();
        basket.members.push_back({user, "owner", basket.createdAt, basket.createdAt});
        if (products != body.end()) {
            double order = 0;
            for (const auto& product : *products) {
                if (!product.is_object()) continue;
                const auto id = product.find("productId");
                const auto quantity = product.find("quantity");
                if (id == product.end() || !id->is_string() || quantity == product.end() || !quantity->is_number_integer()) {
                    continue;
                }
                if (quantity->get<std::int64_t>() <= 0 || basket.line(id->get<std::string>())) continue;
                basket.lines.push_back(
                    {id->get<std::string>(), quantity->get<std::int64_t>(), order++, user, basket.createdAt, basket.createdAt});
            }
        }
        const auto id = basket.cartId;
        auto& stored = baskets_[id] = std::move(basket);
        return DemoResponse::data(single(stored, user));
    }

    DemoResponse rename(const DemoRequest& request) {
        if (!request.json.is_object() || !request.json.contains("name") || !request.json["name"].is_string()) {
            return DemoResponse::error(400, "A name is needed");
        }
        return withBasket(request, [&](Basket& basket, std::int64_t user) {
            basket.name = request.json["name"].get<std::string>();
            basket.updatedAt = now();
            return DemoResponse::data(single(basket, user));
        });
    }

    DemoResponse remove(const DemoRequest& request) {
        const auto user = *request.userId;
        std::lock_guard lock(mutex_);
        const auto id = basketIdOf(request.captures.at(0));
        const auto it = id ? baskets_.find(*id) : baskets_.end();
        if (it == baskets_.end()) return DemoResponse::error(404, "No such cart");
        auto& basket = it->second;
        const auto* member = basket.member(user);
        if (!member) return DemoResponse::error(404, "No such cart");
        if (member->permissionId == "owner") {
            baskets_.erase(it);
        } else {
            // A member leaves (or declines); the basket stays for the others.
            std::erase_if(basket.members, [&](const Member& m) { return m.userId == user; });
            basket.updatedAt = now();
        }
        return DemoResponse::data(Json::object());
    }

    DemoResponse setQuantity(const DemoRequest& request) {
        const auto& body = request.json;
        if (!body.is_object() || !body.contains("quantity") || !body["quantity"].is_number_integer()) {
            return DemoResponse::error(400, "quantity must be an integer");
        }
        const auto quantity = body["quantity"].get<std::int64_t>();
        if (quantity < 0) return DemoResponse::error(400, "quantity must not be negative");
        return withBasket(request, [&](Basket& basket, std::int64_t user) {
            const auto& productId = request.captures.at(1);
            const auto stamp = now();
            if (auto* line = basket.line(productId)) {
                if (quantity == 0) {
                    std::erase_if(basket.lines, [&](const Line& l) { return l.productId == productId; });
                } else {
                    line->quantity = quantity;
                    line->userId = user;
                    line->updatedAt = stamp;
                }
            } else if (quantity > 0) {
                const double order = basket.lines.empty() ? 0 : basket.lines.back().order + 1;
                basket.lines.push_back({productId, quantity, order, user, stamp, stamp});
            }
            basket.updatedAt = stamp;
            return DemoResponse::data(single(basket, user));
        });
    }

    DemoResponse removeLine(const DemoRequest& request) {
        return withBasket(request, [&](Basket& basket, std::int64_t) {
            const auto& productId = request.captures.at(1);
            std::erase_if(basket.lines, [&](const Line& l) { return l.productId == productId; });
            basket.updatedAt = now();
            return DemoResponse::data(Json::object());
        });
    }

    DemoResponse share(const DemoRequest& request) {
        const auto& body = request.json;
        const auto texts = [&](const char* key, std::vector<std::string>& out) {
            if (!body.is_object() || !body.contains(key)) return true;
            if (!body[key].is_array()) return false;
            for (const auto& value : body[key]) {
                if (!value.is_string()) return false;
                out.push_back(value.get<std::string>());
            }
            return true;
        };
        std::vector<std::string> userIds;
        std::vector<std::string> phones;
        if (!texts("externalUserIds", userIds) || !texts("mobilesNotLoginUsers", phones)) {
            return DemoResponse::error(400, "externalUserIds and mobilesNotLoginUsers must be lists of text");
        }
        return withBasket(request, [&](Basket& basket, std::int64_t user) {
            const auto stamp = now();
            const auto invite = [&](std::int64_t invited) {
                if (!basket.member(invited)) basket.members.push_back({invited, "pending", stamp, stamp});
            };
            // External user ids are account ids written in decimal.
            for (const auto& id : userIds) {
                const auto digitsOnly = phoneDigits(id);
                if (digitsOnly.empty() || digitsOnly != id) continue;
                if (const auto account = basketIdOf(id); account && state_->user(*account)) invite(*account);
            }
            for (const auto& phone : phones) {
                const auto number = phoneDigits(phone);
                if (number.empty()) continue;
                if (const auto account = accountByPhone(number)) {
                    invite(*account);
                } else if (std::find(basket.invitedPhones.begin(), basket.invitedPhones.end(), number) ==
                           basket.invitedPhones.end()) {
                    basket.invitedPhones.push_back(number);
                }
            }
            basket.updatedAt = stamp;
            return DemoResponse::data(single(basket, user));
        });
    }

    std::optional<std::int64_t> accountByPhone(const std::string& number) const {
        if (const auto found = state_->findByPhone(number)) return found;
        return state_->findByPhone("+" + number);
    }

    DemoResponse accept(const DemoRequest& request) {
        return withBasket(request, [&](Basket& basket, std::int64_t user) {
            auto* member = basket.member(user);
            if (member->permissionId == "pending") {
                member->permissionId = "member";
                member->updatedAt = now();
                basket.updatedAt = member->updatedAt;
            }
            return DemoResponse::data(single(basket, user));
        });
    }

    DemoResponse setStatus(const DemoRequest& request) {
        const auto& word = request.captures.at(1);
        if (word != "cart" && word != "checkout" && word != "order") return DemoResponse::error(400, "Unknown status");
        return withBasket(request, [&](Basket& basket, std::int64_t user) {
            basket.status = word;
            basket.updatedAt = now();
            return DemoResponse::data(single(basket, user));
        });
    }

    BackendState* state_ = nullptr;
    std::mutex mutex_;
    std::int64_t nextId_ = 5001;
    std::map<std::int64_t, Basket> baskets_;
};

}  // namespace

std::unique_ptr<Service> makeCartsService() { return std::make_unique<CartsService>(); }

}  // namespace kartova::demo
