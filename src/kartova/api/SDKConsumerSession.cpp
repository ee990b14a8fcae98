#include "kartova/api/SDKConsumerSession.hpp"

#include "foundation/SharedInstances.hpp"
#include "ui/app/Window.hpp"

namespace kartova {

SDKConsumerSession& SDKConsumerSession::shared() {
    static auto* session = [] {
        auto* made = new SDKConsumerSession;  // lives for the process
        foundation::registerSharedInstanceReset("kartova.SDKConsumerSession", [made] {
            std::lock_guard lock(made->mutex_);
            made->delegate_.reset();
            made->window_.reset();
            made->userSessionToken_.reset();
        });
        return made;
    }();
    return *session;
}

std::shared_ptr<KVDelegate> SDKConsumerSession::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void SDKConsumerSession::setDelegate(const std::shared_ptr<KVDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

std::shared_ptr<ui::Window> SDKConsumerSession::window() const {
    std::lock_guard lock(mutex_);
    return window_;
}

void SDKConsumerSession::setWindow(std::shared_ptr<ui::Window> window) {
    std::lock_guard lock(mutex_);
    window_ = std::move(window);
}

std::optional<std::string> SDKConsumerSession::userSessionToken() const {
    std::lock_guard lock(mutex_);
    return userSessionToken_;
}

void SDKConsumerSession::setUserSessionToken(std::optional<std::string> token) {
    std::lock_guard lock(mutex_);
    userSessionToken_ = std::move(token);
}

}  // namespace kartova
