#include "ui/controllers/PageViewController.hpp"

#include "ui/core/DeviceProfile.hpp"

#include <algorithm>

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
}

void PageViewController::layoutPages() {
    if (transitioning_) return;
    for (auto& page : pages_) {
        if (page->isViewLoaded() && page->view().superview() == &view()) page->view().setFrame(view().bounds());
    }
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
        view().addSubview(c->viewPtr());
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
    if (transitioning_ || pages_.empty() || !dataSource_) return false;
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

bool PageViewController::swipeForward() { return swipe(NavigationDirection::forward); }
bool PageViewController::swipeReverse() { return swipe(NavigationDirection::reverse); }

}  // namespace kartova::ui
