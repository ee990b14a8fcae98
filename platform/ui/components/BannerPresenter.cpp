#include "ui/components/BannerPresenter.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kartova::ui {

namespace {

/// Takes only the touches that land on a subview (the banner, the veil).
class PassThroughView : public View {
public:
    const char* typeName() const override { return "BannerHostView"; }
    View* hitTest(const Point& point, const Event* event) override {
        View* hit = View::hitTest(point, event);
        return hit == this ? nullptr : hit;
    }
};

class BannerWindow : public Window {
public:
    const char* typeName() const override { return "BannerWindow"; }
    View* hitTest(const Point& point, const Event* event) override {
        View* hit = Window::hitTest(point, event);
        return hit == this ? nullptr : hit;
    }
};

class BannerFrameView : public View {
public:
    const char* typeName() const override { return "BannerFrameView"; }
};

}  // namespace

struct BannerPresenter::Presentation {
    Config config;
    std::shared_ptr<View> view;
    std::string id;
    State state = State::waiting;
    std::shared_ptr<Window> window;
    /// The key window the banner's own window took over from.
    std::weak_ptr<View> previousKeyWindow;
    std::shared_ptr<View> host;
    std::shared_ptr<View> frame;
    std::shared_ptr<View> dim;
    double placedAt = 0;
    /// Offset that slides the banner fully off its edge.
    Float offscreen = 0;
    bool hideWhenAllowed = false;
    bool hideAnimated = true;
};

const char* toString(BannerPresenter::State state) {
    switch (state) {
        case BannerPresenter::State::idle: return "idle";
        case BannerPresenter::State::waiting: return "waiting";
        case BannerPresenter::State::showing: return "showing";
        case BannerPresenter::State::shown: return "shown";
        case BannerPresenter::State::hiding: return "hiding";
    }
    return "idle";
}

BannerPresenter::BannerPresenter() = default;
BannerPresenter::~BannerPresenter() = default;

BannerPresenter& BannerPresenter::shared() {
    static BannerPresenter* presenter = [] {
        auto* p = new BannerPresenter();
        foundation::registerSharedInstanceReset("ui.BannerPresenter", [p] { p->reset(); });
        return p;
    }();
    return *presenter;
}

std::string BannerPresenter::idOf(const View& view) {
    if (const auto* named = dynamic_cast<const BannerIdentifiable*>(&view)) return named->bannerId();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "view@%p", static_cast<const void*>(&view));
    return buffer;
}

void BannerPresenter::configureDropShadow(View& view) {
    auto& layer = view.layer();
    layer.setShadowColor(Color{0, 0, 0, 1});
    layer.setShadowOpacity(0.25);
    layer.setShadowRadius(6);
    layer.setShadowOffset({0, 2});
    // The card's corners clip its content, not its shadow.
    view.setClipsToBounds(false);
}

void BannerPresenter::emit(Presentation& p, Event event) {
    if (p.config.eventListener) p.config.eventListener(event, *p.view);
}

void BannerPresenter::show(Config config, std::shared_ptr<View> view) {
    if (!view) return;
    auto p = std::make_unique<Presentation>();
    p->id = idOf(*view);
    if (config.ignoreDuplicates) {
        if (current_ && current_->state != State::hiding && current_->id == p->id) return;
        for (const auto& q : queue_) {
            if (q->id == p->id) return;
        }
    }
    p->config = std::move(config);
    p->view = std::move(view);
    queue_.push_back(std::move(p));
    if (!current_ && !pausing_) showNext();
}

