#include "media/Authorization.hpp"

#include "foundation/SharedInstances.hpp"

#include <atomic>

namespace kartova::media {
namespace {

struct States {
    std::atomic<AuthorizationStatus> video{AuthorizationStatus::notDetermined};
    std::atomic<AuthorizationStatus> audio{AuthorizationStatus::notDetermined};
    std::atomic<AuthorizationStatus> photos{AuthorizationStatus::notDetermined};
};

States& states() {
    static States* instance = [] {
        foundation::registerSharedInstanceReset("media.Authorization", [] {
            auto& s = states();
            s.video = AuthorizationStatus::notDetermined;
            s.audio = AuthorizationStatus::notDetermined;
            s.photos = AuthorizationStatus::notDetermined;
        });
        return new States();
    }();
    return *instance;
}

std::atomic<AuthorizationStatus>& of(MediaType type) {
    return type == MediaType::video ? states().video : states().audio;
}

}  // namespace

AuthorizationStatus CaptureDevice::authorizationStatus(MediaType type) { return of(type).load(); }
void CaptureDevice::setAuthorizationStatus(MediaType type, AuthorizationStatus status) { of(type) = status; }

AuthorizationStatus PhotoLibrary::authorizationStatus() { return states().photos.load(); }
void PhotoLibrary::setAuthorizationStatus(AuthorizationStatus status) { states().photos = status; }

}  // namespace kartova::media
