#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/core/Color.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class PanGestureRecognizer;
class View;
class Window;

/// Shows banner views at the top or bottom edge of a presentation context, one at a time: a
/// banner asked for while another shows waits in a first-in first-out queue, and the next one
/// comes the process-wide pause after the previous one has gone. Main thread only.
///
/// Placement: the banner spans the context's width at the chosen edge, as high as its view's
/// bounds (or what sizeThatFits answers for a view without height). Inside a controller or a
/// view it keeps clear of that view's safe-area insets; in a window context it lies in a window
/// of its own at the given level, flush with the screen edge. The automatic context is the key
/// window (a window at the status-bar level when there is none). Outside the banner (and its
/// dimming) touches pass through to what lies below.
///
/// Timing, on the main clock: the banner slides in from its edge over kAnimationDuration; its
/// duration counts from the moment it was placed (automatic: kAutomaticDuration; forever: until
/// hidden; indefinite: placed only after `delay`, and once placed not hidden before `minimum`).
/// Hiding slides it out (or removes it at once, unanimated). With hiding by swipe, dragging the
/// banner towards its edge past half its height, or flinging it that way, hides it; a shorter
/// drag springs back. With dimming, a veil covers the context under the banner; tapping the
/// veil hides the banner when the dimming is interactive.
///
/// Duplicates: with ignoreDuplicates a banner whose id equals that of the banner on screen (not
/// being hidden) or of a queued one is dropped. A view's id is its banner id when it has one
/// (see bannerId), else the view's identity.
class BannerPresenter {
public:
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kAutomaticDuration = 2;
    static constexpr double kStatusBarWindowLevel = 1000;
    static constexpr double kSwipeVelocity = 500;

    struct Context {
        enum class Kind { automatic, window, viewController, view };
        Kind kind = Kind::automatic;
        double windowLevel = 0;
        std::weak_ptr<ViewController> controller;
        std::weak_ptr<View> view;

        static Context automatic() { return {}; }
        static Context window(double level) { return {Kind::window, level, {}, {}}; }
        static Context viewController(const std::shared_ptr<ViewController>& c) {
            return {Kind::viewController, 0, c, {}};
        }
        static Context inView(const std::shared_ptr<View>& v) { return {Kind::view, 0, {}, v}; }
    };

    struct Duration {
        enum class Kind { automatic, forever, seconds, indefinite };
        Kind kind = Kind::automatic;
        double length = 0;
        double delay = 0;
        double minimum = 0;

        static Duration automatic() { return {}; }
        static Duration forever() { return {Kind::forever, 0, 0, 0}; }
        static Duration seconds(double s) { return {Kind::seconds, s, 0, 0}; }
        static Duration indefinite(double delay, double minimum) { return {Kind::indefinite, 0, delay, minimum}; }
    };

    struct Dimming {
        bool enabled = false;
        Color color{0, 0, 0, 0.3};
        /// A tap on the veil hides the banner.
        bool interactive = true;
    };

    enum class Position { top, bottom };
    enum class Event { willShow, didShow, willHide, didHide };

    struct Config {
        Position position = Position::top;
        Context context;
        Duration duration;
        Dimming dimming;
        bool interactiveHide = true;
        /// For the screens to read; the presenter leaves the status bar alone.
        std::optional<StatusBarStyle> preferredStatusBarStyle;
        bool ignoreDuplicates = true;
        /// In a window context the banner's own window becomes the key window while it shows
        /// (the one that was key before gets it back when the banner goes); other contexts have
        /// no window of their own, so it changes nothing there.
        bool becomeKeyWindow = false;
        /// Hears the banner's events.
        std::function<void(Event, View&)> eventListener;
    };

    enum class State { idle, waiting, showing, shown, hiding };

    static BannerPresenter& shared();
    ~BannerPresenter();
    BannerPresenter(const BannerPresenter&) = delete;
    BannerPresenter& operator=(const BannerPresenter&) = delete;

    void show(Config config, std::shared_ptr<View> view);
    /// Hides the banner on screen (or cancels one waiting for its delay); the queue goes on.
    void hide(bool animated = true);
    /// Empties the queue, then hides the banner on screen.
    void hideAll(bool animated = true);
    /// Hides the banner with this id if it shows, or drops it from the queue.
    void hideId(const std::string& id, bool animated = true);

    double pauseBetweenMessages() const { return pause_; }
    void setPauseBetweenMessages(double seconds) { pause_ = seconds < 0 ? 0 : seconds; }

    // What shows.
    State state() const;
    /// The banner's view while it shows, waits for its delay or is being hidden.
    View* current() const;
    const Config* currentConfig() const;
    std::vector<View*> queued() const;
    /// The banner's own window in a window context.
    std::shared_ptr<Window> currentWindow() const;
    /// The veil while the current banner dims.
    View* dimmingView() const;

    /// The id duplicates are judged by.
    static std::string idOf(const View& view);
    /// A soft drop shadow under the view, as banners have.
    static void configureDropShadow(View& view);

    void reset();

private:
    struct Presentation;
    BannerPresenter();
    void showNext();
    void place(Presentation& p);
    void startTimers(Presentation& p);
    void beginHide(bool animated);
    void finishHide();
    void handlePan(PanGestureRecognizer& pan);
    void emit(Presentation& p, Event event);

    std::unique_ptr<Presentation> current_;
    std::deque<std::unique_ptr<Presentation>> queue_;
    double pause_ = 0;
    bool pausing_ = false;
    std::uint64_t generation_ = 0;
};

/// A view that names the banner it stands for, so that equal banners count as duplicates.
class BannerIdentifiable {
public:
    virtual ~BannerIdentifiable() = default;
    virtual std::string bannerId() const = 0;
};

const char* toString(BannerPresenter::State state);

}  // namespace kartova::ui