void BannerPresenter::showNext() {
    if (current_ || queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    const auto generation = ++generation_;
    auto& p = *current_;
    if (p.config.duration.kind == Duration::Kind::indefinite && p.config.duration.delay > 0) {
        p.state = State::waiting;
        dispatch::MainQueue::shared().asyncAfter(p.config.duration.delay, [this, generation] {
            if (generation != generation_ || !current_ || current_->state != State::waiting) return;
            place(*current_);
        });
        return;
    }
    place(p);
}

void BannerPresenter::place(Presentation& p) {
    // Where it goes.
    std::shared_ptr<View> container;
    bool ownWindow = false;
    double level = 0;
    // A controller's banner comes down from under its navigation bar, when one shows (a see-through
    // bar too: the screen draws its own bar there), as the controller's content starts below it.
    const NavigationBar* underBar = nullptr;
    switch (p.config.context.kind) {
        case Context::Kind::window:
            ownWindow = true;
            level = p.config.context.windowLevel;
            break;
        case Context::Kind::viewController:
            if (auto c = p.config.context.controller.lock()) {
                container = c->viewPtr();
                if (auto* navigation = c->navigationController(); navigation && !navigation->isNavigationBarHidden()) {
                    underBar = &navigation->navigationBar();
                }
            }
            break;
        case Context::Kind::view: container = p.config.context.view.lock(); break;
        case Context::Kind::automatic:
            if (Window* key = Application::shared().keyWindow()) container = key->shared_from_this();
            if (!container) {
                ownWindow = true;
                level = kStatusBarWindowLevel;
            }
            break;
    }
    if (ownWindow) {
        p.window = std::make_shared<BannerWindow>();
        p.window->setWindowLevel(level);
        container = p.window;
    }
    if (!container) {
        // The context is gone: the banner has nowhere to show.
        current_.reset();
        showNext();
        return;
    }

    const Rect bounds = container->bounds();
    const EdgeInsets safe = ownWindow ? EdgeInsets{} : container->safeAreaInsets();
    p.host = View::make<PassThroughView>();
    p.host->setFrame(bounds);
    p.host->setAutoresizingMask(flexibleWidth | flexibleHeight);
    if (p.config.dimming.enabled) {
        p.dim = View::make<View>(Rect{0, 0, bounds.width(), bounds.height()});
        p.dim->setAccessibilityIdentifier("bannerDimming");
        p.dim->setBackgroundColor(p.config.dimming.color);
        p.dim->setAutoresizingMask(flexibleWidth | flexibleHeight);
        if (p.config.dimming.interactive) {
            p.dim->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { hide(); }));
        }
        p.host->addSubview(p.dim);
    }
    Float height = p.view->bounds().height();
    if (height <= 0) height = p.view->sizeThatFits({bounds.width(), 0}).height;
    const bool top = p.config.position == Position::top;
    Float topEdge = safe.top;
    if (underBar && underBar->superview()) {
        // Where the bar stands once its navigation controller is laid out: under the status bar.
        const View& holder = *underBar->superview();
        const Float barBottom = holder.convertRectTo(holder.bounds(), nullptr).minY() + holder.safeAreaInsets().top +
                                underBar->bounds().height();
        topEdge = std::max(topEdge, barBottom - container->convertRectTo(container->bounds(), nullptr).minY());
    }
    const Float y = top ? topEdge : bounds.height() - safe.bottom - height;
    p.frame = View::make<BannerFrameView>();
    p.frame->setFrame({0, y, bounds.width(), height});
    p.frame->setAutoresizingMask(flexibleWidth | (top ? flexibleBottomMargin : flexibleTopMargin));
    p.view->removeFromSuperview();
    p.view->setFrame({0, 0, bounds.width(), height});
    p.view->setAutoresizingMask(flexibleWidth | flexibleHeight);
    p.frame->addSubview(p.view);
    if (p.config.interactiveHide) {
        p.frame->addGestureRecognizer(std::make_shared<PanGestureRecognizer>(
            [this](GestureRecognizer& g) { handlePan(static_cast<PanGestureRecognizer&>(g)); }));
    }
    p.host->addSubview(p.frame);
    container->addSubview(p.host);
    if (p.window) {
        p.window->setHidden(false);
        if (p.config.becomeKeyWindow) {
            if (Window* key = Application::shared().keyWindow()) p.previousKeyWindow = key->shared_from_this();
            p.window->makeKey();
        }
    }

    p.offscreen = top ? -(y + height) : bounds.height() - y;
    p.state = State::showing;
    p.placedAt = dispatch::MainQueue::shared().now();
    emit(p, Event::willShow);
    p.frame->setTransform(AffineTransform::translation(0, p.offscreen));
    if (p.dim) p.dim->setAlpha(0);
    const auto generation = generation_;
    View::animate(kAnimationDuration, 0, animationCurveEaseOut | animationAllowUserInteraction, [&p] {
        p.frame->setTransform(AffineTransform::identity());
        if (p.dim) p.dim->setAlpha(1);
    }, [this, generation](bool) {
        if (generation != generation_ || !current_ || current_->state != State::showing) return;
        current_->state = State::shown;
        emit(*current_, Event::didShow);
    });
    startTimers(p);
}

void BannerPresenter::startTimers(Presentation& p) {
    const auto& d = p.config.duration;
    double after = -1;
    if (d.kind == Duration::Kind::automatic) after = kAutomaticDuration;
    if (d.kind == Duration::Kind::seconds) after = d.length;
    if (after < 0) return;
    const auto generation = generation_;
    dispatch::MainQueue::shared().asyncAfter(after, [this, generation] {
        if (generation == generation_ && current_) hide();
    });
}

