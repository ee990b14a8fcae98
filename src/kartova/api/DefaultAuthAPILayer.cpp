#include "kartova/api/DefaultAuthAPILayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "kartova/api/DefaultAuthRequests.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/api/SignInHooks.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/ManagerServerErrors.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"
#include "security/Keychain.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

constexpr const char* kUserToken = "userToken";
constexpr const char* kSecretCode = "secretCode";

template <class V>
using Out = rx::Observer<V, KovaError>;

/// Loads `request` and hands its payload to `onPayload`, which ends the outer producer (at once
/// or through a producer it starts). Failures and interruptions of the load pass through.
template <class V, class F>
rx::SignalProducer<V, KovaError> loadThen(DefaultAuthRequests request, F onPayload) {
    return rx::SignalProducer<V, KovaError>(
        [request = std::move(request), onPayload](const Out<V>& out, const rx::Lifetime& lifetime) {
            auto handled = std::make_shared<bool>(false);
            lifetime += HttpClient::shared().load(request).start(rx::Observer<Json, KovaError>({
                .value =
                    [out, onPayload, handled, lifetime](const Json& payload) {
                        *handled = true;
                        onPayload(payload, out, lifetime);
                    },
                .failed = [out](const KovaError& error) { out.sendFailed(error); },
                .completed =
                    [out, handled] {
                        if (!*handled) out.sendInterrupted();  // no answer to act on
                    },
                .interrupted = [out] { out.sendInterrupted(); },
            }));
        });
}

/// Forwards every event of `inner` to `out`.
template <class V>
void forward(const rx::SignalProducer<V, KovaError>& inner, const Out<V>& out, const rx::Lifetime& lifetime) {
    lifetime += inner.start(out);
}

/// What a log line of a direct call shows: method and path, never the body or headers.
void logFailure(net::HttpMethod method, const std::string& path, const std::optional<int>& status) {
    Utilities::writeLogLine("[HttpClient] URL: " + std::string(net::toString(method)) + " " + urlPath(path) +
                            " -> " + (status ? "Status Code: " + std::to_string(*status) : "Response not found"));
}

// The answer's secret code kept by `self` (a sign-in's last step); an answer without one fails.
auto savingSecretCode(const std::shared_ptr<DefaultAuthAPILayer>& self) {
    return [weak = std::weak_ptr(self)](const Json& payload, const Out<bool>& out, const rx::Lifetime& lifetime) {
        const auto code = payload.is_object() ? payload.find("secretCode") : payload.end();
        if (!payload.is_object() || code == payload.end() || !code->is_string()) {
            out.sendFailed(KovaError::badServerResponse());
            return;
        }
        const auto layer = weak.lock();
        if (!layer) return out.sendInterrupted();
        forward(layer->save(code->get<std::string>()), out, lifetime);
    };
}

}  // namespace

template <class V>
rx::SignalProducer<V, KovaError> DefaultAuthAPILayer::withSelf(
    std::function<rx::SignalProducer<V, KovaError>(const std::shared_ptr<DefaultAuthAPILayer>&)> work) {
    return rx::SignalProducer<V, KovaError>(
        [weak = weak_from_this(), work = std::move(work)](const Out<V>& out, const rx::Lifetime& lifetime) {
            const auto self = weak.lock();
            if (!self) {
                out.sendInterrupted();
                return;
            }
            forward(work(self), out, lifetime);
        });
}

// --- direct calls on the session ---------------------------------------------------------------

