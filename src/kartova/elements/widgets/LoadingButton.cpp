#include "kartova/elements/widgets/LoadingButton.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/layout/LayoutConstraint.hpp"

namespace kartova {

LoadingButton::LoadingButton() : LoadingButton(ui::Rect{}) {}

LoadingButton::LoadingButton(const ui::Rect& frame) : ui::Button(frame) { configureCheckMarkView(); }

LoadingButton::~LoadingButton() {
    if (timer_) timer_->invalidate();
}

void LoadingButton::configureCheckMarkView() {
    checkMarkView_ = std::make_shared<CheckMarkView>(ui::Rect{});
    checkMarkView_->backgroundColorForSuccess = ui::Color::clear();
    checkMarkView_->backgroundColorForWarning = ui::Color::clear();
    checkMarkView_->lineWidth = 2.0;
    addSubview(checkMarkView_);
}

void LoadingButton::setTitle(std::optional<std::string> title, unsigned state) {
    const bool hides = title && title->empty();
    ui::Button::setTitle(std::move(title), state);
    if (!hides) originalButtonText = currentTitle();
}

void LoadingButton::saveTitleForHiding(std::optional<std::string> title) {
    // A second start while the title is already hidden would save the emptied title and lose
    // the real one for good.
    if (!titleHidden_) originalButtonText = std::move(title);
    titleHidden_ = true;
}

LoaderEvent LoadingButton::loaderEvent(LoaderEvent::State state) const {
    std::optional<AnalyticsEvent::Screen> screen;
    if (analyticsContext) screen = analyticsContext->screen;
    return LoaderEvent(KovaEventInfo::make(screen), {LoaderEvent::Kind::preLoader, state},
                       std::make_shared<LoaderEvent::LoaderFinishedEventParams>(false));
}

void LoadingButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    if (auto key = ThemeBindings::_cornerRadius(*this); key && !key->empty())
        ElementCustomization::setCornerRadius(*this, *key);
    const ui::Rect f = frame();
    const ui::Float width = 0.12 * f.size.width;
    const ui::Float height = 0.3 * f.size.height;
    checkMarkView_->setFrame({0.5 * f.size.width - 0.5 * width, 0.5 * f.size.height - 0.5 * height, width, height});
}

// --- Image view -------------------------------------------------------------------------------

void LoadingButton::hideImageView() { imageView().removeFromSuperview(); }

void LoadingButton::restoreImageView() {
    if (imageView().superview() == this) return;
    addSubview(std::static_pointer_cast<ui::ImageView>(imageView().shared_from_this()));
}

// --- Spinner ----------------------------------------------------------------------------------

void LoadingButton::showLoading(bool deleteTitle, bool hideImage) {
    if (deleteTitle) {
        const std::string& text = titleLabel().text();
        saveTitleForHiding(text.empty() ? std::nullopt : std::optional<std::string>(text));
        setTitle(std::string());
    }
    if (hideImage) hideImageView();
    if (!activityIndicator_) {
        activityIndicator_ = std::make_shared<ui::ActivityIndicatorView>();
        activityIndicator_->setHidesWhenStopped(true);
        activityIndicator_->setColor(activityIndicatorColor);
    }
    showSpinning();
}

void LoadingButton::showSpinning() {
    activityIndicator_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(activityIndicator_);
    addConstraintsForActivityIndicatorInButton();
    activityIndicator_->startAnimating();
    // Handed to the receivers as it is: a spinner's start is not timed.
    const auto event = loaderEvent(LoaderEvent::State::start);
    for (const auto& delegate : KovaEventManager::current()->delegates()) delegate->sendEvent(event);
}

void LoadingButton::addConstraintsForActivityIndicatorInButton() {
    // Once: every start would otherwise pile up another identical pair.
    if (!indicatorConstraints_.empty() && indicatorConstraints_.front()->isActive()) return;
    using ui::LayoutAttribute;
    indicatorConstraints_ = {
        ui::LayoutConstraint::make(this, LayoutAttribute::centerX, ui::LayoutRelation::equal, activityIndicator_.get(),
                                   LayoutAttribute::centerX),
        ui::LayoutConstraint::make(this, LayoutAttribute::centerY, ui::LayoutRelation::equal, activityIndicator_.get(),
                                   LayoutAttribute::centerY),
    };
    for (const auto& constraint : indicatorConstraints_) addConstraint(constraint);
}

void LoadingButton::hideLoading(bool deleteTitle, bool hideImage) {
    if (deleteTitle) {
        titleHidden_ = false;
        setTitle(originalButtonText);
    }
    if (activityIndicator_) activityIndicator_->stopAnimating();
    auto event = loaderEvent(LoaderEvent::State::finish);
    reportLoadingEvent(event);
    if (hideImage) {
        restoreImageView();
        layoutSubviews();
    }
}

// --- Dots -------------------------------------------------------------------------------------

void LoadingButton::setupActivityIndicatorDots() {
    if (activityIndicatorDots_) return;
    const ui::Size size = bounds().size;
    activityIndicatorDots_ = std::make_shared<DotsIndicatorView>(ui::Rect{0, 0, size.width, size.height});
    activityIndicatorDots_->setTintColor(titleLabel().textColor());
    activityIndicatorDots_->setAlpha(0);
    addSubview(activityIndicatorDots_);
}

void LoadingButton::startDots() { activityIndicatorDots_->startAnimating(); }

