// Taps, long presses and the normal, mega and pressed card states.
#include "kartova/elements/reusable/ReusebleScrollView.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/FirstResponder.hpp"

namespace kartova {

void ReusebleScrollView::tapHandler(ui::GestureRecognizer& gestureRecognizer) {
    if (auto centre = cell(centerIndex); centre && ViewAnimations::isSubviewsFirstResponder(*centre)) {
        // Such a tap only closes the keyboard.
        ui::endEditing(*centre, true);
        return;
    }
    setUserInteractionEnabled(false);
    Manager::generateFeedback(FeedbackType::medium);
    const auto tapped = cell(gestureRecognizer.locationIn(this));
    const int index = tapped ? tapped->index : 0;
    if (index != centerIndex) {
        centerIndex = index;
        if (scrollDelegate) {
            scrollDelegate->reusebleViewDidChangeCenter(*this, index);
            scrollDelegate->reusebleViewDidSelect(*this, index);
            scrollDelegate->reusebleViewDidTap(*this, gestureRecognizer);
        }
        setUserInteractionEnabled(true);
        return;
    }
    if (!isAnimateAction) {
        if (scrollDelegate) {
            scrollDelegate->reusebleViewDidSelect(*this, index);
            scrollDelegate->reusebleViewDidTap(*this, gestureRecognizer);
        }
        setUserInteractionEnabled(true);
        return;
    }
    auto alive = alive_;
    makeSmall(0.1, index, [this, alive, index] {
        if (!*alive) return;
        if (!layout->megaIndex) {
            // The pressed state was cleared under the finger (a reload): there is nothing to
            // release, but the carousel must not stay frozen.
            endPress(index);
            return;
        }
        makeNormal(0.05, [this, alive, index] {
            if (*alive) endPress(index);
        });
    });
}

void ReusebleScrollView::endPress(int index) {
    restoreMegaScale();
    setUserInteractionEnabled(true);
    if (scrollDelegate && index < itemsCount) {
        scrollDelegate->reusebleViewDidSelect(*this, index);
        scrollDelegate->reusebleViewDidTap(*this, *tapGesture);
    }
}

void ReusebleScrollView::longPressHandler(ui::GestureRecognizer& gestureRecognizer) {
    if (scrollDelegate) scrollDelegate->reusebleViewDidLongPress(*this, gestureRecognizer);
    const auto pressed = cell(gestureRecognizer.locationIn(this));
    const int index = pressed ? pressed->index : 0;
    if (isRegistered(std::string(Constants::kEmptyCell)) && index == itemsCount - 1) {
        // The empty last card never shrinks.
        makeNormal(0.2);
        return;
    }
    if (!longPressScalling) return;
    using State = ui::GestureRecognizer::State;
    switch (longPressGesture->state()) {
    case State::began: {
        auto alive = alive_;
        makeSmall(0.2, index, [this, alive, index] {
            if (!*alive) return;
            Utilities::delay(0.1, [this, alive, index] {
                if (*alive && scrollDelegate) scrollDelegate->reusebleViewDidLongPressAtIndex(*this, index);
            });
        });
        break;
    }
    case State::ended:
    case State::cancelled:
    case State::failed:
    case State::possible:
        makeNormal(0.2);
        break;
    case State::changed:
        break;
    }
}

void ReusebleScrollView::restoreMegaScale() {
    if (!megaScaleBeforePress_) return;
    layout->configurator.megaScale = *megaScaleBeforePress_;
    megaScaleBeforePress_.reset();
}

void ReusebleScrollView::makeMega(double withDuration, int index) {
    layout->megaIndex = index;
    attributesForBounds(false);
    ui::View::animate(withDuration, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                      [this] { configureViews(true); });
}

void ReusebleScrollView::makeSmall(double withDuration, int index, std::function<void()> completion) {
    layout->megaIndex = index;
    if (!megaScaleBeforePress_) megaScaleBeforePress_ = layout->configurator.megaScale;
    layout->configurator.megaScale = kPressedScale;
    attributesForBounds(false);
    auto alive = alive_;
    ui::View::animate(withDuration, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
                      [this] { configureViews(true); },
                      [alive, completion = std::move(completion)](bool /*finished*/) {
                          if (*alive && completion) completion();
                      });
}

void ReusebleScrollView::makeNormal(double withDuration, std::function<void()> completion) {
    // A press is over whenever the normal state is asked for: the mega card keeps its own scale.
    restoreMegaScale();
    if (!layout->megaIndex) return;
    layout->megaIndex.reset();
    layout->itemsCount = 0;
    layout->listOfAttributes.clear();
    layout->prepare();
    attributesForBounds(false);
    auto alive = alive_;
    ui::View::animate(withDuration, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                      [this] {
                          scrollToIndex(centerIndex, true, false, false);
                          configureViews(true);
                      },
                      [alive, completion = std::move(completion)](bool /*finished*/) {
                          if (*alive && completion) completion();
                      });
}

}  // namespace kartova
