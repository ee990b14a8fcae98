#include "kartova/elements/base/Toast.hpp"

#include "dispatch/Timer.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cstdio>

namespace kartova::Toast {

namespace {

// Distinct addresses tell the attachments apart.
namespace ToastKeys {
char activeToasts = 0;
char queue = 0;
char activityView = 0;
char completion = 0;
char timer = 0;
char duration = 0;
char point = 0;
}  // namespace ToastKeys

using ToastList = std::vector<std::shared_ptr<ui::View>>;

// The host's list under `key`, attached empty on first read.
ToastList& listOf(ui::View& host, const void* key) {
    std::any* slot = host.attached(key);
    if (!slot || !std::any_cast<std::shared_ptr<ToastList>>(slot)) {
        host.attach(key, std::make_shared<ToastList>());
        slot = host.attached(key);
    }
    return **std::any_cast<std::shared_ptr<ToastList>>(slot);
}

ToastList listCopy(const ui::View& host, const void* key) {
    auto& mutableHost = const_cast<ui::View&>(host);
    std::any* slot = mutableHost.attached(key);
    if (!slot) return {};
    if (auto* list = std::any_cast<std::shared_ptr<ToastList>>(slot)) return **list;
    return {};
}

template <typename T>
const T* attachedValue(ui::View& view, const void* key) {
    std::any* slot = view.attached(key);
    return slot ? std::any_cast<T>(slot) : nullptr;
}

bool contains(const ToastList& list, const ui::View* view) {
    return std::any_of(list.begin(), list.end(), [view](const auto& entry) { return entry.get() == view; });
}

void removeFrom(ToastList& list, const ui::View* view) {
    list.erase(std::remove_if(list.begin(), list.end(), [view](const auto& entry) { return entry.get() == view; }),
               list.end());
}

std::shared_ptr<ui::View> hostPointer(ui::View& host) { return host.shared_from_this(); }

void present(ui::View& host, const std::shared_ptr<ui::View>& toast, double duration, const ui::Point& point);

void hide(ui::View& host, const std::shared_ptr<ui::View>& toast, bool fromTap) {
    if (const auto* timer = attachedValue<std::shared_ptr<dispatch::Timer>>(*toast, &ToastKeys::timer)) (*timer)->invalidate();
    const auto hostRef = hostPointer(host);
    ui::View::animate(
        ToastManager::shared().style.fadeDuration, 0, ui::animationCurveEaseIn | ui::animationBeginFromCurrentState,
        [toast] { toast->setAlpha(0); },
        [hostRef, toast, fromTap](bool) {
            toast->removeFromSuperview();
            removeFrom(listOf(*hostRef, &ToastKeys::activeToasts), toast.get());
            if (const auto* wrapper =
                    attachedValue<std::shared_ptr<ToastCompletionWrapper>>(*toast, &ToastKeys::completion)) {
                if ((*wrapper)->completion) (*wrapper)->completion(fromTap);
            }
            auto& queue = listOf(*hostRef, &ToastKeys::queue);
            if (queue.empty()) return;
            const auto next = queue.front();
            const auto* duration = attachedValue<double>(*next, &ToastKeys::duration);
            const auto* point = attachedValue<ui::Point>(*next, &ToastKeys::point);
            if (!duration || !point) return;
            queue.erase(queue.begin());
            present(*hostRef, next, *duration, *point);
        });
}

void present(ui::View& host, const std::shared_ptr<ui::View>& toast, double duration, const ui::Point& point) {
    toast->setCenter(point);
    toast->setAlpha(0);
    const std::weak_ptr<ui::View> weakHost = hostPointer(host);
    if (ToastManager::shared().isTapToDismissEnabled) {
        auto tap = std::make_shared<ui::TapGestureRecognizer>([weakHost](ui::GestureRecognizer& recognizer) {
            auto hostRef = weakHost.lock();
            ui::View* tapped = recognizer.view();
            if (!hostRef || !tapped) return;
            hide(*hostRef, tapped->shared_from_this(), true);
        });
        toast->addGestureRecognizer(tap);
        toast->setUserInteractionEnabled(true);
        toast->setExclusiveTouch(true);
    }
    listOf(host, &ToastKeys::activeToasts).push_back(toast);
    host.addSubview(toast);
    host.bringSubviewToFront(toast.get());

    const auto hostRef = hostPointer(host);
    ui::View::animate(
        ToastManager::shared().style.fadeDuration, 0, ui::animationCurveEaseOut | ui::animationAllowUserInteraction,
        [toast] { toast->setAlpha(1); },
        [hostRef, toast, duration](bool) {
            // Hidden while fading in: no display time to count.
            if (!contains(listOf(*hostRef, &ToastKeys::activeToasts), toast.get())) return;
            // The display time counts from the end of the fade-in. The toast keeps its timer, so
            // the timer holds the toast and its host weakly.
            const std::weak_ptr<ui::View> weakHost = hostRef;
            const std::weak_ptr<ui::View> weakToast = toast;
            auto timer = dispatch::Timer::scheduled(duration, false, [weakHost, weakToast](dispatch::Timer&) {
                const auto host = weakHost.lock();
                const auto shown = weakToast.lock();
                if (host && shown && contains(listOf(*host, &ToastKeys::activeToasts), shown.get())) {
                    hide(*host, shown, false);
                }
            });
            toast->attach(&ToastKeys::timer, timer);
        });
}

std::shared_ptr<ui::Label> makeLabel(const std::string& text, int lines, const ui::Font& font,
                                     ui::TextAlignment alignment, const ui::Color& color) {
    auto label = std::make_shared<ui::Label>();
    label->setNumberOfLines(lines);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    return label;
}

void applyShadow(ui::View& view, const ToastStyle& style) {
    if (!style.displayShadow) return;
    view.layer().setShadowColor(style.shadowColor);
    view.layer().setShadowOpacity(style.shadowOpacity);
    view.layer().setShadowRadius(style.shadowRadius);
    view.layer().setShadowOffset(style.shadowOffset);
}

constexpr unsigned kFlexibleMargins = ui::flexibleLeftMargin | ui::flexibleRightMargin | ui::flexibleTopMargin |
                                      ui::flexibleBottomMargin;

void showActivity(ui::View& host, const ui::Point& point) {
    const ToastStyle& style = ToastManager::shared().style;
    auto activity = std::make_shared<ui::View>(ui::Rect{0, 0, style.activitySize.width, style.activitySize.height});
    activity->setBackgroundColor(style.activityBackgroundColor);
    activity->setAutoresizingMask(kFlexibleMargins);
    activity->layer().setCornerRadius(style.cornerRadius);
    applyShadow(*activity, style);
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorView::Style::whiteLarge);
    spinner->setFrame({{0, 0}, spinner->intrinsicContentSize()});
    spinner->setCenter({activity->bounds().size.width / 2, activity->bounds().size.height / 2});
    spinner->setColor(style.activityIndicatorColor);
    activity->addSubview(spinner);
    spinner->startAnimating();

