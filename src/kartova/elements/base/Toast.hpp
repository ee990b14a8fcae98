#pragma once

#include "kartova/elements/base/ToastManager.hpp"
#include "kartova/elements/base/ToastStyle.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kartova {

enum class ToastError { missingParameters };

/// Called once a toast is gone; true when a tap hid it.
using ToastCompletion = std::function<void(bool didTap)>;

/// Holds a toast's completion while it is queued or shown.
class ToastCompletionWrapper {
public:
    explicit ToastCompletionWrapper(ToastCompletion completion) : completion(std::move(completion)) {}
    ToastCompletion completion;
};

/// Short non-modal messages any view (the host) shows over itself: faded in, left for a time,
/// faded out by a timer or a tap, and, with the shared manager's queue on, shown one at a time.
/// Beside them an activity toast with a spinner that stays until hidden. The state of each host
/// and toast is attached to the view itself. Main thread only.
namespace Toast {

/// Builds the box for the content and shows it at the position. With no message, title or
/// image it prints a line and shows nothing; the completion is then never called.
void makeToast(ui::View& host, const std::optional<std::string>& message, double duration, ToastPosition position,
               const std::optional<std::string>& title, std::shared_ptr<const ui::Image> image,
               const ToastStyle& style, ToastCompletion completion);
/// The same centred on `point` (host coordinates).
void makeToastAt(ui::View& host, const std::optional<std::string>& message, double duration, const ui::Point& point,
                 const std::optional<std::string>& title, std::shared_ptr<const ui::Image> image,
                 const ToastStyle& style, ToastCompletion completion);
/// Shows a box the caller built, at the position or point; queued behind the shown toast when
/// the shared manager's queue is on.
void showToast(ui::View& host, const std::shared_ptr<ui::View>& toast, double duration, ToastPosition position,
               ToastCompletion completion);
void showToastAt(ui::View& host, const std::shared_ptr<ui::View>& toast, double duration, const ui::Point& point,
                 ToastCompletion completion);

/// Hides the oldest shown toast, as not tapped.
void hideToast(ui::View& host);
/// Hides `toast` when it is one of the host's shown toasts.
void hideToast(ui::View& host, const std::shared_ptr<ui::View>& toast);
void hideAllToasts(ui::View& host, bool includeActivity, bool clearQueue);
/// Drops the queued toasts: never shown, their completions never called.
void clearToastQueue(ui::View& host);

/// Shows the activity toast unless the host already has one (also while it fades out).
void makeToastActivity(ui::View& host, ToastPosition position);
void makeToastActivityAt(ui::View& host, const ui::Point& point);
void hideToastActivity(ui::View& host);

/// The box for the content, not shown.
std::variant<std::shared_ptr<ui::View>, ToastError> toastViewForMessage(ui::View& host,
                                                                         const std::optional<std::string>& message,
                                                                         const std::optional<std::string>& title,
                                                                         std::shared_ptr<const ui::Image> image,
                                                                         const ToastStyle& style);

/// The host's shown toasts, oldest first, and its waiting ones.
std::vector<std::shared_ptr<ui::View>> activeToasts(const ui::View& host);
std::vector<std::shared_ptr<ui::View>> queuedToasts(const ui::View& host);
/// The host's activity toast, if any.
std::shared_ptr<ui::View> activityView(const ui::View& host);
/// The centre of `toast` at `position` in `host`.
ui::Point centerPoint(ToastPosition position, const ui::View& toast, const ui::View& host);

}  // namespace Toast

}  // namespace kartova
