#pragma once

#include "reactive/Disposable.hpp"

#include <memory>

namespace kartova::net {
class Session;
class RequestAdapter;
class RequestRetrier;
}  // namespace kartova::net

namespace kartova {

struct PlatformError;

/// Owns the making of the SDK's HTTP session and watches for the push that revokes it.
class SessionManagerAPILayerProtocol {
public:
    virtual ~SessionManagerAPILayerProtocol() = default;

    /// Takes the failures of the default response handlers (main thread).
    virtual void handle(const PlatformError& error) = 0;

    virtual std::shared_ptr<net::RequestAdapter> requestAdapter() const = 0;
    virtual void setRequestAdapter(std::shared_ptr<net::RequestAdapter> adapter) = 0;
    virtual std::shared_ptr<net::RequestRetrier> requestRetrier() const = 0;
    virtual void setRequestRetrier(std::shared_ptr<net::RequestRetrier> retrier) = 0;
    virtual std::shared_ptr<rx::CompositeDisposable> disposables() const = 0;
    virtual void setDisposables(std::shared_ptr<rx::CompositeDisposable> disposables) = 0;
    /// The token-logout observation, started on first read and kept while it runs.
    virtual rx::DisposablePtr sessionRevokedDisposable() = 0;

    /// A new session with the layer's adapter and retrier.
    virtual std::shared_ptr<net::Session> createSessionManager() = 0;
    /// Replaces `disposables` by a new composite holding sessionRevokedDisposable().
    virtual void observeSessionState() = 0;
    virtual void dispose() = 0;
};

}  // namespace kartova