    activity->setAlpha(0);
    activity->setCenter(point);
    host.attach(&ToastKeys::activityView, std::shared_ptr<ui::View>(activity));
    host.addSubview(activity);
    ui::View::animate(style.fadeDuration, 0, ui::animationCurveEaseOut, [activity] { activity->setAlpha(1); });
}

}  // namespace

ui::Point centerPoint(ToastPosition position, const ui::View& toast, const ui::View& host) {
    const ui::Float padding = ToastManager::shared().style.verticalPadding;
    const ui::EdgeInsets insets = host.safeAreaInsets();
    const ui::Size size = host.bounds().size;
    const ui::Float toastHeight = toast.frame().size.height;
    switch (position) {
    case ToastPosition::top: return {size.width / 2, toastHeight / 2 + padding + insets.top};
    case ToastPosition::center: return {size.width / 2, size.height / 2};
    case ToastPosition::bottom: break;
    }
    return {size.width / 2, size.height - toastHeight / 2 - (padding + insets.bottom)};
}

std::variant<std::shared_ptr<ui::View>, ToastError> toastViewForMessage(ui::View& host,
                                                                         const std::optional<std::string>& message,
                                                                         const std::optional<std::string>& title,
                                                                         std::shared_ptr<const ui::Image> image,
                                                                         const ToastStyle& style) {
    if (!message && !title && !image) return ToastError::missingParameters;

    auto wrapper = std::make_shared<ui::View>();
    wrapper->setBackgroundColor(style.backgroundColor);
    wrapper->setAutoresizingMask(kFlexibleMargins);
    wrapper->layer().setCornerRadius(style.cornerRadius);
    applyShadow(*wrapper, style);

    std::shared_ptr<ui::ImageView> imageView;
    ui::Rect imageRect;
    if (image) {
        imageView = std::make_shared<ui::ImageView>(image);
        imageView->setContentMode(ui::ContentMode::scaleAspectFit);
        imageRect = {style.horizontalPadding, style.verticalPadding, style.imageSize.width, style.imageSize.height};
        imageView->setFrame(imageRect);
    }

    const ui::Size hostSize = host.bounds().size;
    const ui::Size limit{hostSize.width * style.maxWidthPercentage - imageRect.size.width,
                         hostSize.height * style.maxHeightPercentage};

    std::shared_ptr<ui::Label> titleLabel;
    if (title) {
        titleLabel = makeLabel(*title, style.titleNumberOfLines, style.titleFont, style.titleAlignment, style.titleColor);
        titleLabel->setFrame({{0, 0}, titleLabel->sizeThatFits(limit)});
    }
    std::shared_ptr<ui::Label> messageLabel;
    if (message) {
        messageLabel = makeLabel(*message, style.messageNumberOfLines, style.messageFont, style.messageAlignment,
                                 style.messageColor);
        const ui::Size fits = messageLabel->sizeThatFits(limit);
        messageLabel->setFrame({0, 0, std::min(fits.width, limit.width), std::min(fits.height, limit.height)});
    }

    ui::Rect titleRect;
    if (titleLabel) {
        titleRect = {imageRect.origin.x + imageRect.size.width + style.horizontalPadding, style.verticalPadding,
                     titleLabel->frame().size.width, titleLabel->frame().size.height};
    }
    ui::Rect messageRect;
    if (messageLabel) {
        messageRect = {imageRect.origin.x + imageRect.size.width + style.horizontalPadding,
                       titleRect.origin.y + titleRect.size.height + style.verticalPadding,
                       messageLabel->frame().size.width, messageLabel->frame().size.height};
    }

    const ui::Float longerWidth = std::max(titleRect.size.width, messageRect.size.width);
    const ui::Float longerX = std::max(titleRect.origin.x, messageRect.origin.x);
    const ui::Float width = std::max(imageRect.size.width + 2 * style.horizontalPadding,
                                     longerX + longerWidth + style.horizontalPadding);
    ui::Float textBottom = 0;
    if (messageLabel)
        textBottom = messageRect.origin.y + messageRect.size.height;
    else if (titleLabel)
        textBottom = titleRect.origin.y + titleRect.size.height;
    const ui::Float height = std::max(textBottom + style.verticalPadding,
                                      imageRect.size.height + 2 * style.verticalPadding);
    wrapper->setFrame({0, 0, width, height});

    if (titleLabel) {
        titleRect.size.width = longerWidth;
        titleLabel->setFrame(titleRect);
        wrapper->addSubview(titleLabel);
    }
    if (messageLabel) {
        messageRect.size.width = longerWidth;
        messageLabel->setFrame(messageRect);
        wrapper->addSubview(messageLabel);
    }
    if (imageView) wrapper->addSubview(imageView);
    return wrapper;
}

