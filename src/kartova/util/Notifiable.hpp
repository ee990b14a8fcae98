#pragma once

#include "foundation/Json.hpp"
#include "foundation/NotificationCenter.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/Signal.hpp"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace kartova {

using NotificationsSignal = rx::Signal<foundation::Notification, rx::NoError>;

namespace detail {
// Posts on the default centre without sender. A Json payload also travels as the one-entry
// user information {identifier: payload}; any payload travels as the notification's payload.
void postTypedNotification(const std::string& name, const std::string& identifier, std::any payload,
                           const Json* userInfoValue);
// The user-information value under `identifier`, when there is one.
const Json* userInfoValue(const foundation::Notification& notification, const std::string& identifier);
// Calls `block` for every notification of `name` on the default centre, on the posting thread,
// until the result is disposed (dropping the result does not end the listening).
rx::DisposablePtr listen(const std::string& name, std::function<void(const foundation::Notification&)> block);
}  // namespace detail

/// A notification with an identity: posted on the default notification centre under
/// notificationName().
class NotificationSignal {
public:
    virtual ~NotificationSignal() = default;

    virtual std::string identifier() const = 0;
    /// The centre's name, made from identifier().
    virtual std::string notificationName() const { return identifier(); }
    /// Every notification posted under notificationName(), from any sender; never fails. Each
    /// call makes a new signal, registered on the default centre until the centre is reset.
    virtual NotificationsSignal notificationSignal() const;
};

/// A notification carrying one payload of a fixed type.
template <class ParameterType>
class Notifiable : public virtual NotificationSignal {
public:
    /// Posts notificationName() with no sender, the payload under identifier().
    virtual void post(const ParameterType& parameter) const {
        const Json* userInfo = nullptr;
        if constexpr (std::is_same_v<ParameterType, Json>) userInfo = &parameter;
        detail::postTypedNotification(notificationName(), identifier(), std::any(parameter), userInfo);
    }

    /// The payload of each notification. A notification of this name posted without a payload
    /// of this type sends nothing.
    virtual rx::Signal<ParameterType, rx::NoError> asSignal() const {
        using Out = rx::Signal<ParameterType, rx::NoError>;
        return Out::make([source = notificationSignal(), id = identifier()](const auto& out) {
            return source.observeValues([out, id](const foundation::Notification& notification) {
                if (const auto* payload = std::any_cast<ParameterType>(&notification.payload())) {
                    out.sendValue(*payload);
                    return;
                }
                if constexpr (std::is_same_v<ParameterType, Json>) {
                    if (const Json* value = detail::userInfoValue(notification, id)) out.sendValue(*value);
                }
            });
        });
    }
};

/// A notification without payload, with listeners.
class ParameterlessNotifiable : public virtual NotificationSignal {
public:
    /// Posts notificationName() with no sender and no user information.
    virtual void post() const;

    /// Calls `handler` on the posting thread for every notification until the result is
    /// disposed.
    virtual rx::DisposablePtr addListener(std::function<void()> handler) const;
    virtual rx::DisposablePtr addListener(std::function<void(const foundation::Notification&)> handler) const;

    /// Holds `owner` weakly: while it lives, each notification calls handler(owner) and runs the
    /// action it gives; once it is gone the listener does nothing (it stays registered until
    /// disposed).
    template <class Owner>
    rx::DisposablePtr addListenerWeak(const std::shared_ptr<Owner>& owner,
                                      std::function<std::function<void()>(Owner&)> handler) const {
        return addListener([weak = std::weak_ptr<Owner>(owner), handler = std::move(handler)] {
            if (const auto alive = weak.lock()) {
                if (auto action = handler(*alive)) action();
            }
        });
    }
};

/// A plain notification name: its own identifier.
class NotificationName final : public ParameterlessNotifiable {
public:
    explicit NotificationName(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    const std::string& rawValue() const { return rawValue_; }
    std::string identifier() const override { return rawValue_; }

    bool operator==(const NotificationName& other) const { return rawValue_ == other.rawValue_; }

private:
    std::string rawValue_;
};

}  // namespace kartova
