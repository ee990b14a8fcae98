#pragma once

#include <functional>

namespace kartova::media {

/// What the shopper allowed for the camera, the microphone or the photo library. `limited` is
/// the photo library's partial grant (a chosen set of media); capture devices never report it.
enum class AuthorizationStatus { notDetermined, restricted, denied, authorized, limited };

enum class MediaType { video, audio };

/// The capture devices' permission. There is no camera here: the state is what the host (or a
/// test) says it is; notDetermined on a fresh device.
class CaptureDevice {
public:
    static AuthorizationStatus authorizationStatus(MediaType type);
    static void setAuthorizationStatus(MediaType type, AuthorizationStatus status);

    /// Asks for access. Only a notDetermined state prompts the shopper (whose answer is the
    /// scripted one, granted by default) and records the answer; otherwise the answer is whether
    /// access is authorized. The completion runs later on the main queue, never inside the call.
    static void requestAccess(MediaType type, std::function<void(bool granted)> completion);
    /// The shopper's answer to the next prompts (tests).
    static void setAccessAnswer(MediaType type, bool granted);
    /// How many times the shopper was prompted.
    static int promptCount(MediaType type);
};

/// The photo library's permission, scripted the same way.
class PhotoLibrary {
public:
    static AuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(AuthorizationStatus status);

    /// Prompts only while notDetermined (answering the scripted status, authorized by default);
    /// the completion gets the resulting status later on the main queue.
    static void requestAuthorization(std::function<void(AuthorizationStatus)> completion);
    static void setAuthorizationAnswer(AuthorizationStatus status);
    static int promptCount();
};

}  // namespace kartova::media