void makeToast(ui::View& host, const std::optional<std::string>& message, double duration, ToastPosition position,
               const std::optional<std::string>& title, std::shared_ptr<const ui::Image> image,
               const ToastStyle& style, ToastCompletion completion) {
    auto built = toastViewForMessage(host, message, title, std::move(image), style);
    if (std::holds_alternative<ToastError>(built)) {
        std::printf("Error: message, title, and image are all nil\n");
        return;
    }
    showToast(host, std::get<std::shared_ptr<ui::View>>(built), duration, position, std::move(completion));
}

void makeToastAt(ui::View& host, const std::optional<std::string>& message, double duration, const ui::Point& point,
                 const std::optional<std::string>& title, std::shared_ptr<const ui::Image> image,
                 const ToastStyle& style, ToastCompletion completion) {
    auto built = toastViewForMessage(host, message, title, std::move(image), style);
    if (std::holds_alternative<ToastError>(built)) {
        std::printf("Error: message, title, and image cannot all be nil\n");
        return;
    }
    showToastAt(host, std::get<std::shared_ptr<ui::View>>(built), duration, point, std::move(completion));
}

void showToast(ui::View& host, const std::shared_ptr<ui::View>& toast, double duration, ToastPosition position,
               ToastCompletion completion) {
    showToastAt(host, toast, duration, centerPoint(position, *toast, host), std::move(completion));
}

