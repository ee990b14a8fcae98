#include "kartova/storepicker/VerticalViewDrawer.hpp"

#include "kartova/util/Utilities.hpp"
#include "ui/views/PropertyAnimator.hpp"
#include "ui/views/ScrollView.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

std::shared_ptr<VerticalViewDrawer> VerticalViewDrawer::make(std::shared_ptr<ui::View> view,
                                                             std::shared_ptr<ui::ScrollView> internalScrollView,
                                                             ui::Float openedY, ui::Float closedY) {
    auto drawer = std::make_shared<VerticalViewDrawer>(std::move(view), std::move(internalScrollView), openedY, closedY);
    std::weak_ptr<VerticalViewDrawer> weak = drawer;
    if (drawer->scrollView_ && drawer->scrollView_->panGestureRecognizer()) {
        drawer->scrollPanTarget_ = drawer->scrollView_->panGestureRecognizer()->addTarget([weak](ui::GestureRecognizer& g) {
            if (const auto self = weak.lock()) self->handleScrollPan(static_cast<ui::PanGestureRecognizer&>(g));
        });
    }
    drawer->viewPan_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (const auto self = weak.lock()) self->handleViewPan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    if (drawer->view_) drawer->view_->addGestureRecognizer(drawer->viewPan_);
    return drawer;
}

VerticalViewDrawer::VerticalViewDrawer(std::shared_ptr<ui::View> view, std::shared_ptr<ui::ScrollView> internalScrollView,
                                       ui::Float opened, ui::Float closed)
    : openedY(opened), closedY(closed), view_(std::move(view)), scrollView_(std::move(internalScrollView)) {}

VerticalViewDrawer::~VerticalViewDrawer() {
    if (animTimeReset_) animTimeReset_(true);
    if (scrollView_ && scrollView_->panGestureRecognizer() && scrollPanTarget_ != 0) {
        scrollView_->panGestureRecognizer()->removeTarget(scrollPanTarget_);
    }
    if (view_ && viewPan_) view_->removeGestureRecognizer(viewPan_.get());
    if (viewAnimator_) viewAnimator_->stopAnimation(true);
}

double VerticalViewDrawer::progress() const {
    const double distance = std::abs(openedY - closedY);
    if (distance <= 0 || !view_) return 0;
    return (closedY - view_->frame().origin.y) / distance;
}

std::optional<VerticalDrawerState> VerticalViewDrawer::releaseDecision(VerticalDrawerState previousState, double progress,
                                                                       double vy) {
    if (std::abs(vy) > kFlickVelocity) return vy >= 0 ? VerticalDrawerState::closed : VerticalDrawerState::opened;
    switch (previousState) {
        case VerticalDrawerState::closed:
            return progress < kOpenThreshold ? VerticalDrawerState::closed : VerticalDrawerState::opened;
        case VerticalDrawerState::opened:
            return progress < kStayOpenThreshold ? VerticalDrawerState::closed : VerticalDrawerState::opened;
        default: return std::nullopt;
    }
}

double VerticalViewDrawer::dampingRatio(double velocity) {
    return std::abs(10000.0 - std::min(velocity, 8000.0)) / 10000.0;
}

void VerticalViewDrawer::setState(VerticalDrawerState state, std::function<void()> completion) {
    if (state != VerticalDrawerState::closed && state != VerticalDrawerState::opened) return;
    std::weak_ptr<VerticalViewDrawer> weak = weak_from_this();
    handleAnimation(state == VerticalDrawerState::opened ? 1 : 0, 0, [weak, state, completion = std::move(completion)] {
        const auto self = weak.lock();
        if (!self) return;
        self->assignState(state);
        if (completion) completion();
    });
}

void VerticalViewDrawer::handleAnimation(double toProgress, double velocity, std::function<void()> completion) {
    const double target = std::clamp(toProgress, 0.0, 1.0);
    const double duration = std::abs(target - progress()) * kFullDistanceDuration;
    const ui::Float y = closedY - target * std::abs(openedY - closedY);
    animateListView(y, duration, velocity, std::move(completion));
}

void VerticalViewDrawer::animateListView(ui::Float y, double duration, double velocity, std::function<void()> completion) {
    // An earlier move stops where it is, and its completion never runs.
    if (viewAnimator_) viewAnimator_->stopAnimation(true);
    const double damping = dampingRatio(velocity);
    std::weak_ptr<ui::View> weakView = view_;
    viewAnimator_ = std::make_shared<ui::ViewPropertyAnimator>(duration, damping, [weakView, y] {
        if (const auto view = weakView.lock()) {
            auto frame = view->frame();
            frame.origin.y = y;
            view->setFrame(frame);
        }
    });
    viewAnimator_->addCompletion([completion = std::move(completion)](ui::ViewPropertyAnimator::Position) {
        if (completion) completion();
    });
    if (const auto listener = delegate.lock()) listener->verticalViewDrawerWillAnimateToPositionY(*this, y, damping, duration);
    viewAnimator_->startAnimation();
}

