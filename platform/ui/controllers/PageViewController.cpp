#include "ui/controllers/PageViewController.hpp"

#include "ui/controls/PageControl.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

namespace {

class PageContainerView : public View {
public:
    PageContainerView(PageViewController* pages, const Rect& frame) : View(frame), pages_(pages) {}
    const char* typeName() const override { return "PageContainerView"; }
    void layoutSubviews() override { pages_->layoutPages(); }

private:
    PageViewController* pages_;
};

}  // namespace

PageViewController::PageViewController(TransitionStyle style, NavigationOrientation orientation)
    : style_(style), orientation_(orientation) {}

void PageViewController::loadView() {
    auto container = View::make<PageContainerView>(this, Screen::main().bounds());
    container->setClipsToBounds(true);
    setView(container);
    for (auto& page : pages_) {
        container->addSubview(page->viewPtr());
        page->view().setFrame(container->bounds());
    }
    pan_ = std::make_shared<PanGestureRecognizer>(
        [this](GestureRecognizer& g) { handlePan(static_cast<PanGestureRecognizer&>(g)); });
    container->addGestureRecognizer(pan_);
    updatePanEnabled();
    pageControl();
    updatePageIndicator();
}

void PageViewController::layoutPages() {
    if (pageControl_) {
        const Rect b = view().bounds();
        pageControl_->setFrame({b.minX(), b.maxY() - 37, b.width(), 37});
        view().bringSubviewToFront(pageControl_.get());
    }
    if (transitioning_) return;
    for (auto& page : pages_) {
        if (page->isViewLoaded() && page->view().superview() == &view()) page->view().setFrame(view().bounds());
    }
}

void PageViewController::setDataSource(PageViewControllerDataSource* source) {
    dataSource_ = source;
    updatePanEnabled();
    updatePageIndicator();
}

void PageViewController::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    updatePanEnabled();
}

void PageViewController::updatePanEnabled() {
    if (pan_) pan_->setEnabled(scrollEnabled_ && dataSource_ && style_ == TransitionStyle::scroll);
}

PageControl& PageViewController::pageControl() {
    if (!pageControl_) {
        pageControl_ = View::make<PageControl>();
        pageControl_->setHidden(true);
        pageControl_->setUserInteractionEnabled(false);
        if (isViewLoaded()) {
            view().addSubview(pageControl_);
            view().setNeedsLayout();
        }
    }
    return *pageControl_;
}

void PageViewController::updatePageIndicator() {
    if (!pageControl_) return;
    const auto count = dataSource_ ? dataSource_->presentationCount(*this) : std::nullopt;
    const auto index = dataSource_ ? dataSource_->presentationIndex(*this) : std::nullopt;
    pageControl_->setHidden(!count || !index);
    if (!count || !index) return;
    pageControl_->setNumberOfPages(*count);
    pageControl_->setCurrentPage(*index);
}

void PageViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                            NavigationDirection direction, bool animated,
                                            std::function<void(bool finished)> completion) {
    if (transitioning_) return;
    transition(std::move(controllers), direction, animated, std::move(completion));
}

void PageViewController::transition(std::vector<std::shared_ptr<ViewController>> next, NavigationDirection direction,
                                    bool animated, std::function<void(bool)> done) {
    auto previous = pages_;
    for (auto& c : next) {
        if (c->parent() != this) addChild(c);
    }
    pages_ = std::move(next);
    if (!isViewLoaded()) {
        for (auto& c : previous) {
            c->willMoveToParent(nullptr);
            c->removeFromParent();
        }
        for (auto& c : pages_) c->didMoveToParent(this);
        if (done) done(true);
        return;
    }
    const bool onScreen = isVisible();
    animated = animated && onScreen && !previous.empty();
    for (auto& c : pages_) c->loadViewIfNeeded();
    if (onScreen) {
        for (auto& c : previous) c->beginAppearanceTransition(false, animated);
        for (auto& c : pages_) c->beginAppearanceTransition(true, animated);
    }
    const Rect b = view().bounds();
    const Float sign = direction == NavigationDirection::forward ? 1 : -1;
    const bool horizontal = orientation_ == NavigationOrientation::horizontal;
    const Float dx = horizontal ? sign * b.width() : 0;
    const Float dy = horizontal ? 0 : sign * b.height();
    for (auto& c : pages_) {
        view().insertSubviewBelow(c->viewPtr(), pageControl_.get());
        c->view().setFrame(animated ? b.offsetBy(dx, dy) : b);
    }
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    auto finish = [self, previous, onScreen, done = std::move(done)](bool finished) {
        self->transitioning_ = false;
        for (auto& c : previous) {
            if (std::find(self->pages_.begin(), self->pages_.end(), c) != self->pages_.end()) continue;
            c->view().removeFromSuperview();
            c->view().setFrame(self->view().bounds());
            if (onScreen) c->endAppearanceTransition();
            c->willMoveToParent(nullptr);
            c->removeFromParent();
        }
        for (auto& c : self->pages_) {
            if (onScreen) c->endAppearanceTransition();
            c->didMoveToParent(self.get());
        }
        self->updatePageIndicator();
        if (done) done(finished);
    };
    if (!animated) {
        finish(true);
        return;
    }
    transitioning_ = true;
    auto pages = pages_;
    View::animate(kDuration, 0, animationCurveEaseInOut, [pages, previous, b, dx, dy] {
        for (auto& c : pages) c->view().setFrame(b);
        for (auto& c : previous) c->view().setFrame(b.offsetBy(-dx, -dy));
    }, std::move(finish));
}

