// The signed-in user's own record: POST "profile/full" (the named sections of the user record),
// PATCH "profile" ({"profile", "active"}, {"active"} alone or {"pushToken"}; answers the profile
// and the active selections) and the favourite stores, POST "profile/store" {"store_id"} and DELETE
// "profile/store/<id>"; PUT "profile/appdata" {"store_id"} makes a store the active one.
// The avatar: POST "profile/avatar" {"avatar": base64 PNG} keeps the picture and answers its
// address, DELETE "profile/avatar" forgets it; the picture is served at "/avatars/<user>-<n>.png"
// (n counts the uploads, so a new picture never hides behind a cached old one).
#include "demobackend/DemoBackend.hpp"
#include "demobackend/UserData.hpp"
#include "foundation/Base64.hpp"

#include <algorithm>

namespace kartova::demo {
namespace {

using namespace userdata;

// Profile fields the user may change; "externalId", "userId" and "email" are the server's.
constexpr std::initializer_list<const char*> kProfileTexts = {"firstName", "middleName", "lastName", "phone",
                                                              "birthDate", "gender",     "avatar",   "idNumber"};

/// Why the PATCH body's "profile" cannot be taken; none when it can.
std::optional<std::string> checkProfile(const Json& profile) {
    if (!profile.is_object()) return "\"profile\" must be an object";
    if (const auto key = notText(profile, kProfileTexts)) return "\"" + *key + "\" must be text";
    if (const auto gender = profile.find("gender"); gender != profile.end() && gender->is_string()) {
        const auto& text = gender->get_ref<const std::string&>();
        if (text != "MALE" && text != "FEMALE" && text != "UNKNOWN") return "Unknown gender";
    }
    return std::nullopt;
}

/// Why the "active" selections cannot be taken; none when they can. Ids must name the user's
/// own address, card or membership.
std::optional<std::pair<int, std::string>> checkActive(DemoUser& user, const Json& active) {
    if (!active.is_object()) return std::pair{400, "\"active\" must be an object"};
    if (const auto key = notText(active, {"store", "deliveryMethod"})) {
        return std::pair{400, "\"" + *key + "\" must be text"};
    }
    struct Reference {
        const char* key;
        const char* section;
        const char* idKey;
    };
    for (const auto& [key, owner, idKey] : {Reference{"address", kAddresses, "addressId"},
                                            Reference{"creditCard", kCreditCards, "id"},
                                            Reference{"memberShip", kMemberships, "uc_membership_id"},
                                            Reference{"cart", nullptr, nullptr}}) {
        const auto it = active.find(key);
        if (it == active.end() || it->is_null()) continue;
        const auto id = integerOf(*it);
        if (!id) return std::pair{400, "\"" + std::string(key) + "\" must be a whole number"};
        // Carts belong to the carts service; any id is taken.
        if (owner && !findById(section(user, owner), idKey, *id)) {
            return std::pair{404, "No " + std::string(key) + " " + std::to_string(*id) + " of this user"};
        }
    }
    return std::nullopt;
}

void mergeProfile(DemoUser& user, const Json& changes) {
    auto& profile = profileOf(user);
    for (const char* key : kProfileTexts) {
        const auto it = changes.find(key);
        if (it == changes.end()) continue;
        if (it->is_null()) {
            profile.erase(key);
        } else {
            profile[key] = *it;
        }
    }
}

void mergeActive(DemoUser& user, const Json& changes) {
    auto& active = activeOf(user);
    for (const char* key : {"store", "deliveryMethod"}) {
        const auto it = changes.find(key);
        if (it == changes.end()) continue;
        if (it->is_null()) {
            active.erase(key);
        } else {
            active[key] = *it;
        }
    }
    for (const char* key : {"memberShip", "creditCard", "cart", "address"}) {
        const auto it = changes.find(key);
        if (it == changes.end()) continue;
        if (it->is_null()) {
            active.erase(key);
        } else {
            active[key] = *integerOf(*it);  // checked before
        }
    }
}

/// The answer of a change: the profile and the active selections, the active address and card
/// linked by id only. The lists stay out, so the device's pending edits of its addresses and
/// cards are not overwritten by an answer about something else.
Json changeAnswer(DemoUser& user) {
    auto record = userRecord(user, {"profile", "active"});
    const auto& active = activeOf(user);
    const auto address = integerOf(active.value("address", Json()));
    record["activeAddress"] = address ? Json{{"addressId", *address}} : Json();
    const auto card = integerOf(active.value("creditCard", Json()));
    record["activeCreditCard"] = card ? Json{{"id", *card}} : Json();
    return record;
}

constexpr const char* kAvatarPicture = "avatarPicture";  // base64 PNG, in the profile section
constexpr const char* kAvatarVersion = "avatarVersion";

bool isPng(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() > sizeof(kSignature) && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

Json& favoriteStores(DemoUser& user) {
    auto& stores = section(user, kProfile)["favoriteStores"];
    if (!stores.is_array()) stores = Json::array();
    return stores;
}

class ProfileService final : public Service {
public:
    std::string name() const override { return kProfile; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("POST", "profile/full", Access::user, [&state](const DemoRequest& request) {
            const auto required = request.json.is_object() ? request.json.value("dataRequired", Json()) : Json();
            if (!required.is_array()) return DemoResponse::error(400, "\"dataRequired\" must list the sections");
            std::vector<std::string> sections;
            for (const auto& name : required) {
                const auto& known = userRecordSections();
                if (!name.is_string() || std::find(known.begin(), known.end(), name.get<std::string>()) == known.end()) {
                    return DemoResponse::error(400, "Unknown profile section " + name.dump());
                }
                sections.push_back(name.get<std::string>());
            }
            return withUser(state, request,
                            [&](DemoUser& user) { return DemoResponse::data(userRecord(user, sections)); });
        });

        router.api("PATCH", "profile", Access::user, [&state](const DemoRequest& request) {
            const auto& body = request.json;
            if (!body.is_object()) return DemoResponse::error(400, "The body must be a JSON object");
            return withUser(state, request, [&](DemoUser& user) {
                // Everything is checked before anything changes.
                const auto profile = body.find("profile");
                if (profile != body.end()) {
                    if (const auto problem = checkProfile(*profile)) return DemoResponse::error(400, *problem);
                }
                const auto active = body.find("active");
                if (active != body.end()) {
                    if (const auto problem = checkActive(user, *active)) {
                        return DemoResponse::error(problem->first, problem->second);
                    }
                }
                if (const auto key = notText(body, {"pushToken"})) {
                    return DemoResponse::error(400, "\"" + *key + "\" must be text");
                }
                if (profile != body.end()) mergeProfile(user, *profile);
                if (active != body.end()) mergeActive(user, *active);
                if (const auto token = body.find("pushToken"); token != body.end()) {
                    auto& owner = section(user, kProfile);
                    if (token->is_null()) {
                        owner.erase("pushToken");
                    } else {
                        owner["pushToken"] = *token;
                    }
                }
                return DemoResponse::data(changeAnswer(user));
            });
        });

        router.api("POST", "profile/store", Access::user, [&state](const DemoRequest& request) {
            const auto storeId = request.text("store_id");
            if (storeId.empty()) return DemoResponse::error(400, "\"store_id\" must be a store id");
            return withUser(state, request, [&](DemoUser& user) {
                auto& stores = favoriteStores(user);
                if (std::find(stores.begin(), stores.end(), Json(storeId)) == stores.end()) stores.push_back(storeId);
                return DemoResponse::data(Json{{"store_id", storeId}});
            });
        });

        router.api("POST", "profile/avatar", Access::user, [&state](const DemoRequest& request) {
            const auto text = request.text("avatar");
            const auto bytes = foundation::base64Decode(text);
            if (text.empty() || !bytes || !isPng(*bytes)) return DemoResponse::error(400, "\"avatar\" must be a PNG picture");
            const auto host = request.header("Host");
            if (host.empty()) return DemoResponse::error(400, "Host header missing");
            return withUser(state, request, [&](DemoUser& user) {
                auto& owner = section(user, kProfile);
                const auto version = owner.value(kAvatarVersion, 0) + 1;
                owner[kAvatarVersion] = version;
                owner[kAvatarPicture] = text;
                const auto url =
                    "http://" + host + "/avatars/" + std::to_string(user.id) + "-" + std::to_string(version) + ".png";
                profileOf(user)["avatar"] = url;
                return DemoResponse::data(Json{{"avatar", url}});
            });
        });

        router.api("DELETE", "profile/avatar", Access::user, [&state](const DemoRequest& request) {
            return withUser(state, request, [&](DemoUser& user) {
                auto& owner = section(user, kProfile);
                owner.erase(kAvatarPicture);
                profileOf(user).erase("avatar");
                return DemoResponse::data(Json::object());
            });
        });

        // Pictures are public, like the catalogue's: an image view loads them without the session.
        router.raw("GET", R"(/avatars/(\d{1,12})-(\d{1,9})\.png)", [&state](const DemoRequest& request) {
            const auto userId = idOf(request.captures.at(0));
            auto user = userId ? state.user(*userId) : std::nullopt;
            if (!user) return DemoResponse::error(404, "No such picture");
            const auto& owner = section(*user, kProfile);
            const auto version = std::to_string(owner.value(kAvatarVersion, 0));
            const auto picture = owner.find(kAvatarPicture);
            if (picture == owner.end() || version != request.captures.at(1)) return DemoResponse::error(404, "No such picture");
            const auto bytes = foundation::base64Decode(picture->get<std::string>());
            return DemoResponse::png(std::string(bytes->begin(), bytes->end()));
        });

        router.api("PUT", "profile/appdata", Access::user, [&state](const DemoRequest& request) {
            const auto storeId = request.text("store_id");
            if (storeId.empty()) return DemoResponse::error(400, "\"store_id\" must be a store id");
            return withUser(state, request, [&](DemoUser& user) {
                activeOf(user)["store"] = storeId;
                return DemoResponse::data(Json{{"store_id", storeId}});
            });
        });

        // Removing a store that is no favourite (any more) succeeds: a removal repeated after a
        // lost answer must not stay pending on the device for ever.
        router.api("DELETE", "profile/store/(.+)", Access::user, [&state](const DemoRequest& request) {
            const auto storeId = request.captures.at(0);
            return withUser(state, request, [&](DemoUser& user) {
                auto& stores = favoriteStores(user);
                stores.erase(std::remove(stores.begin(), stores.end(), Json(storeId)), stores.end());
                return DemoResponse::data(Json{{"store_id", storeId}});
            });
        });
    }
};

}  // namespace

std::unique_ptr<Service> makeProfileService() { return std::make_unique<ProfileService>(); }

}  // namespace kartova::demo
