// The "auth/" routes: sign-in by password, by SMS code, socially and as a guest, registration,
// the user token, sign-out and the password calls (change, and reset by an e-mailed temporary password or code). A sign-in answers a secret code and remembers
// the client (its "Session-Id" header and its device id); the token request then gives that
// client's account a user token, which later requests present as Basic credentials. A client
// that asks for a token before any sign-in is given a guest account.
#include "demobackend/DemoBackend.hpp"

namespace kartova::demo {
namespace {

void bindClient(BackendState& state, const DemoRequest& request, std::int64_t userId) {
    state.bindClient("session:" + request.header("Session-Id"), userId);
    if (const auto udid = request.text("udid"); !udid.empty()) state.bindClient("device:" + udid, userId);
}

std::optional<std::int64_t> boundUser(const BackendState& state, const DemoRequest& request) {
    if (const auto session = request.header("Session-Id"); !session.empty()) {
        if (auto user = state.boundUser("session:" + session)) return user;
    }
    if (const auto udid = request.text("udid"); !udid.empty()) return state.boundUser("device:" + udid);
    return std::nullopt;
}

/// A phone number the client sent: more than the bare "+" of an unknown number.
bool hasPhone(const std::string& phone) {
    return phone.find_first_of("0123456789") != std::string::npos;
}

DemoResponse secretCodeAnswer(BackendState& state, const DemoRequest& request, std::int64_t userId) {
    bindClient(state, request, userId);
    return DemoResponse::data({{"secretCode", state.issueSecretCode(userId)}});
}

class AuthService final : public Service {
public:
    std::string name() const override { return "auth"; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("POST", "auth/signin", Access::open, [&state](const DemoRequest& request) {
            auto user = state.checkPassword(request.text("username"), request.text("password"));
            if (!user) user = state.useTemporaryPassword(request.text("username"), request.text("password"));
            if (!user) return DemoResponse::error(404, "Wrong user name or password");
            return secretCodeAnswer(state, request, *user);
        });

        // Two forms: flat fields, or the registration form the walk-through collects
        // ({"account": {"username", "password"}, "profile": {...}, "address": {...}}).
        router.api("POST", "auth/signup", Access::open, [&state](const DemoRequest& request) {
            if (!request.json.is_object()) return DemoResponse::error(400, "Registration details missing");
            const auto& body = request.json;
            const auto section = [&](const char* key) {
                const auto it = body.find(key);
                return it != body.end() && it->is_object() ? *it : Json::object();
            };
            const auto textOf = [](const Json& object, const char* key) {
                const auto it = object.find(key);
                return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            const auto account = section("account");
            auto username = textOf(account, "username");
            if (username.empty()) username = request.text("email");
            if (username.empty()) username = request.text("username");
            if (username.empty()) username = request.text("mobilePhone");
            auto password = textOf(account, "password");
            if (password.empty()) password = request.text("password");
            if (username.empty()) return DemoResponse::error(400, "E-mail missing");
            // An e-mail account nobody could sign in to is not made.
            if (username.find('@') != std::string::npos && password.empty()) {
                return DemoResponse::error(400, "Password missing");
            }
            Json profile = body.contains("profile") ? section("profile") : body;
            for (const char* key : {"password", "account", "address"}) profile.erase(key);
            if (!profile.contains("email") && username.find('@') != std::string::npos) profile["email"] = username;
            // A client that verified its phone number on this device registers that account: it
            // keeps its id and what it holds (addresses, cards), and gains the e-mail and password.
            std::optional<std::int64_t> user;
            const auto bound = boundUser(state, request);
            const auto verified = bound ? state.user(*bound) : std::nullopt;
            if (verified && !verified->guest && verified->password.empty() && !verified->phone.empty() &&
                verified->username == verified->phone) {
                if (state.findUser(username)) return DemoResponse::error(409, "The user name is taken");
                state.updateUser(*bound, [&](DemoUser& account) {
                    account.username = username;
                    account.password = password;
                    for (const auto& [key, value] : profile.items()) account.profile[key] = value;
                });
                user = bound;
            } else {
                user = state.createUser(username, password, profile);
            }
            if (!user) return DemoResponse::error(409, "The user name is taken");
            if (const auto phone = request.text("mobilePhone"); hasPhone(phone)) {
                state.updateUser(*user, [&](DemoUser& stored) { stored.phone = phone; });
            }
            // An address without city, street or house is left out, as the address page would.
            if (const auto address = section("address"); !address.empty()) addRegisteredAddress(state, *user, address);
            return secretCodeAnswer(state, request, *user);
        });

        router.api("POST", "auth/signin/silence", Access::open, [&state](const DemoRequest& request) {
            const auto user = state.userForSecretCode(request.text("secretCode"));
            if (!user) return DemoResponse::error(401, "Unknown secret code");
            state.renewSession(*user);
            return secretCodeAnswer(state, request, *user);
        });

        router.api("POST", "auth/signin/guest", Access::open, [&state](const DemoRequest& request) {
            // A client whose token already names a guest stays that guest: the token stays valid.
            const auto bound = boundUser(state, request);
            const auto account = bound ? state.user(*bound) : std::nullopt;
            bindClient(state, request, account && account->guest ? *bound : state.createGuest());
            return DemoResponse::data(Json::object());
        });

        router.api("POST", "auth/facebook/signin", Access::open, [&state](const DemoRequest& request) {
            const auto facebookId = request.text("facebookId");
            const auto email = request.text("email");
            if (facebookId.empty() || email.empty() || request.text("facebookToken").empty()) {
                return DemoResponse::error(400, "Social profile incomplete");
            }
            auto user = state.findByFacebookId(facebookId);
            if (!user) user = state.findUser(email);
            if (!user) {
                auto profile = request.json;
                profile.erase("facebookToken");
                user = state.createUser(email, "", profile);
            }
            if (!user) return DemoResponse::error(409, "The user name is taken");
            state.updateUser(*user, [&](DemoUser& account) { account.facebookId = facebookId; });
            return secretCodeAnswer(state, request, *user);
        });

        router.api("POST", "auth/check", Access::open, [&state](const DemoRequest& request) {
            const auto username = request.text("username");
            if (username.empty()) return DemoResponse::error(400, "User name missing");
            return DemoResponse::data({{"isExist", state.findUser(username).has_value()}});
        });

        router.api("POST", "auth/sendcode", Access::open, [&state](const DemoRequest& request) {
            const auto phone = request.text("mobilePhone");
            if (!hasPhone(phone)) return DemoResponse::error(400, "Phone number missing");
            state.sendSmsCode(phone);
            return DemoResponse::data(Json::object());
        });

        router.api("POST", "auth/verifymobile", Access::open, [&state](const DemoRequest& request) {
            const auto phone = request.text("mobilePhone");
            if (!hasPhone(phone) || !state.verifySmsCode(phone, request.text("receivedCode"))) {
                return DemoResponse::error(400, "Wrong code");
            }
            auto user = state.findByPhone(phone);
            if (!user) user = state.createUser(phone, "");
            if (!user) return DemoResponse::error(409, "The phone number is taken");
            state.updateUser(*user, [&](DemoUser& account) { account.phone = phone; });
            bindClient(state, request, *user);
            return DemoResponse::data(Json::object());
        });

        router.api("POST", "auth/token", Access::open, [&state](const DemoRequest& request) {
            if (!request.json.is_object() || !request.json.contains("applicationId")) {
                return DemoResponse::error(400, "Application id missing");
            }
            auto user = boundUser(state, request);
            // A client that never signed in gets a guest's session (a silent guest start asks for
            // its token first).
            if (!user) {
                user = state.createGuest();
                bindClient(state, request, *user);
            }
            return DemoResponse::data({{"token", state.issueToken(*user)}, {"userId", *user}});
        });

        router.api("POST", "auth/change/password", Access::user, [&state](const DemoRequest& request) {
            if (!state.changePassword(*request.userId, request.text("username"), request.text("password"),
                                      request.text("newPassword"))) {
                return DemoResponse::error(400, "Wrong user name or password");
            }
            return DemoResponse::data(Json::object());
        });

        router.api("POST", "auth/recover/password", Access::open, [&state](const DemoRequest& request) {
            // The same answer for every user name: the call does not tell who has an account.
            // An account with a password is e-mailed a temporary password to sign in with, and
            // a reset code for the pages that set a new password themselves.
            const auto username = request.text("username");
            if (username.empty()) return DemoResponse::error(400, "User name missing");
            state.issueResetCode(username);
            return DemoResponse::data("A reset code is on its way");
        });

        router.api("POST", "auth/reset/password", Access::open, [&state](const DemoRequest& request) {
            const auto username = request.text("username");
            const auto password = request.text("newPassword");
            if (username.empty() || password.empty()) return DemoResponse::error(400, "Reset details missing");
            if (!state.resetPassword(username, request.text("code"), password)) {
                return DemoResponse::error(400, "Wrong or used reset code");
            }
            return DemoResponse::data(Json::object());
        });

        router.api("POST", "auth/signout", Access::user, [&state](const DemoRequest& request) {
            state.signOut(*request.userId);
            return DemoResponse::data(Json::object());
        });

        router.api("GET", "auth/logout", Access::user, [&state](const DemoRequest& request) {
            state.signOut(*request.userId);
            return DemoResponse::data("Logged out");
        });
    }
};

}  // namespace

std::unique_ptr<Service> makeAuthService() { return std::make_unique<AuthService>(); }

}  // namespace kartova::demo