bool PageViewController::swipe(NavigationDirection direction) {
    if (transitioning_ || !scrollEnabled_ || pages_.empty() || !dataSource_) return false;
    auto& current = *pages_.front();
    auto next = direction == NavigationDirection::forward ? dataSource_->viewControllerAfter(*this, current)
                                                          : dataSource_->viewControllerBefore(*this, current);
    if (!next) return false;
    std::vector<std::shared_ptr<ViewController>> pending{next};
    if (delegate_) delegate_->willTransitionTo(*this, pending);
    auto previous = pages_;
    transition(std::move(pending), direction, true, [this, previous](bool finished) {
        if (delegate_) delegate_->didFinishAnimating(*this, finished, previous, true);
    });
    return true;
}

Float PageViewController::pageLength() {
    return orientation_ == NavigationOrientation::horizontal ? view().bounds().width() : view().bounds().height();
}

Float PageViewController::dragOffset(PanGestureRecognizer& pan) {
    const Point t = pan.translationIn(&view());
    return orientation_ == NavigationOrientation::horizontal ? t.x : t.y;
}

void PageViewController::handlePan(PanGestureRecognizer& pan) {
    using State = GestureRecognizer::State;
    switch (pan.state()) {
        case State::began:
            if (transitioning_ || pages_.empty()) return;
            dragging_ = true;
            transitioning_ = true;
            pending_.reset();
            [[fallthrough]];
        case State::changed: {
            if (!dragging_) return;
            Float offset = dragOffset(pan);
            const auto direction = offset < 0 ? NavigationDirection::forward : NavigationDirection::reverse;
            if (!pending_ && offset != 0) beginDrag(direction);
            // The drag stays with the first neighbour it revealed; with none the page stays put.
            if (!pending_ || direction != pendingDirection_) offset = 0;
            placeDrag(offset);
            return;
        }
        case State::ended:
        case State::cancelled: {
            if (!dragging_) return;
            Float offset = dragOffset(pan);
            const auto towards = pendingDirection_ == NavigationDirection::forward ? -1.0 : 1.0;
            if (!pending_ || offset * towards < 0) offset = 0;
            const Point v = pan.velocityIn(&view());
            const Float velocity = (orientation_ == NavigationOrientation::horizontal ? v.x : v.y) * towards;
            const bool complete = pending_ && pan.state() == State::ended &&
                                  (std::abs(offset) > pageLength() / 2 || velocity > kFlingVelocity);
            settleDrag(complete, offset);
            return;
        }
        default: return;
    }
}

void PageViewController::beginDrag(NavigationDirection direction) {
    auto& current = *pages_.front();
    auto next = direction == NavigationDirection::forward ? dataSource_->viewControllerAfter(*this, current)
                                                          : dataSource_->viewControllerBefore(*this, current);
    if (!next) return;
    pending_ = next;
    pendingDirection_ = direction;
    if (delegate_) delegate_->willTransitionTo(*this, {next});
    if (next->parent() != this) addChild(next);
    next->loadViewIfNeeded();
    // Appearance begins before the view enters the window, so it is not reported twice.
    if (isVisible()) {
        for (auto& c : pages_) c->beginAppearanceTransition(false, true);
        next->beginAppearanceTransition(true, true);
    }
    view().insertSubviewBelow(next->viewPtr(), pageControl_.get());
}

void PageViewController::placeDrag(Float offset) {
    const Rect b = view().bounds();
    const bool horizontal = orientation_ == NavigationOrientation::horizontal;
    const auto shifted = [&](Float by) { return horizontal ? b.offsetBy(by, 0) : b.offsetBy(0, by); };
    for (auto& c : pages_) c->view().setFrame(shifted(offset));
    if (pending_) {
        const Float side = pendingDirection_ == NavigationDirection::forward ? pageLength() : -pageLength();
        pending_->view().setFrame(shifted(offset + side));
    }
}

void PageViewController::settleDrag(bool complete, Float offset) {
    const Float length = pageLength();
    const Float target = !complete ? 0 : pendingDirection_ == NavigationDirection::forward ? -length : length;
    const double duration = length > 0 ? kDuration * std::abs(target - offset) / length : 0;
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    auto finish = [self, complete](bool finished) {
        auto previous = self->pages_;
        auto pending = std::move(self->pending_);
        self->pending_.reset();
        const bool onScreen = self->isVisible();
        if (pending && complete) {
            self->pages_ = {pending};
            for (auto& c : previous) {
                c->view().removeFromSuperview();
                c->view().setFrame(self->view().bounds());
                if (onScreen) c->endAppearanceTransition();
                c->willMoveToParent(nullptr);
                c->removeFromParent();
            }
            if (onScreen) pending->endAppearanceTransition();
            pending->didMoveToParent(self.get());
        } else if (pending) {
            if (onScreen) {
                pending->beginAppearanceTransition(false, true);
                for (auto& c : previous) c->beginAppearanceTransition(true, true);
                pending->endAppearanceTransition();
                for (auto& c : previous) c->endAppearanceTransition();
            }
            pending->view().removeFromSuperview();
            pending->willMoveToParent(nullptr);
            pending->removeFromParent();
        }
        for (auto& c : self->pages_) c->view().setFrame(self->view().bounds());
        self->dragging_ = false;
        self->transitioning_ = false;
        if (!pending) return;
        self->updatePageIndicator();
        if (self->delegate_) self->delegate_->didFinishAnimating(*self, finished, previous, complete);
    };
    View::animate(duration, 0, animationCurveEaseOut, [this, target] { placeDrag(target); }, std::move(finish));
}

bool PageViewController::swipeForward() { return swipe(NavigationDirection::forward); }
bool PageViewController::swipeReverse() { return swipe(NavigationDirection::reverse); }

}  // namespace kartova::ui
