#include "kartova/elements/widgets/ProgressButton.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/layers/Layer.hpp"

#include <algorithm>

namespace kartova {

ProgressButton::ProgressButton(const ui::Rect& frame) : ui::Button(frame) {
    setClipsToBounds(true);
    initProgressView();
    titleLabel().setTextAlignment(ui::TextAlignment::center);
}

void ProgressButton::onMain(std::function<void(ProgressButton&)> work) {
    if (dispatch::isMainThread()) {
        work(*this);
        return;
    }
    auto weak = std::weak_ptr<ui::View>(weak_from_this());
    dispatch::MainQueue::shared().async([weak, work = std::move(work)] {
        if (auto self = std::static_pointer_cast<ProgressButton>(weak.lock())) work(*self);
    });
}

void ProgressButton::installProgressView(const ui::Rect& frame) {
    if (progressView_) progressView_->removeFromSuperview();
    progressView_ = std::make_shared<ui::View>(frame);
    progressView_->setBackgroundColor(ui::Color::rgb255(255, 255, 0));
    progressView_->setAlpha(0);
    addSubview(progressView_);
    bringSubviewToFront(&titleLabel());
    bringSubviewToFront(&imageView());
}

void ProgressButton::initProgressView() { installProgressView({0, 0, 0, frame().height()}); }

void ProgressButton::changeProgress(float progress, bool animated) {
    onMain([progress, animated](ProgressButton& self) {
        const float p = std::min(progress, 1.0f);
        auto& fill = *self.progressView_;
        if (fill.alpha() == 0 && self.isBounceTextAnimationEnabled) self.stopBounceTextAnimation();
        fill.setAlpha(1);
        fill.setHidden(false);
        self.progress_ = p;
        fill.setBackgroundColor(
            ResourceManager::shared().UIColorBy(keys::theme::HomePage::goShoppingViewDisabledBackgroundColor));
        const double width = self.bounds().width() * p;
        const double x = Utilities::isRTL() ? self.frame().width() - width : 0;
        ui::View::animate(animated ? 0.3 : 0, [&fill, x, width] {
            const ui::Rect f = fill.frame();
            fill.setFrame({x, f.minY(), width, f.height()});
        });
    });
}

void ProgressButton::changeProgressColor(ui::Color color) {
    onMain([color](ProgressButton& self) { self.progressView_->setBackgroundColor(color); });
}

void ProgressButton::finishDownloading() {
    onMain([](ProgressButton& self) {
        auto fill = self.progressView_;
        auto weak = std::weak_ptr<ui::View>(self.weak_from_this());
        ui::View::animate(0.3, [fill] { fill->setAlpha(0); },
                          [weak, fill](bool) {
                              fill->setHidden(true);
                              auto button = std::static_pointer_cast<ProgressButton>(weak.lock());
                              if (button && button->isBounceTextAnimationEnabled) button->startBounceTextAnimation();
                          });
    });
}

void ProgressButton::changeTitle(const std::string& title, std::optional<ui::Color> color, bool animated,
                                 std::function<void()> completion) {
    onMain([title, color, animated, completion = std::move(completion)](ProgressButton& self) mutable {
        const auto change = ++self.titleChanges_;
        if (!animated) {
            self.setTitle(title);
            if (color) self.setBackgroundColor(*color);
            if (completion) completion();
            return;
        }
        const std::string shown = self.titleLabel().text();
        if (shown == title) {
            self.showTitle(color, std::move(completion));
        } else if (shown.empty()) {
            // Nothing to fade out: the new title comes in at once.
            self.setTitle(title);
            self.showTitle(color, std::move(completion));
        } else {
            auto weak = std::weak_ptr<ui::View>(self.weak_from_this());
            self.hideTitle([weak, title, color, change, completion = std::move(completion)]() mutable {
                auto button = std::static_pointer_cast<ProgressButton>(weak.lock());
                if (!button) return;
                // A newer title asked for during the fade-out wins: this one never lands.
                if (button->titleChanges_ != change) {
                    if (completion) completion();
                    return;
                }
                button->setTitle(title);
                button->showTitle(color, std::move(completion));
            });
        }
    });
}

void ProgressButton::showTitle(std::optional<ui::Color> color, std::function<void()> completion) {
    ui::View::animate(
        0.3,
        [this, color] {
            titleLabel().setAlpha(1);
            if (color) setBackgroundColor(*color);
        },
        [completion = std::move(completion)](bool) {
            if (completion) completion();
        });
}

void ProgressButton::hideTitle(std::function<void()> completion) {
    ui::View::animate(0.6, [this] { titleLabel().setAlpha(0); },
                      [completion = std::move(completion)](bool) {
                          if (completion) completion();
                      });
}

void ProgressButton::startBounceTextAnimation() {
    // Grows to 1.05 over the first 0.2 of the cycle, back to 1 from 0.5 to 0.7, and again.
    ui::KeyframeAnimation bounce("transform.scale");
    bounce.keyTimes = {0, 0.2, 0.5, 0.7, 1};
    bounce.values = {1.0, 1.05, 1.05, 1.0, 1.0};
    bounce.calculationMode = ui::KeyframeAnimation::CalculationMode::cubic;
    bounce.duration = 1.4;
    bounce.repeatCount = ui::kRepeatForever;
    titleLabel().layer().addAnimation(bounce, kBounceAnimationKey);
}

void ProgressButton::stopBounceTextAnimation() {
    auto& label = titleLabel();
    const bool identity = label.transform().isIdentity();
    label.layer().removeAllAnimations();
    if (!identity) ui::View::animate(0.5, [&label] { label.setTransform(ui::AffineTransform::identity()); });
}

}  // namespace kartova