void DefaultAuthAPILayer::sessionCall(net::HttpMethod method, const std::string& url, const Json& body,
                                      std::function<void(SessionAnswer)> done) {
    auto fail = [done, method, url](PlatformError error, std::optional<int> status) {
        logFailure(method, url, status);
        dispatch::DispatchQueue::main().async([done, error = std::move(error), status] {
            done(SessionAnswer{std::nullopt, error, status});
        });
    };
    const auto session = sessionManager();
    net::Request request(method, url);
    for (const auto& [name, value] : createHeaders()) request.setHeader(name, value);
    try {
        if (!body.is_null()) request.encode(body, net::ParameterEncoding::json);
    } catch (const std::exception&) {
        fail(PlatformError{"kartova.net", -1, nullptr, "The request could not be built", {}}, std::nullopt);
        return;
    }
    if (!session) {
        fail(PlatformError{"kartova.net", -1, nullptr, "No session manager layer", {}}, std::nullopt);
        return;
    }
    request.validate();
    session->dataTask(
        std::move(request),
        [done, method, url](const net::Response& response) {
            const std::optional<int> status =
                response.hasHTTPResponse() ? std::optional<int>(response.statusCode) : std::nullopt;
            if (response.error || !response.hasHTTPResponse()) {
                logFailure(method, url, status);
                done(SessionAnswer{std::nullopt, PlatformError::fromResponse(response), status});
                return;
            }
            auto parsed = foundation::parseJson(response.body);
            if (!parsed) {
                logFailure(method, url, status);
                PlatformError error;
                error.domain = "kartova.json";
                error.code = 3840;
                error.localizedDescription = "The answer is not JSON";
                done(SessionAnswer{std::nullopt, std::move(error), status});
                return;
            }
            done(SessionAnswer{std::move(*parsed), std::nullopt, status});
        },
        dispatch::DispatchQueue::main());
}

bool DefaultAuthAPILayer::storeSecretCode(const Json& answer) {
    if (!answer.is_object()) return false;
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object()) return false;
    const auto code = data->find("secretCode");
    if (code == data->end() || !code->is_string()) return false;
    Manager::getKeychain().set(code->get<std::string>(), kSecretCode,
                               security::Accessibility::afterFirstUnlockThisDeviceOnly);
    return true;
}

// --- sign-in -------------------------------------------------------------------------------------

void DefaultAuthAPILayer::signin(const std::string& username, const std::string& password, SignInHandler handler) {
    signin(Json{{"username", username}, {"password", password}}, std::move(handler));
}

void DefaultAuthAPILayer::signin(const Json& parameters, SignInHandler handler) {
    sessionCall(net::HttpMethod::post, Constants::URL_API() + "auth/signin", parameters, [handler](SessionAnswer answer) {
        if (answer.error) {
            Manager::handle(*answer.error);
            if (handler) handler(false, answer.error, answer.status);
            return;
        }
        const bool stored = storeSecretCode(*answer.json);
        if (handler) handler(stored, std::nullopt, std::nullopt);
    });
}

rx::SignalProducer<bool, KovaError> DefaultAuthAPILayer::signinSilently(const std::string& secretCode) {
    return withSelf<bool>([secretCode](const std::shared_ptr<DefaultAuthAPILayer>& self) {
        return loadThen<bool>(DefaultAuthRequests::signinSilently(secretCode),
                              savingSecretCode(self));
    });
}

rx::SignalProducer<bool, KovaError> DefaultAuthAPILayer::signInWithFacebook(const Json& parameters) {
    return withSelf<bool>([parameters](const std::shared_ptr<DefaultAuthAPILayer>& self) {
        return loadThen<bool>(DefaultAuthRequests::signinWithFacebook(parameters),
                              savingSecretCode(self));
    });
}

