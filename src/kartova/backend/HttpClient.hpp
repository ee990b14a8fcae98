#pragma once

#include "dispatch/DispatchQueue.hpp"
#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/util/URLRequestParameters.hpp"
#include "reactive/SignalProducer.hpp"

#include <atomic>
#include <concepts>
#include <memory>

namespace kartova::net {
class Session;
struct Response;
}  // namespace kartova::net

namespace kartova {

/// The SDK's HTTP session, made on first use by the active customization layer's session
/// manager layer and kept for the process; null while no such layer is installed.
std::shared_ptr<net::Session> sessionManager();

/// Sends the backend calls of the API layers through the SDK's session, unwraps the "data"
/// envelope and reports failures as KovaError. Every answer is logged with its method, path,
/// status and trace id; never with its query, headers or body.
class HttpClient {
public:
    HttpClient() = default;

    static HttpClient& shared();

    std::atomic<bool> debugPrintEnabled{true};

    /// Each start sends one request and ends with exactly one of: one value (the "data" member;
    /// an empty object for an empty body) then completion; failure; interruption (no HTTP answer,
    /// no session, a request that cannot be built, or a status outside 200-205 and 400-599). Events arrive on
    /// the global queue of `qos`. Disposing does not cancel the request; later events are dropped.
    rx::SignalProducer<Json, KovaError> load(std::shared_ptr<const URLRequestParameters> request,
                                             dispatch::QoS qos = dispatch::QoS::defaultLevel) const;

    template <std::derived_from<URLRequestParameters> R>
    rx::SignalProducer<Json, KovaError> load(R request, dispatch::QoS qos = dispatch::QoS::defaultLevel) const {
        return load(std::make_shared<const R>(std::move(request)), qos);
    }

private:
    static std::string logLine(const URLRequestParameters& request, const net::Response& response);
};

}  // namespace kartova
