#pragma once

#include "net/Request.hpp"

#include <functional>
#include <memory>

namespace kartova::net {

/// Rewrites a request before each attempt (the first and every retry), for example to add
/// headers built afresh. Adapters run on the session's thread, in the order installed, on a
/// copy of the request as the caller made it; they must return quickly. Throwing fails the
/// task with requestAdaptationFailed and the exception's text (not retried).
class RequestAdapter {
public:
    virtual ~RequestAdapter() = default;
    virtual void adapt(Request& request) = 0;

    /// An adapter from a closure.
    static std::shared_ptr<RequestAdapter> make(std::function<void(Request&)> adapt);
};

}  // namespace kartova::net
