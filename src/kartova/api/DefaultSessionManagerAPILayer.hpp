#pragma once

#include "kartova/backend/SessionManagerAPILayerProtocol.hpp"

#include <mutex>

namespace kartova {

/// The SDK's session: 15 s request and 30 s resource time-outs, the DefaultRequestAdapter and
/// the DefaultRequestRetrier. A token-logout push shows the session-expired view (kartova
/// session) on the main queue.
class DefaultSessionManagerAPILayer : public SessionManagerAPILayerProtocol {
public:
    static constexpr double requestTimeout = 15;
    static constexpr double resourceTimeout = 30;

    DefaultSessionManagerAPILayer();
    ~DefaultSessionManagerAPILayer() override;

    /// Passes the failure to the central server error handling.
    void handle(const PlatformError& error) override;

    std::shared_ptr<net::RequestAdapter> requestAdapter() const override;
    void setRequestAdapter(std::shared_ptr<net::RequestAdapter> adapter) override;
    std::shared_ptr<net::RequestRetrier> requestRetrier() const override;
    void setRequestRetrier(std::shared_ptr<net::RequestRetrier> retrier) override;
    std::shared_ptr<rx::CompositeDisposable> disposables() const override;
    void setDisposables(std::shared_ptr<rx::CompositeDisposable> disposables) override;
    rx::DisposablePtr sessionRevokedDisposable() override;

    std::shared_ptr<net::Session> createSessionManager() override;
    void observeSessionState() override;
    void dispose() override;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<net::RequestAdapter> requestAdapter_;
    std::shared_ptr<net::RequestRetrier> requestRetrier_;
    std::shared_ptr<rx::CompositeDisposable> disposables_;
    rx::DisposablePtr sessionRevokedDisposable_;
};

}  // namespace kartova
