#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/util/ApplicationObservers.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// How long a loader was shown: the one ongoing event. All loaders of a type share one
/// identifier, so overlapping loaders measure from the latest start.
class LoaderEvent final : public OngoingAnalyticsEvent {
public:
    enum class State { start, finish };
    enum class Kind { preLoader, progressBar };
    struct LoaderType {
        Kind kind;
        State state;
    };

    /// "is_modal" (always false) and "duration" in seconds once measured. Shared and mutable:
    /// the manager writes the duration into it.
    class LoaderFinishedEventParams final : public AnalyticsEventParams {
    public:
        explicit LoaderFinishedEventParams(bool isModal = false, std::optional<double> duration = std::nullopt)
            : isModal_(isModal), duration_(duration) {}
        std::optional<double> duration() const { return duration_; }
        void setDuration(double seconds) { duration_ = seconds; }
        Json toParameters() const override;

    private:
        bool isModal_;
        std::optional<double> duration_;
    };

    LoaderEvent(KovaEventInfo info, LoaderType loaderType,
                std::shared_ptr<LoaderFinishedEventParams> params = std::make_shared<LoaderFinishedEventParams>());

    std::string name() const override;
    std::string identifier() const override;
    std::shared_ptr<const AnalyticsEventParams> params() const override { return params_; }
    const AnalyticsEventInfo& info() const override { return info_; }
    void setDuration(double seconds) override;
    const LoaderType& loaderType() const { return loaderType_; }

private:
    std::shared_ptr<LoaderFinishedEventParams> params_;
    LoaderType loaderType_;
    KovaEventInfo info_;
};

/// Adopted by views that show a loader: starts are timed, finishes delivered with the duration.
class LoaderEventReporter {
public:
    virtual ~LoaderEventReporter() = default;
    virtual void reportLoadingEvent(LoaderEvent& event);
};

/// An error message on the splash screen.
class SplashErrorEvent final : public AnalyticsEventProtocol {
public:
    struct SplashErrorEventParams final : AnalyticsEventParams {
        std::string messageContent;
        explicit SplashErrorEventParams(std::string message) : messageContent(std::move(message)) {}
        Json toParameters() const override;
    };

    SplashErrorEvent(KovaEventInfo info, std::string messageContent);
    std::string name() const override { return "splash_error"; }
    std::shared_ptr<const AnalyticsEventParams> params() const override { return params_; }
    const AnalyticsEventInfo& info() const override { return info_; }

private:
    std::shared_ptr<const SplashErrorEventParams> params_;
    KovaEventInfo info_;
};

/// The application's first launch.
class FirstOpenEvent final : public AnalyticsEventProtocol {
public:
    explicit FirstOpenEvent(KovaEventInfo info) : info_(std::move(info)) {}
    std::string name() const override { return "first_open"; }
    std::shared_ptr<const AnalyticsEventParams> params() const override { return nullptr; }
    const AnalyticsEventInfo& info() const override { return info_; }

private:
    KovaEventInfo info_;
};

/// The application gaining or losing the foreground.
class ApplicationLifecycleEvent final : public AnalyticsEventProtocol {
public:
    enum class State { didBecomeActive, didEnterBackground };
    ApplicationLifecycleEvent(KovaEventInfo info, State state) : info_(std::move(info)), state_(state) {}
    std::string name() const override;
    std::shared_ptr<const AnalyticsEventParams> params() const override { return nullptr; }
    const AnalyticsEventInfo& info() const override { return info_; }
    State state() const { return state_; }

private:
    KovaEventInfo info_;
    State state_;
};

/// Reports the application's foreground changes through the current event manager.
class AppLifecycleAnalyticsReporter : public ApplicationLifecycleObserverDelegate {
public:
    void applicationDidEnterBackground() override;
    void applicationDidBecomeActive() override;
};

}  // namespace kartova
