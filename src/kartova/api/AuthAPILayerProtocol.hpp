#pragma once

#include "kartova/api/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <string>

namespace kartova {

/// The authentication API layer. So far it declares what the request retrier relies on; the
/// sign-in, registration and password operations and `DefaultAuthAPILayer` come with that layer.
class AuthAPILayerProtocol {
public:
    virtual ~AuthAPILayerProtocol() = default;

    /// Renews the session with the stored secret code (request "auth/signin/silence"), stores
    /// the renewed code and yields true; fails with the request's KovaError.
    virtual rx::SignalProducer<bool, KovaError> signinSilently(const std::string& secretCode) = 0;
};

}  // namespace kartova