void BannerPresenter::hide(bool animated) {
    if (!current_ || current_->state == State::hiding) return;
    auto& p = *current_;
    if (p.state == State::waiting) {
        // Never placed: it simply goes.
        ++generation_;
        current_.reset();
        finishHide();
        return;
    }
    if (p.config.duration.kind == Duration::Kind::indefinite) {
        const double shownFor = dispatch::MainQueue::shared().now() - p.placedAt;
        const double left = p.config.duration.minimum - shownFor;
        if (left > 1e-9) {
            if (!p.hideWhenAllowed) {
                p.hideWhenAllowed = true;
                const auto generation = generation_;
                dispatch::MainQueue::shared().asyncAfter(left, [this, generation] {
                    if (generation == generation_ && current_) hide(current_->hideAnimated);
                });
            }
            p.hideAnimated = animated;
            return;
        }
    }
    beginHide(animated);
}

void BannerPresenter::beginHide(bool animated) {
    auto& p = *current_;
    const auto generation = ++generation_;
    p.state = State::hiding;
    emit(p, Event::willHide);
    auto done = [this, generation](bool) {
        if (generation != generation_ || !current_) return;
        auto gone = std::move(current_);
        current_.reset();
        gone->host->removeFromSuperview();
        gone->view->removeFromSuperview();
        if (gone->window) {
            const bool wasKey = gone->window->isKeyWindow();
            gone->window->setHidden(true);
            if (const auto previous = std::dynamic_pointer_cast<Window>(gone->previousKeyWindow.lock()); previous && wasKey) {
                previous->makeKey();
            }
        }
        emit(*gone, Event::didHide);
        finishHide();
    };
    if (!animated) {
        done(true);
        return;
    }
    View::animate(kAnimationDuration, 0, animationCurveEaseIn | animationBeginFromCurrentState, [&p] {
        p.frame->setTransform(AffineTransform::translation(0, p.offscreen));
        if (p.dim) p.dim->setAlpha(0);
    }, std::move(done));
}

void BannerPresenter::finishHide() {
    if (queue_.empty()) return;
    if (pause_ <= 0) {
        showNext();
        return;
    }
    pausing_ = true;
    const auto generation = generation_;
    dispatch::MainQueue::shared().asyncAfter(pause_, [this, generation] {
        if (generation != generation_) return;
        pausing_ = false;
        showNext();
    });
}

void BannerPresenter::hideAll(bool animated) {
    queue_.clear();
    hide(animated);
}

void BannerPresenter::hideId(const std::string& id, bool animated) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& p) { return p->id == id; }), queue_.end());
    if (current_ && current_->id == id) hide(animated);
}

void BannerPresenter::handlePan(PanGestureRecognizer& pan) {
    if (!current_ || !current_->frame || current_->state == State::hiding) return;
    auto& p = *current_;
    const bool top = p.config.position == Position::top;
    const Float sign = top ? -1 : 1;  // towards the banner's edge
    const Float along = pan.translationIn(p.host.get()).y * sign;
    switch (pan.state()) {
        case GestureRecognizer::State::began:
        case GestureRecognizer::State::changed:
            p.frame->setTransform(AffineTransform::translation(0, std::max<Float>(0, along) * sign));
            break;
        case GestureRecognizer::State::ended: {
            const Float velocity = pan.velocityIn(p.host.get()).y * sign;
            if (along > p.frame->bounds().height() / 2 || velocity > kSwipeVelocity) {
                beginHide(true);
                break;
            }
            [[fallthrough]];
        }
        case GestureRecognizer::State::cancelled: {
            auto frame = p.frame;
            View::animate(kAnimationDuration / 2, 0, animationBeginFromCurrentState | animationAllowUserInteraction,
                          [frame] { frame->setTransform(AffineTransform::identity()); });
            break;
        }
        default: break;
    }
}

BannerPresenter::State BannerPresenter::state() const { return current_ ? current_->state : State::idle; }

View* BannerPresenter::current() const { return current_ ? current_->view.get() : nullptr; }

const BannerPresenter::Config* BannerPresenter::currentConfig() const { return current_ ? &current_->config : nullptr; }

std::vector<View*> BannerPresenter::queued() const {
    std::vector<View*> out;
    for (const auto& p : queue_) out.push_back(p->view.get());
    return out;
}

std::shared_ptr<Window> BannerPresenter::currentWindow() const { return current_ ? current_->window : nullptr; }

View* BannerPresenter::dimmingView() const { return current_ ? current_->dim.get() : nullptr; }

void BannerPresenter::reset() {
    ++generation_;
    queue_.clear();
    if (current_) {
        if (current_->host) current_->host->removeFromSuperview();
        if (current_->view) current_->view->removeFromSuperview();
        if (current_->window) current_->window->setHidden(true);
    }
    current_.reset();
    pause_ = 0;
    pausing_ = false;
}

}  // namespace kartova::ui
