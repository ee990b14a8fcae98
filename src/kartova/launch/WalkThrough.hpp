#pragma once

#include "reactive/Event.hpp"
#include "reactive/Observer.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

/// The base of the hint overlays: a translucent white veil over a whole screen with still
/// pictures of chosen views exactly where those views stand, so they seem to shine through. One
/// life cycle per start: fade in, the subclass's script, fade out, `didFinish()`, complete. The
/// caller adds the overlay to the context screen's view before starting it and removes it when
/// the producer completes. While up it takes every touch; a tap ends it early when `canHide`.
///
/// The overlay finishes once: whichever comes first, the script's end or a permitted tap, starts
/// the one fade-out; a later script end or tap finds it finishing and does nothing, so
/// `didFinish()` runs once and the caller's producer completes once. Main thread only.
class WalkThrough : public ui::View {
public:
    using Producer = rx::SignalProducer<rx::Unit, rx::NoError>;
    using LifeObserver = rx::Observer<rx::Unit, rx::NoError>;
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kScriptSeconds = 3.0;

    /// An overlay of class T over `context`'s view, picturing `views` in their order (the later
    /// on top). It is not added to any view.
    template <typename T>
    static std::shared_ptr<T> make(ui::ViewController& context, const std::vector<std::shared_ptr<ui::View>>& views) {
        auto overlay = ui::View::make<T>();
        overlay->setUp(context, views);
        return overlay;
    }

    const char* typeName() const override { return "WalkThrough"; }

    /// The whole life cycle; completes at once, showing nothing, without a superview.
    virtual Producer startAnimation();
    /// The hint script: the base waits three seconds.
    virtual Producer startWalkThrought();
    /// Fades out, then `didFinish()`, then completes.
    virtual Producer hideAnimation();
    /// The hint was shown: subclasses report it.
    virtual void didFinish() {}

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    /// Taken off the screen while playing: the script stops, its animations end and the life
    /// cycle completes without the fade-out or `didFinish()`.
    void didMoveToSuperview() override;

    std::vector<std::shared_ptr<ui::ImageView>> elements;
    std::optional<LifeObserver> signalObserver;
    /// Seconds since 1970 on the main clock when the fade-in started; 0 before.
    double startTime = 0;
    bool canHide = true;

    ~WalkThrough() override;

protected:
    /// Whether the one fade-out has begun.
    bool isFinishing() const { return finishing_; }

private:
    void setUp(ui::ViewController& context, const std::vector<std::shared_ptr<ui::View>>& views);
    void addSnapshot(ui::View& view, std::optional<ui::Rect> convertedFrame);
    /// Starts the one fade-out and completes the life cycle after it.
    void finish();

    bool finishing_ = false;
    /// The script's and the fade-out's runs, ended when the overlay goes away mid-play.
    rx::DisposablePtr scriptRun_;
    rx::DisposablePtr hideRun_;
};

}  // namespace kartova
