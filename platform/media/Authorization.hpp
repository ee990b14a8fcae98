#pragma once

namespace kartova::media {

/// What the shopper allowed for the camera or the photo library.
enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

enum class MediaType { video, audio };

/// The capture devices' permission. There is no camera here: the state is what the host (or a
/// test) says it is; notDetermined on a fresh device.
class CaptureDevice {
public:
    static AuthorizationStatus authorizationStatus(MediaType type);
    static void setAuthorizationStatus(MediaType type, AuthorizationStatus status);
};

/// The photo library's permission, scripted the same way.
class PhotoLibrary {
public:
    static AuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(AuthorizationStatus status);
};

}  // namespace kartova::media
