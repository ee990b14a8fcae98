#include "kartova/backend/HttpClient.hpp"

#include "foundation/JsonReader.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/SessionManagerAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

#include <mutex>

namespace kartova {
namespace {

struct SessionHolder {
    std::mutex mutex;
    std::shared_ptr<net::Session> session;
};

SessionHolder& sessionHolder() {
    static SessionHolder* holder = [] {
        auto* made = new SessionHolder;
        foundation::registerSharedInstanceReset("kartova.sessionManager", [made] {
            std::shared_ptr<net::Session> old;
            std::lock_guard lock(made->mutex);
            old.swap(made->session);
        });
        return made;
    }();
    return *holder;
}

using JsonOut = rx::Observer<Json, KovaError>;

void handleResponse(const net::Response& response, const JsonOut& out) {
    if (response.body.empty()) {
        out.sendValue(Json::object());
        out.sendCompleted();
        return;
    }
    auto parsed = foundation::parseJson(response.body);
    if (parsed && parsed->is_object()) {
        if (auto data = parsed->find("data"); data != parsed->end()) {
            out.sendValue(std::move(*data));
            out.sendCompleted();
            return;
        }
    }
    out.sendFailed(KovaError::badServerResponse());
}

void handleErrorResponse(const net::Response& response, const JsonOut& out) {
    if (!response.error) {
        out.sendFailed(KovaError::fromDictionary(Json::object()));
        return;
    }
    const auto& error = *response.error;
    if (error.isTransport()) {
        // A failure of the connection itself keeps the platform's code (-1005, ...).
        out.sendFailed(KovaError{std::nullopt, error.message, error.numericCode()});
        return;
    }
    out.sendFailed(KovaError{std::nullopt, error.message, error.statusCode.value_or(-1)});
}

}  // namespace

std::shared_ptr<net::Session> sessionManager() {
    auto& holder = sessionHolder();
    {
        std::lock_guard lock(holder.mutex);
        if (holder.session) return holder.session;
    }
    // Made outside the lock: the layer may read other globals.
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto layer = api ? api->sessionManagerAPILayer() : nullptr;
    auto made = layer ? layer->createSessionManager() : nullptr;
    if (!made) return nullptr;
    std::lock_guard lock(holder.mutex);
    if (!holder.session) holder.session = std::move(made);
    return holder.session;
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

std::string HttpClient::logLine(const URLRequestParameters& request, const net::Response& response) {
    if (response.hasHTTPResponse()) {
        const std::string* trace = response.headers.find("x-kv-trace-id");
        std::string line = "[HttpClient] URL: ";
        line += net::toString(response.request.method);
        line += ' ';
        line += urlPath(response.url.empty() ? response.request.url : response.url);
        line += " -> Status Code: ";
        line += std::to_string(response.statusCode);
        line += " | Trace Id: ";
        line += trace ? *trace : std::string("Not found");
        return line;
    }
    if (!response.request.url.empty()) {
        return "[HttpClient] URL: " + std::string(net::toString(response.request.method)) + " " +
               urlPath(response.request.url) + " -> Response not found";
    }
    std::string line = "[HttpClient] Error on " + request.description() + " -> response: ";
    line += response.error ? response.error->message : std::string("none");
    return line;
}

rx::SignalProducer<Json, KovaError> HttpClient::load(std::shared_ptr<const URLRequestParameters> request,
                                                     dispatch::QoS qos) const {
    return rx::SignalProducer<Json, KovaError>(
        [debug = debugPrintEnabled.load(), request = std::move(request), qos](const JsonOut& out, const rx::Lifetime&) {
            auto& queue = dispatch::DispatchQueue::global(qos);
            // Never sent (no session, or a request that cannot be built): reported like an answer
            // that never came, on the answer queue.
            auto unsent = [&](net::NetError error) {
                net::Response failed;
                failed.error = std::move(error);
                queue.async([debug, request, failed = std::move(failed), out] {
                    if (debug) Utilities::writeLogLine(logLine(*request, failed));
                    out.sendInterrupted();
                });
            };
            const auto session = sessionManager();
            if (!session) {
                unsent(net::NetError::make(net::NetErrorCode::unknown, "No session manager layer"));
                return;
            }
            net::Request urlRequest;
            try {
                urlRequest = request->asURLRequest();
            } catch (const net::NetException& exception) {
                unsent(exception.error());
                return;
            } catch (const std::exception&) {
                // Whatever a request type throws; its text may hold parameters, so it is not kept.
                unsent(net::NetError::make(net::NetErrorCode::unknown, "The request could not be built"));
                return;
            }
            urlRequest.validate();
            session->dataTask(
                std::move(urlRequest),
                [debug, request, out](const net::Response& response) {
                    if (debug) Utilities::writeLogLine(logLine(*request, response));
                    const int status = response.statusCode;
                    if (!response.hasHTTPResponse()) {
                        out.sendInterrupted();
                    } else if (status >= 200 && status <= 205) {
                        handleResponse(response, out);
                    } else if (status >= 400 && status <= 599) {
                        handleErrorResponse(response, out);
                    } else {
                        out.sendInterrupted();
                    }
                },
                queue);
        });
}

}  // namespace kartova
