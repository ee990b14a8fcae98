#include "media/Authorization.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <atomic>

namespace kartova::media {
namespace {

struct Permission {
    std::atomic<AuthorizationStatus> status{AuthorizationStatus::notDetermined};
    std::atomic<AuthorizationStatus> answer{AuthorizationStatus::authorized};
    std::atomic<int> prompts{0};

    void reset() {
        status = AuthorizationStatus::notDetermined;
        answer = AuthorizationStatus::authorized;
        prompts = 0;
    }

    /// The status after a request: a prompt only while nothing was decided.
    AuthorizationStatus request() {
        auto expected = AuthorizationStatus::notDetermined;
        const auto answered = answer.load();
        if (status.compare_exchange_strong(expected, answered)) {
            ++prompts;
            return answered;
        }
        return expected;
    }
};

struct States {
    Permission video;
    Permission audio;
    Permission photos;
};

States& states() {
    static States* instance = [] {
        foundation::registerSharedInstanceReset("media.Authorization", [] {
            auto& s = states();
            s.video.reset();
            s.audio.reset();
            s.photos.reset();
        });
        return new States();
    }();
    return *instance;
}

Permission& of(MediaType type) { return type == MediaType::video ? states().video : states().audio; }

}  // namespace

AuthorizationStatus CaptureDevice::authorizationStatus(MediaType type) { return of(type).status.load(); }
void CaptureDevice::setAuthorizationStatus(MediaType type, AuthorizationStatus status) { of(type).status = status; }

void CaptureDevice::requestAccess(MediaType type, std::function<void(bool)> completion) {
    const bool granted = of(type).request() == AuthorizationStatus::authorized;
    if (completion) dispatch::MainQueue::shared().async([completion = std::move(completion), granted] { completion(granted); });
}

void CaptureDevice::setAccessAnswer(MediaType type, bool granted) {
    of(type).answer = granted ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
}

int CaptureDevice::promptCount(MediaType type) { return of(type).prompts.load(); }

AuthorizationStatus PhotoLibrary::authorizationStatus() { return states().photos.status.load(); }
void PhotoLibrary::setAuthorizationStatus(AuthorizationStatus status) { states().photos.status = status; }

void PhotoLibrary::requestAuthorization(std::function<void(AuthorizationStatus)> completion) {
    const auto status = states().photos.request();
    if (completion) dispatch::MainQueue::shared().async([completion = std::move(completion), status] { completion(status); });
}

void PhotoLibrary::setAuthorizationAnswer(AuthorizationStatus status) { states().photos.answer = status; }
int PhotoLibrary::promptCount() { return states().photos.prompts.load(); }

}  // namespace kartova::media
