#include "kartova/api/DefaultSessionManagerAPILayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/api/DefaultRequestAdapter.hpp"
#include "kartova/api/DefaultRequestRetrier.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "kartova/api/SessionExpiry.hpp"
#include "kartova/config/ManagerServerErrors.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

DefaultSessionManagerAPILayer::DefaultSessionManagerAPILayer()
    : requestAdapter_(std::make_shared<DefaultRequestAdapter>()),
      requestRetrier_(std::make_shared<DefaultRequestRetrier>()) {}

DefaultSessionManagerAPILayer::~DefaultSessionManagerAPILayer() {
    if (disposables_) disposables_->dispose();
}

void DefaultSessionManagerAPILayer::handle(const PlatformError& error) { Manager::handle(error); }

std::shared_ptr<net::RequestAdapter> DefaultSessionManagerAPILayer::requestAdapter() const {
    std::lock_guard lock(mutex_);
    return requestAdapter_;
}
void DefaultSessionManagerAPILayer::setRequestAdapter(std::shared_ptr<net::RequestAdapter> adapter) {
    std::lock_guard lock(mutex_);
    requestAdapter_ = std::move(adapter);
}
std::shared_ptr<net::RequestRetrier> DefaultSessionManagerAPILayer::requestRetrier() const {
    std::lock_guard lock(mutex_);
    return requestRetrier_;
}
void DefaultSessionManagerAPILayer::setRequestRetrier(std::shared_ptr<net::RequestRetrier> retrier) {
    std::lock_guard lock(mutex_);
    requestRetrier_ = std::move(retrier);
}
std::shared_ptr<rx::CompositeDisposable> DefaultSessionManagerAPILayer::disposables() const {
    std::lock_guard lock(mutex_);
    return disposables_;
}
void DefaultSessionManagerAPILayer::setDisposables(std::shared_ptr<rx::CompositeDisposable> disposables) {
    std::lock_guard lock(mutex_);
    disposables_ = std::move(disposables);
}

rx::DisposablePtr DefaultSessionManagerAPILayer::sessionRevokedDisposable() {
    {
        std::lock_guard lock(mutex_);
        // Observing again after a dispose needs a live observation, not the ended one.
        if (sessionRevokedDisposable_ && !sessionRevokedDisposable_->isDisposed()) return sessionRevokedDisposable_;
    }
    rx::DisposablePtr observation = SessionExpiry::observeTokenLogout([] {
        // Whatever the payload: the session is gone.
        dispatch::DispatchQueue::main().async(
            [] { SessionExpiry::showSessionsExpiredView(SessionType::kartovaSession); });
    });
    std::lock_guard lock(mutex_);
    if (!sessionRevokedDisposable_ || sessionRevokedDisposable_->isDisposed()) {
        sessionRevokedDisposable_ = std::move(observation);
    } else {
        observation->dispose();  // another thread got there first
    }
    return sessionRevokedDisposable_;
}

std::shared_ptr<net::Session> DefaultSessionManagerAPILayer::createSessionManager() {
    net::SessionConfiguration configuration;
    configuration.requestTimeout = requestTimeout;
    configuration.resourceTimeout = resourceTimeout;
    // A request times out on the app's own clock too, the one its delays and timers run on.
    configuration.timeoutClock = dispatch::MainQueue::shared().clockPtr();
    auto session = std::make_shared<net::Session>(std::move(configuration));
    if (auto adapter = requestAdapter()) session->setAdapters({std::move(adapter)});
    if (auto retrier = requestRetrier()) session->setRetriers({std::move(retrier)});
    return session;
}

void DefaultSessionManagerAPILayer::observeSessionState() {
    if (auto old = disposables()) old->dispose();
    auto fresh = rx::CompositeDisposable::make();
    fresh->add(sessionRevokedDisposable());
    setDisposables(std::move(fresh));
}

void DefaultSessionManagerAPILayer::dispose() {
    if (auto current = disposables()) current->dispose();
}

}  // namespace kartova
