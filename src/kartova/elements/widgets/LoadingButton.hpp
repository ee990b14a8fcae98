#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::dispatch {
class Timer;
}
namespace kartova {

class DotsIndicatorView;

/// The standard action button: shows a spinner, pulsing dots or a check mark over or instead of
/// its title, keeps the title (and image) a state hides and puts them back when the state ends,
/// turns touches off while the dots run, and reports preloader start and finish events.
/// Main thread only.
class LoadingButton : public ui::Button, public LoaderEventReporter {
public:
    LoadingButton();
    explicit LoadingButton(const ui::Rect& frame);
    ~LoadingButton() override;

    const char* typeName() const override { return "LoadingButton"; }

    /// The title a state hid, or the last title set by a caller.
    std::optional<std::string> originalButtonText;
    /// Colour of the spinner when it is first made.
    ui::Color activityIndicatorColor = ui::Color::lightGray();
    /// Opacity the dots fade to.
    ui::Float dotsAlpha = 1.0;
    /// Its screen goes into every loader event the button reports.
    std::optional<AnalyticsContext> analyticsContext;

    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<DotsIndicatorView>& activityIndicatorDots() const { return activityIndicatorDots_; }
    const std::shared_ptr<CheckMarkView>& checkMarkView() const { return checkMarkView_; }
    const std::shared_ptr<dispatch::Timer>& timer() const { return timer_; }

    /// A title other than "" also becomes the saved title (the button's own empty title, written
    /// to hide the text, leaves it alone).
    void setTitle(std::optional<std::string> title, unsigned state = ui::controlStateNormal);

    /// Dots that alternate with `text` every `every` seconds until dotsStopAnimation().
    virtual void showDotsAnimationForCustomButtonType(double every, std::optional<std::string> text);
    /// Dots in place of the title and image; touches off until dotsStopAnimation().
    virtual void dotsStartAnimation();
    /// Fades the dots out on a later main-queue turn and restores title, image and touches.
    virtual void dotsStopAnimation();
    /// The spinner, centred over the button.
    virtual void showLoading(bool deleteTitle, bool hideImage);
    virtual void hideLoading(bool deleteTitle, bool hideImage);
    virtual void addConstraintsForActivityIndicatorInButton();
    /// Success and warning empty the title; empty puts the saved title back.
    virtual void showCheckMark(CheckMarkState state, bool animated, bool removeTitle,
                               std::function<void()> completion = nullptr);
    virtual void hideCheckMark(bool animated, std::function<void()> completion = nullptr);

    void layoutSubviews() override;

private:
    void configureCheckMarkView();
    void setupActivityIndicatorDots();
    void startDots();
    void showSpinning();
    void toggleVisibilityForDotsAnimation();
    void fadeSubviewsForDots(bool showDots, std::function<void(bool)> completion);
    void hideImageView();
    void restoreImageView();
    /// Saves the visible title unless a state already hid it.
    void saveTitleForHiding(std::optional<std::string> title);
    LoaderEvent loaderEvent(LoaderEvent::State state) const;

    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<DotsIndicatorView> activityIndicatorDots_;
    std::shared_ptr<CheckMarkView> checkMarkView_;
    std::shared_ptr<dispatch::Timer> timer_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> indicatorConstraints_;
    /// True while a state shows something in place of the title.
    bool titleHidden_ = false;
};

}  // namespace kartova