void LoadingButton::fadeSubviewsForDots(bool showDots, std::function<void(bool)> completion) {
    const auto views = subviews();
    const ui::Float dotsAlpha = this->dotsAlpha;
    ui::View::animate(
        0.3,
        [views, showDots, dotsAlpha] {
            for (const auto& view : views) {
                const bool isDots = dynamic_cast<DotsIndicatorView*>(view.get()) != nullptr;
                if (showDots)
                    view->setAlpha(isDots ? dotsAlpha : 0);
                else
                    view->setAlpha(isDots ? 0 : 1);
            }
        },
        std::move(completion));
}

void LoadingButton::dotsStartAnimation() {
    auto event = loaderEvent(LoaderEvent::State::start);
    reportLoadingEvent(event);
    setupActivityIndicatorDots();
    startDots();
    setUserInteractionEnabled(false);
    const std::string& text = titleLabel().text();
    saveTitleForHiding(text.empty() ? std::nullopt : std::optional<std::string>(text));
    ui::Button::setTitle(std::string());
    hideImageView();
    fadeSubviewsForDots(true, nullptr);
}

// The dots' tag: 1 while they show, 0 while the title shows between them, kStoppedDots once
// stopped (a stop may come before the dots have faded in).
constexpr long kStoppedDots = -1;

void LoadingButton::dotsStopAnimation() {
    if (timer_) timer_->invalidate();
    if (activityIndicatorDots_) activityIndicatorDots_->setTag(kStoppedDots);
    std::weak_ptr<ui::View> weak = weak_from_this();
    dispatch::MainQueue::shared().async([weak] {
        auto strong = std::static_pointer_cast<LoadingButton>(weak.lock());
        if (!strong) return;
        strong->fadeSubviewsForDots(false, [weak](bool) {
            auto self = std::static_pointer_cast<LoadingButton>(weak.lock());
            if (!self) return;
            if (self->activityIndicatorDots_) self->activityIndicatorDots_->stopAnimating();
            auto event = self->loaderEvent(LoaderEvent::State::finish);
            self->reportLoadingEvent(event);
            self->titleHidden_ = false;
            self->ui::Button::setTitle(self->originalButtonText);
            self->restoreImageView();
            self->layoutSubviews();
            self->setUserInteractionEnabled(true);
        });
    });
}

void LoadingButton::showDotsAnimationForCustomButtonType(double every, std::optional<std::string> text) {
    if (timer_) timer_->invalidate();
    setupActivityIndicatorDots();
    activityIndicatorDots_->setTag(0);
    std::weak_ptr<ui::View> weak = weak_from_this();
    fadeSubviewsForDots(true, [weak, every, text = std::move(text)](bool) {
        auto self = std::static_pointer_cast<LoadingButton>(weak.lock());
        // Stopped while fading in: no dots, no loading text and no timer after all.
        if (!self || self->activityIndicatorDots_->tag() == kStoppedDots) return;
        self->startDots();
        if (text) self->setTitle(*text);
        self->activityIndicatorDots_->setTag(1);
        self->timer_ = dispatch::Timer::scheduled(every, true, [weak](dispatch::Timer&) {
            if (auto button = std::static_pointer_cast<LoadingButton>(weak.lock()))
                button->toggleVisibilityForDotsAnimation();
        });
    });
}

void LoadingButton::toggleVisibilityForDotsAnimation() {
    auto dots = activityIndicatorDots_;
    if (!dots) return;
    auto title = std::static_pointer_cast<ui::Label>(titleLabel().shared_from_this());
    const ui::Float dotsAlpha = this->dotsAlpha;
    if (dots->tag() == 1) {
        ui::View::animate(
            0.3,
            [dots] {
                dots->setAlpha(0);
                dots->setTag(0);
            },
            [title](bool) { ui::View::animate(0.3, [title] { title->setAlpha(1); }); });
    } else {
        ui::View::animate(0.3, [title] { title->setAlpha(0); },
                          [dots, dotsAlpha](bool) {
                              ui::View::animate(0.3, [dots, dotsAlpha] {
                                  dots->setAlpha(dotsAlpha);
                                  dots->setTag(1);
                              });
                          });
    }
}

// --- Check mark -------------------------------------------------------------------------------

void LoadingButton::showCheckMark(CheckMarkState state, bool animated, bool removeTitle,
                                  std::function<void()> completion) {
    std::optional<std::string> shown;
    if (state == CheckMarkState::empty) {
        shown = originalButtonText;
        titleHidden_ = false;
    } else {
        saveTitleForHiding(currentTitle());
        shown = std::string();
    }
    if (removeTitle)
        setTitle(shown);
    else
        ui::Button::setTitle(shown);
    checkMarkView_->set(state, animated, std::move(completion));
}

void LoadingButton::hideCheckMark(bool animated, std::function<void()> completion) {
    if (checkMarkView_->state() != CheckMarkState::empty) {
        checkMarkView_->setState(CheckMarkState::empty);
        if (animated) {
            checkMarkView_->animateDeselection(checkMarkView_->animationDuration, std::move(completion));
        } else {
            checkMarkView_->layer().removeAllAnimations();
            checkMarkView_->setTransform(ui::AffineTransform::identity());
            if (completion) completion();
        }
        checkMarkView_->layoutIfNeeded();
    }
    titleHidden_ = false;
    setTitle(originalButtonText);
}

}  // namespace kartova