bool VerticalViewDrawer::atTop() const { return view_ && std::abs(view_->frame().origin.y - openedY) < 0.02; }

void VerticalViewDrawer::handleViewPan(ui::PanGestureRecognizer& gesture) {
    handleMovement(gesture, 0);
    lockInternalScroll_ = true;
    if (scrollView_) scrollView_->setShowsVerticalScrollIndicator(false);
}

void VerticalViewDrawer::handleScrollPan(ui::PanGestureRecognizer& gesture) {
    if (!scrollView_) return;
    const double vy = gesture.velocityIn(gesture.view()).y;
    const bool takeOver = (scrollView_->isDragging() && scrollView_->contentOffset().y <= 0 && vy > 0) || !atTop();
    if (takeOver && !lockInternalScroll_) {
        if (std::abs(scrollView_->contentOffset().y) > 1.0) {
            animTime = 0.3;
            if (animTimeReset_) animTimeReset_(true);
            std::weak_ptr<VerticalViewDrawer> weak = weak_from_this();
            animTimeReset_ = Utilities::delay(0.3, [weak] {
                if (const auto self = weak.lock()) self->animTime = 0;
            });
        } else {
            animTime = 0;
        }
        lockInternalScroll_ = true;
        gesture.setTranslation({0, 0}, gesture.view());
    }
    if (vy <= 0 && scrollView_->isDragging()) {
        // The finger moves up: a fully open drawer lets the list scroll.
        if (atTop() && lockInternalScroll_) {
            lockInternalScroll_ = false;
            scrollView_->setShowsVerticalScrollIndicator(true);
            return;
        }
        if (!lockInternalScroll_) {
            scrollView_->setShowsVerticalScrollIndicator(true);
            return;
        }
    } else if (!lockInternalScroll_) {
        scrollView_->setShowsVerticalScrollIndicator(true);
        return;
    }
    const ui::Float extra = gesture.state() == ui::GestureRecognizer::State::began ? scrollView_->contentOffset().y : 0;
    handleMovement(gesture, extra);
    scrollView_->setShowsVerticalScrollIndicator(false);
    std::weak_ptr<ui::ScrollView> weakScroll = scrollView_;
    ui::View::animate(scrollView_->contentOffset().y < 0 ? animTime : 0, [weakScroll] {
        if (const auto scroll = weakScroll.lock()) scroll->setContentOffset({0, 0}, false);
    });
    gesture.setTranslation({0, 0}, gesture.view());
}

void VerticalViewDrawer::handleMovement(ui::PanGestureRecognizer& gesture, ui::Float additionalOffset) {
    if (!isUserInteractionEnabled || !view_) return;
    const ui::Float moved = view_->frame().origin.y + gesture.translationIn(gesture.view()).y + additionalOffset;
    const ui::Float y = std::min(std::max(moved, openedY), closedY);
    const double vy = gesture.velocityIn(gesture.view()).y;
    const double speed = std::abs(vy);
    const double distance = closedY - openedY;
    const double movedProgress = distance != 0 ? (closedY - y) / distance : 0;
    handleAnimation(movedProgress, speed, nullptr);

    using State = ui::GestureRecognizer::State;
    switch (gesture.state()) {
        case State::began: assignState(VerticalDrawerState::middle); break;
        case State::ended:
        case State::cancelled:
        case State::failed: {
            const auto side = releaseDecision(previousState_, movedProgress, vy);
            std::weak_ptr<VerticalViewDrawer> weak = weak_from_this();
            if (side == VerticalDrawerState::closed) {
                if (const auto listener = delegate.lock()) {
                    listener->verticalViewDrawerWillChangedState(*this, state_, VerticalDrawerState::closed);
                }
                handleAnimation(0, speed, [weak] {
                    if (const auto self = weak.lock()) self->assignState(VerticalDrawerState::closed);
                });
            } else if (side == VerticalDrawerState::opened) {
                handleAnimation(1, speed, [weak] {
                    if (const auto self = weak.lock()) self->assignState(VerticalDrawerState::opened);
                });
            }
            break;
        }
        default: break;
    }
    gesture.setTranslation({0, 0}, gesture.view());
}

void VerticalViewDrawer::assignState(VerticalDrawerState state) {
    const auto old = state_;
    state_ = state;
    if (old != VerticalDrawerState::middle) previousState_ = old;
    if (const auto listener = delegate.lock()) listener->verticalViewDrawerDidChangedState(*this, old, state);
}

}  // namespace kartova
