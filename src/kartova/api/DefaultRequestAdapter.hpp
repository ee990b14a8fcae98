#pragma once

#include "net/RequestAdapter.hpp"

namespace kartova {

/// Adds the SDK's request headers (built afresh for every attempt): "Session-Id" always, and
/// "Authorization" only while a user token is stored and only to the backend's own base
/// address (same scheme, host and port as the REST base address), so the user's credentials
/// never reach another host such as the events service. Other headers stay as the request
/// type set them.
class DefaultRequestAdapter : public net::RequestAdapter {
public:
    void adapt(net::Request& request) override;
};

}  // namespace kartova
