#pragma once

#include "kartova/analytics/NotificationButtonActionType.hpp"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The receiver of banner taps: the shelf, which hands the parameters to its messages manager.
class DidTapNotificationDelegate {
public:
    virtual ~DidTapNotificationDelegate() = default;
    virtual void didTapOnNotification(const std::map<std::string, std::any>& parameters) = 0;
};

/// A promotion banner with a tap receiver. Held weakly: a banner kept as the last message
/// outlives the shelf that showed it.
class NotificationDelegateProtocol {
public:
    virtual ~NotificationDelegateProtocol() = default;
    std::weak_ptr<DidTapNotificationDelegate> delegate;

protected:
    /// Hands the parameters to the receiver, when there still is one.
    void sendTap(const std::map<std::string, std::any>& parameters) const {
        if (const auto receiver = delegate.lock()) receiver->didTapOnNotification(parameters);
    }
};

/// What a promotion banner reports to analytics about itself.
class PromotionNotificationEventData {
public:
    virtual ~PromotionNotificationEventData() = default;
    virtual std::optional<NotificationButtonActionType> actionButtonType() const = 0;
    virtual std::optional<std::string> promotionMessage() const = 0;
};

}  // namespace kartova
