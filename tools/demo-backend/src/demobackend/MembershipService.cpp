// The user's loyalty club cards under "profile/membership": POST answers the new card's id as
// data [id], GET lists the cards, GET, PUT (a changed account: answers data [card]) and DELETE
// ".../<id>" address one. Cards travel as the
// membership JSON ("uc_membership_id", "uid", "login", "cardNumber", "has_club_card",
// "is_member", "is_online", "source_id", "points"). The club password is checked by the club,
// never kept here and never sent back.
#include "demobackend/DemoBackend.hpp"
#include "demobackend/UserData.hpp"

#include <atomic>

namespace kartova::demo {
namespace {

using namespace userdata;

/// Why the body cannot be a card; none when it can.
std::optional<std::string> membershipProblem(const Json& body) {
    if (!body.is_object()) return "The card must be a JSON object";
    if (const auto key = notText(body, {"login", "cardNumber", "pass"})) return "\"" + *key + "\" must be text";
    for (const char* key : {"has_club_card", "is_online"}) {
        const auto it = body.find(key);
        if (it != body.end() && !it->is_boolean()) return "\"" + std::string(key) + "\" must be true or false";
    }
    const auto source = body.find("source_id");
    if (source != body.end() && !source->is_number_integer()) return "\"source_id\" must be a whole number";
    return std::nullopt;
}

Json card(const Json& body, std::int64_t id, const DemoUser& user) {
    Json card{{"uc_membership_id", id},
              {"uid", user.id},
              {"has_club_card", body.value("has_club_card", false)},
              {"is_member", true},
              {"is_online", body.value("is_online", false)},
              {"source_id", body.value("source_id", std::int64_t{-1})},
              {"points", 0}};
    for (const char* key : {"login", "cardNumber"}) {
        if (const auto it = body.find(key); it != body.end() && it->is_string()) card[key] = *it;
    }
    return card;
}

class MembershipService final : public Service {
public:
    std::string name() const override { return kMemberships; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("POST", "profile/membership", Access::user, [this, &state](const DemoRequest& request) {
            if (const auto problem = membershipProblem(request.json)) return DemoResponse::error(400, *problem);
            return withUser(state, request, [&](DemoUser& user) {
                const auto id = nextId_++;
                section(user, kMemberships).push_back(card(request.json, id, user));
                return DemoResponse::data(Json::array({id}));
            });
        });

        router.api("GET", "profile/membership", Access::user, [&state](const DemoRequest& request) {
            return withUser(state, request,
                            [](DemoUser& user) { return DemoResponse::data(section(user, kMemberships)); });
        });

        router.api("GET", R"(profile/membership/(\d+))", Access::user, [&state](const DemoRequest& request) {
            const auto id = idOf(request.captures.at(0));
            return withUser(state, request, [&](DemoUser& user) {
                const auto* stored = id ? findById(section(user, kMemberships), "uc_membership_id", *id) : nullptr;
                if (!stored) return DemoResponse::error(404, "No such membership");
                return DemoResponse::data(Json::array({*stored}));
            });
        });

        router.api("PUT", R"(profile/membership/(\d+))", Access::user, [&state](const DemoRequest& request) {
            if (const auto problem = membershipProblem(request.json)) return DemoResponse::error(400, *problem);
            const auto id = idOf(request.captures.at(0));
            return withUser(state, request, [&](DemoUser& user) {
                auto* stored = id ? findById(section(user, kMemberships), "uc_membership_id", *id) : nullptr;
                if (!stored) return DemoResponse::error(404, "No such membership");
                auto changed = card(request.json, *id, user);
                changed["points"] = stored->value("points", 0);
                *stored = changed;
                return DemoResponse::data(Json::array({changed}));
            });
        });

        // Removing a card that is gone already succeeds: a removal repeated after a lost answer
        // must not stay pending on the device for ever.
        router.api("DELETE", R"(profile/membership/(\d+))", Access::user, [&state](const DemoRequest& request) {
            const auto id = idOf(request.captures.at(0));
            return withUser(state, request, [&](DemoUser& user) {
                if (id && removeById(section(user, kMemberships), "uc_membership_id", *id)) {
                    auto& active = activeOf(user);
                    if (integerOf(active.value("memberShip", Json())) == id) active.erase("memberShip");
                }
                return DemoResponse::data(Json::array());
            });
        });
    }

private:
    std::atomic<std::int64_t> nextId_{301};
};

}  // namespace

std::unique_ptr<Service> makeMembershipService() { return std::make_unique<MembershipService>(); }

}  // namespace kartova::demo