rx::SignalProducer<bool, KovaError> DefaultAuthAPILayer::save(const std::string& secureCode) {
    return rx::SignalProducer<bool, KovaError>([secureCode](const Out<bool>& out, const rx::Lifetime&) {
        Manager::getKeychain().set(secureCode, kSecretCode, security::Accessibility::afterFirstUnlockThisDeviceOnly);
        out.sendValue(true);
        out.sendCompleted();
    });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthAPILayer::signinAsGuest() {
    return HttpClient::shared().load(DefaultAuthRequests::signinAsGuest()).map([](const Json&) { return rx::Unit{}; });
}

// --- the user token ------------------------------------------------------------------------------

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthAPILayer::retrieveToken(bool withPhoneNumber) {
    return withSelf<rx::Unit>([withPhoneNumber](const std::shared_ptr<DefaultAuthAPILayer>& self) {
        return loadThen<rx::Unit>(DefaultAuthRequests::retrieveToken(withPhoneNumber),
                                  [weak = std::weak_ptr(self)](const Json& payload, const Out<rx::Unit>& out,
                                                               const rx::Lifetime& lifetime) {
                                      const auto layer = weak.lock();
                                      if (!layer) return out.sendInterrupted();
                                      forward(layer->update(payload.is_object() ? std::optional<Json>(payload)
                                                                                : std::nullopt),
                                              out, lifetime);
                                  });
    });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthAPILayer::update(std::optional<Json> params) {
    return rx::SignalProducer<rx::Unit, KovaError>([params = std::move(params)](const Out<rx::Unit>& out,
                                                                                const rx::Lifetime&) {
        const Json* token = nullptr;
        const Json* userId = nullptr;
        if (params && params->is_object()) {
            if (auto it = params->find("token"); it != params->end() && it->is_string()) token = &*it;
            if (auto it = params->find("userId"); it != params->end() && it->is_number_integer()) userId = &*it;
        }
        if (!token || !userId) {
            SignInHooks::reportLoginStatus(false);
            out.sendFailed(KovaError::badServerResponse());
            return;
        }
        auto& keychain = Manager::getKeychain();
        // The topic named after the token is recorded in the keychain, never in a settings file.
        if (const auto old = keychain.get(kUserToken)) {
            dispatch::DispatchQueue::main().async([topic = "token_" + *old] {
                SignInHooks::unsubscribeFromTopic(topic);
            });
        }
        Manager::defaultsSave(userId->get<std::int64_t>(), "KartovaUserId", DataStorageIdentificators::data);
        const auto newToken = token->get<std::string>();
        keychain.set(newToken, kUserToken, security::Accessibility::whenUnlockedThisDeviceOnly);
        dispatch::DispatchQueue::main().async([topic = "token_" + newToken] {
            SignInHooks::subscribeToTopic(topic);
        });
        SignInHooks::reportLoginStatus(true);
        out.sendCompleted();
    });
}

// --- sign-out ------------------------------------------------------------------------------------

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthAPILayer::signout() {
    return withSelf<rx::Unit>([](const std::shared_ptr<DefaultAuthAPILayer>& self) {
        return loadThen<rx::Unit>(DefaultAuthRequests::signout(),
                                  [weak = std::weak_ptr(self)](const Json&, const Out<rx::Unit>& out,
                                                               const rx::Lifetime& lifetime) {
                                      const auto layer = weak.lock();
                                      if (!layer) return out.sendInterrupted();
                                      forward(layer->erase(), out, lifetime);
                                  });
    });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthAPILayer::erase() {
    return rx::SignalProducer<rx::Unit, KovaError>([](const Out<rx::Unit>& out, const rx::Lifetime&) {
        Manager::defaultsSave(std::string(), "userGuid", DataStorageIdentificators::data);
        // A signed-out device keeps no way back into the session.
        auto& keychain = Manager::getKeychain();
        keychain.remove(kUserToken);
        keychain.remove(kSecretCode);
        out.sendCompleted();
    });
}

void DefaultAuthAPILayer::removeToken(Handler handler) {
    sessionCall(net::HttpMethod::get, Constants::URL_TO_LOG_OUT(), nullptr, [handler](SessionAnswer answer) {
        if (!handler) return;
        if (answer.error) {
            handler(false, answer.error);
            return;
        }
        const Json& json = *answer.json;
        const auto member = [&](const char* key) -> const Json* {
            if (!json.is_object()) return nullptr;
            const auto it = json.find(key);
            return it == json.end() ? nullptr : &*it;
        };
        const Json* type = member("responseType");
        if (type && type->is_string() && type->get<std::string>() == "success") {
            handler(true, std::nullopt);
            return;
        }
        PlatformError error;
        const Json* data = member("data");
        error.domain = data && data->is_string() ? data->get<std::string>() : std::string();
        const Json* code = member("code");
        error.code = code && code->is_number_integer() ? code->get<std::int64_t>() : 0;
        error.userInfo = Json{{"data", json}};
        handler(false, std::move(error));
    });
}

}  // namespace kartova
