#include "kartova/analytics/LifecycleEvents.hpp"

#include "kartova/analytics/KovaEventManager.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

Json LoaderEvent::LoaderFinishedEventParams::toParameters() const {
    // The record keeps isModal, but loaders are reported as not modal.
    Json parameters{{"is_modal", false}};
    if (duration_) parameters["duration"] = *duration_;
    return parameters;
}

LoaderEvent::LoaderEvent(KovaEventInfo info, LoaderType loaderType, std::shared_ptr<LoaderFinishedEventParams> params)
    : params_(params ? std::move(params) : std::make_shared<LoaderFinishedEventParams>()),
      loaderType_(loaderType),
      info_(std::move(info)) {}

std::string LoaderEvent::name() const {
    const bool start = loaderType_.state == State::start;
    if (loaderType_.kind == Kind::preLoader) return start ? "preloader_start" : "preloader_finish";
    return start ? "progress_bar_start" : "progress_bar_finish";
}

std::string LoaderEvent::identifier() const {
    return loaderType_.kind == Kind::preLoader ? "preLoader" : "progressBar";
}

void LoaderEvent::setDuration(double seconds) {
    params_->setDuration(seconds);
}

void LoaderEventReporter::reportLoadingEvent(LoaderEvent& event) {
    auto manager = KovaEventManager::current();
    if (event.loaderType().state == LoaderEvent::State::finish)
        manager->reportOngoingEventFinished(event);
    else
        manager->reportOngoingEventStarted(event);
}

Json SplashErrorEvent::SplashErrorEventParams::toParameters() const {
    return Json{{"error_message_content", messageContent}};
}

SplashErrorEvent::SplashErrorEvent(KovaEventInfo info, std::string messageContent)
    : params_(std::make_shared<const SplashErrorEventParams>(std::move(messageContent))), info_(std::move(info)) {}

std::string ApplicationLifecycleEvent::name() const {
    return state_ == State::didBecomeActive ? "application_focus_gained" : "application_focus_lost";
}

void AppLifecycleAnalyticsReporter::applicationDidEnterBackground() {
    KovaEventManager::current()->reportEvent(
        ApplicationLifecycleEvent(KovaEventInfo::make(), ApplicationLifecycleEvent::State::didEnterBackground));
}

void AppLifecycleAnalyticsReporter::applicationDidBecomeActive() {
    KovaEventManager::current()->reportEvent(
        ApplicationLifecycleEvent(KovaEventInfo::make(), ApplicationLifecycleEvent::State::didBecomeActive));
}

}  // namespace kartova
