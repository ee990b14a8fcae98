// Registration, the account check, the SMS code and the password calls of the default
// authentication layer.
#include "kartova/api/DefaultAuthAPILayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/api/DefaultAuthRequests.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/api/TransportFailure.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/ManagerServerErrors.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/util/TextOperations.hpp"
#include "security/Keychain.hpp"

#include <nlohmann/json.hpp>


namespace kartova {

void DefaultAuthAPILayer::signup(const Json& parameters, Handler handler) {
    Json body = Json::object();
    if (parameters.is_object()) {
        for (const auto& [key, value] : parameters.items()) body[camelCased(key, '_')] = value;
    }
    sessionCall(net::HttpMethod::post, Constants::URL_API() + "auth/signup", body, [handler](SessionAnswer answer) {
        if (answer.error) {
            Manager::handle(*answer.error);
            if (handler) handler(false, answer.error);
            return;
        }
        const bool stored = storeSecretCode(*answer.json);
        if (handler) handler(stored, std::nullopt);
    });
}

rx::SignalProducer<bool, KovaError> DefaultAuthAPILayer::userExists(const std::string& username) {
    return withSelf<bool>([username](const std::shared_ptr<DefaultAuthAPILayer>& self) {
        return rx::SignalProducer<bool, KovaError>(
            [username, weak = std::weak_ptr(self)](const rx::Observer<bool, KovaError>& out,
                                                   const rx::Lifetime& lifetime) {
                auto handled = std::make_shared<bool>(false);
                lifetime += HttpClient::shared().load(DefaultAuthRequests::userExists(username)).start(
                    rx::Observer<Json, KovaError>({
                        .value =
                            [out, weak, handled, lifetime](const Json& payload) {
                                *handled = true;
                                std::optional<bool> isExist;
                                if (payload.is_object()) {
                                    const auto it = payload.find("isExist");
                                    if (it != payload.end() && it->is_boolean()) isExist = it->get<bool>();
                                }
                                const auto layer = weak.lock();
                                if (!layer) return out.sendInterrupted();
                                lifetime += layer->check(isExist).start(out);
                            },
                        .failed = [out](const KovaError& error) { out.sendFailed(error); },
                        .completed =
                            [out, handled] {
                                if (!*handled) out.sendInterrupted();
                            },
                        .interrupted = [out] { out.sendInterrupted(); },
                    }));
            });
    });
}

rx::SignalProducer<bool, KovaError> DefaultAuthAPILayer::check(std::optional<bool> isExist) {
    if (!isExist) return rx::SignalProducer<bool, KovaError>::error(KovaError::badServerResponse());
    return rx::SignalProducer<bool, KovaError>::value(*isExist);
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthAPILayer::sendSMSCode() {
    return HttpClient::shared().load(DefaultAuthRequests::sendSMSCode()).map([](const Json&) { return rx::Unit{}; });
}

rx::SignalProducer<bool, KovaError> DefaultAuthAPILayer::isSMSCodeVerified(const std::string& code) {
    return rx::SignalProducer<bool, KovaError>([code](const rx::Observer<bool, KovaError>& out,
                                                      const rx::Lifetime& lifetime) {
        // Every answer of the backend that is not a success refuses the code (false); a request
        // that never got an answer (the connection failed) says nothing of the code and fails
        // with its error, so that the shopper is told to try again rather than that the code is
        // wrong.
        lifetime += HttpClient::shared().load(DefaultAuthRequests::verifySMSCode(code)).start(
            rx::Observer<Json, KovaError>({
                .failed =
                    [out](const KovaError& error) {
                        if (isTransportFailure(error)) {
                            out.sendFailed(error);
                            return;
                        }
                        out.sendValue(false);
                        out.sendCompleted();
                    },
                .completed =
                    [out] {
                        out.sendValue(true);
                        out.sendCompleted();
                    },
                // The HTTP client ends a load that got no answer interrupted.
                .interrupted = [out] { out.sendFailed(noAnswerError()); },
            }));
    });
}

void DefaultAuthAPILayer::restorePassword(const std::string& username, Handler handler) {
    sessionCall(net::HttpMethod::post, Constants::URL_API() + "auth/recover/password", Json{{"username", username}},
                [handler](SessionAnswer answer) {
                    if (answer.error) {
                        Manager::handle(*answer.error);
                        if (handler) handler(false, answer.error);
                        return;
                    }
                    if (handler) handler(true, std::nullopt);
                });
}

void DefaultAuthAPILayer::resetPassword(const std::string& username, const std::string& code,
                                        const std::string& newPassword, Handler handler) {
    const Json body{{"username", username}, {"code", code}, {"newPassword", newPassword}};
    sessionCall(net::HttpMethod::post, Constants::URL_API() + "auth/reset/password", body,
                [handler](SessionAnswer answer) {
                    if (answer.error) {
                        Manager::handle(*answer.error);
                        if (handler) handler(false, answer.error);
                        return;
                    }
                    if (handler) handler(true, std::nullopt);
                });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAuthAPILayer::changePassword(const std::string& email,
                                                                            const std::string& password,
                                                                            const std::string& newPassword) {
    return HttpClient::shared()
        .load(DefaultAuthRequests::changePassword(email, password, newPassword))
        .map([](const Json&) { return rx::Unit{}; });
}

void DefaultAuthAPILayer::sendSMS(Handler handler) {
    if (!handler) return;
    dispatch::DispatchQueue::main().async([handler] { handler(false, std::nullopt); });
}

}  // namespace kartova