void showToastAt(ui::View& host, const std::shared_ptr<ui::View>& toast, double duration, const ui::Point& point,
                 ToastCompletion completion) {
    toast->attach(&ToastKeys::completion, std::make_shared<ToastCompletionWrapper>(std::move(completion)));
    if (ToastManager::shared().isQueueEnabled && !listOf(host, &ToastKeys::activeToasts).empty()) {
        toast->attach(&ToastKeys::duration, duration);
        toast->attach(&ToastKeys::point, point);
        listOf(host, &ToastKeys::queue).push_back(toast);
        return;
    }
    present(host, toast, duration, point);
}

void hideToast(ui::View& host) {
    const auto& active = listOf(host, &ToastKeys::activeToasts);
    if (active.empty()) return;
    hide(host, active.front(), false);
}

void hideToast(ui::View& host, const std::shared_ptr<ui::View>& toast) {
    if (!toast || !contains(listOf(host, &ToastKeys::activeToasts), toast.get())) return;
    hide(host, toast, false);
}

void hideAllToasts(ui::View& host, bool includeActivity, bool clearQueue) {
    if (clearQueue) clearToastQueue(host);
    const ToastList snapshot = listOf(host, &ToastKeys::activeToasts);
    for (const auto& toast : snapshot) {
        if (contains(listOf(host, &ToastKeys::activeToasts), toast.get())) hide(host, toast, false);
    }
    if (includeActivity) hideToastActivity(host);
}

void clearToastQueue(ui::View& host) { listOf(host, &ToastKeys::queue).clear(); }

void makeToastActivity(ui::View& host, ToastPosition position) {
    if (activityView(host)) return;
    // The position is worked out for a box of the activity size.
    ui::View box(ui::Rect{{0, 0}, ToastManager::shared().style.activitySize});
    showActivity(host, centerPoint(position, box, host));
}

void makeToastActivityAt(ui::View& host, const ui::Point& point) {
    if (activityView(host)) return;
    showActivity(host, point);
}

void hideToastActivity(ui::View& host) {
    auto activity = activityView(host);
    if (!activity) return;
    const auto hostRef = hostPointer(host);
    ui::View::animate(
        ToastManager::shared().style.fadeDuration, 0, ui::animationCurveEaseIn | ui::animationBeginFromCurrentState,
        [activity] { activity->setAlpha(0); },
        [hostRef, activity](bool) {
            activity->removeFromSuperview();
            hostRef->detach(&ToastKeys::activityView);
        });
}

std::vector<std::shared_ptr<ui::View>> activeToasts(const ui::View& host) {
    return listCopy(host, &ToastKeys::activeToasts);
}

std::vector<std::shared_ptr<ui::View>> queuedToasts(const ui::View& host) { return listCopy(host, &ToastKeys::queue); }

std::shared_ptr<ui::View> activityView(const ui::View& host) {
    auto& mutableHost = const_cast<ui::View&>(host);
    if (const auto* view = attachedValue<std::shared_ptr<ui::View>>(mutableHost, &ToastKeys::activityView)) return *view;
    return nullptr;
}

}  // namespace kartova::Toast
