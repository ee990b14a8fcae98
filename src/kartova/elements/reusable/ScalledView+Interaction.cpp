// How scrolling drives the buttons and captions, taps and long presses on cards and buttons,
// and the owner's reload, insert and enlarge operations.
#include "kartova/elements/reusable/ScalledView.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {
constexpr double kScalledViewCaptionFade = 0.2;
constexpr unsigned kScalledViewMoveOptions =
    ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveEaseOut;
}

// --- Buttons and captions --------------------------------------------------------------------------

void ScalledView::updateButtons(ui::Float withProgress) {
    if (!buttonsEnabled_) return;
    const ui::Float p = withProgress;
    previusButtonValue_ = p;
    updateRightButton(p);
    if (leftButton) {
        leftButton->setTransform(ui::AffineTransform::scale(1 - p, 1 - p));
        if (1 - p != 1) returnLeftButtonToNormalState();
    }
    if (bottomLabel_) bottomLabel_->setAlpha(p);
    if (bottomSubLabel_) bottomSubLabel_->setAlpha(p);
    updateTopLabel(p);
}

void ScalledView::updateRightButton(ui::Float p) {
    if (!rightButton) return;
    const ui::Float w = frame().size.width;
    const ui::Float h = frame().size.height;
    const ui::Float s = buttonsSize;
    const ui::Float xEnd = w - buttonsPaddingWidth - s;
    rightButton->setTransform(ui::AffineTransform::scale(1 + p, 1 + p));
    // The frame keeps its (scaled) size and moves from the corner to the middle.
    const ui::Float x = xEnd + ((w / 2 - s) - xEnd) * p;
    const ui::Float y = buttonsYposition_ + ((h / 2 - s) - buttonsYposition_) * p;
    const ui::Float side = s * (1 + p);
    rightButton->setCenter({x + side / 2, y + side / 2});
}

void ScalledView::fadeTopLabelOut() {
    auto label = topLabel_;
    ui::View::animate(kScalledViewCaptionFade, 0, ui::animationBeginFromCurrentState,
                      [label] { label->setAlpha(0.01); },
                      [label](bool /*finished*/) {
                          // A caption shown since the fade began stays.
                          if (label->alpha() > 0.01) return;
                          label->setText("");
                          label->setAlpha(0);
                      });
}

void ScalledView::updateTopLabel(ui::Float withProgress) {
    if (withProgress == 1.0 && topLabel_) fadeTopLabelOut();
}

void ScalledView::scaledScrollProgressForButtons(ui::Float progress, bool animated, bool /*needHideLabel*/) {
    if (!animated) {
        updateButtons(progress);
        return;
    }
    auto alive = alive_;
    ui::View::animate(0.25, 0, kScalledViewMoveOptions, [this, alive, progress] {
        if (*alive) updateButtons(progress);
    });
}

void ScalledView::hideButtons(bool animated) {
    const ui::Float h = frame().size.height;
    const auto change = [this, h] {
        for (ui::View* button : {static_cast<ui::View*>(leftButton.get()), static_cast<ui::View*>(rightButton.get())}) {
            if (!button) continue;
            button->setCenter({button->center().x, h + button->frame().size.height / 2});
            button->setAlpha(0);
        }
    };
    if (animated) {
        ui::View::animate(0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, change);
    } else {
        change();
    }
}

void ScalledView::showButtons(bool animated) {
    const auto change = [this] {
        for (ui::View* button : {static_cast<ui::View*>(leftButton.get()), static_cast<ui::View*>(rightButton.get())}) {
            if (!button) continue;
            button->setCenter({button->center().x, buttonsYposition_ + button->frame().size.height / 2});
            button->setAlpha(1);
        }
    };
    if (animated) {
        ui::View::animate(0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, change);
    } else {
        change();
    }
    // Each button from its own answer, whichever way the interface reads.
    updateLeftButtonState(!(delegate && delegate->shouldDisableDeleteButton()));
    updateRightButtonState(!(delegate && delegate->shouldDisableAddButton()));
}

void ScalledView::updateLeftButtonState(bool enabled) {
    if (!leftButton) return;
    leftButton->setAlpha(enabled ? 1.0 : 0.5);
    leftButton->setEnabled(enabled);
    leftButton->setAccessibilityElement(true);
    leftButton->setAccessibilityValue(std::string(leftButton->isEnabled() ? Constants::accessibility::enabled
                                                                          : Constants::accessibility::disabled));
}

void ScalledView::updateRightButtonState(bool enabled) {
    if (!rightButton) return;
    // The add button stays tappable: the owner explains why it cannot add.
    rightButton->setAlpha(enabled ? 1.0 : 0.5);
    rightButton->setAccessibilityElement(true);
    rightButton->setAccessibilityValue(
        std::string(enabled ? Constants::accessibility::enabled : Constants::accessibility::disabled));
}

void ScalledView::returnLeftButtonToNormalState() {
    if (leftButton) leftButton->returnToShortState();
}

void ScalledView::setTopLabelText(int forIndex) {
    if (!topLabel_) return;
    const auto text = delegate ? delegate->scaledScrollTopLabelText(forIndex) : std::nullopt;
    if (!text) {
        fadeTopLabelOut();
        return;
    }
    topLabel_->setText(*text);
    auto label = topLabel_;
    ui::View::animate(kScalledViewCaptionFade, 0, ui::animationBeginFromCurrentState,
                      [label] { label->setAlpha(1); });
}

// --- Scroll events -----------------------------------------------------------------------------

void ScalledView::reportNewTarget() {
    if (scalledLayout->targetIndex == scalledLayout->previusIndex) return;
    scalledLayout->previusIndex = scalledLayout->targetIndex;
    if (delegate) delegate->scaledScrollDidScrollToViewAtIndex(scalledLayout->targetIndex);
}

void ScalledView::scrollViewDidScroll(ReusebleScrollView& view) {
    isScroll = true;
    if (movingButtons()) {
        const int previousCount = viewCount_;
        const ui::Float lastCard = scalledLayout->offsetForScalledIndex(previousCount - 2).x;
        const ui::Float placeholder = scalledLayout->offsetForScalledIndex(previousCount - 1).x;
        const ui::Float space = scalledLayout->configurator.cellHorizontalSpace;
        viewCount_ = (delegate ? delegate->numberOfItems() : 0) + 1;
        const ui::Float x = view.contentOffset().x;
        if (viewCount_ < 2) {
            updateButtons(1);
        } else if (x < lastCard) {
            scaledScrollProgressForButtons(0, true, false);
        } else {
            const ui::Float start = scalledLayout->offsetForScalledIndex(viewCount_ - 2).x + space;
            const ui::Float end = placeholder - space / 2;
            updateButtons(std::clamp((x - start) / (end - start), 0.0, 1.0));
        }
    }
    if (view.centerIndex != previousIndex_) {
        setTopLabelText(view.centerIndex);
        previousIndex_ = view.centerIndex;
    }
    reportNewTarget();
    if (delegate) delegate->scrollViewDidScroll(view);
}

void ScalledView::scrollViewWillBeginDragging(ReusebleScrollView& view) {
    isScroll = true;
    returnLeftButtonToNormalState();
    if (delegate) delegate->scrollViewWillBeginDragging(view);
}

void ScalledView::scrollViewWillBeginDecelerating(ReusebleScrollView& view) {
    scrollViewWillBeginDragging(view);
    if (view.centerIndex != previousIndex_) {
        setTopLabelText(view.centerIndex);
        previousIndex_ = view.centerIndex;
    }
}

void ScalledView::scrollViewDidEndDragging(ReusebleScrollView& view, bool willDecelerate) {
    isScroll = willDecelerate;
    if (!willDecelerate) setTopLabelText(view.centerIndex);
}

void ScalledView::scrollViewDidEndDecelerating(ReusebleScrollView& view) {
    view.setUserInteractionEnabled(true);
    inProgress_ = false;
    isScroll = false;
    setTopLabelText(view.centerIndex);
}

void ScalledView::scrollViewDidEndScrollingAnimation(ReusebleScrollView& view) {
    isScroll = false;
    view.setUserInteractionEnabled(true);
    inProgress_ = false;
    reportNewTarget();
}

void ScalledView::reusebleViewDidChangeCenter(ReusebleScrollView& /*view*/, int center) {
    if (delegate) delegate->didChange(center);
}

// --- Touches -------------------------------------------------------------------------------------

void ScalledView::settleOn(int index) {
    const ui::Point target = scalledLayout->offsetForScalledIndex(index);
    scalledLayout->targetIndex = index;
    if (target == collectionView->contentOffset()) return;  // no scroll, so no end to wait for
    collectionView->setContentOffset(target, true);
    collectionView->setUserInteractionEnabled(false);
    inProgress_ = true;
}

void ScalledView::reusebleViewDidSelect(ReusebleScrollView& /*view*/, int atIndex) {
    if (inProgress_) return;
    returnLeftButtonToNormalState();
    if (atIndex == scalledLayout->targetIndex) {
        if (delegate) delegate->scaledScrollDidSelectViewAtIndex(atIndex);
        return;
    }
    if (delegate) delegate->scaledScrollDidScrollToViewAtIndex(atIndex);
    settleOn(atIndex);
}

void ScalledView::reusebleViewDidLongPressAtIndex(ReusebleScrollView& view, int atIndex) {
    if (delegate) delegate->scaledScrollDidLongPressAtIndex(atIndex);
    setTopLabelText(view.centerIndex);
    Manager::generateFeedback(FeedbackType::heavy);
}

void ScalledView::tappedOnLongStateButton() {
    const int target = scalledLayout->targetIndex;
    if (isScroll) {
        if (delegate) delegate->scaledScrollDidScrollToViewAtIndex(target);
        settleOn(target);
    }
    auto alive = alive_;
    Utilities::delay(0.5, [this, alive, target] {
        if (!*alive) return;
        if (delegate && leftButton) delegate->didPressDeleteBtn(*leftButton);
        collectionView->setUserInteractionEnabled(true);
        inProgress_ = false;
        setTopLabelText(target);
    });
}

void ScalledView::didLongPressedLongStateButton() {
    if (delegate && leftButton) delegate->didLongPressDeleteBtn(*leftButton);
}

void ScalledView::addBtnPress(ui::Button& button) {
    returnLeftButtonToNormalState();
    if (delegate) delegate->didPressAddBtn(button);
}

void ScalledView::addBtnLongPress(ui::Button& button) {
    returnLeftButtonToNormalState();
    if (delegate) delegate->didLongPressAddBtn(button);
}

// --- Owner operations ------------------------------------------------------------------------------

void ScalledView::reloadData(bool /*animated*/, bool /*withIgnore*/, bool updateUI) {
    ThreadExtensions::syncOnMain([this, updateUI] {
        collectionView->reloadData(updateUI);
        if (updateUI) updateButtons(0);
    });
}

void ScalledView::insertNewItem(int atIndex, bool animated) {
    ThreadExtensions::syncOnMain([this, atIndex, animated] {
        if (collectionView) collectionView->insertCell(atIndex, animated);
    });
}

void ScalledView::setScale(bool needScale, bool animated, bool /*ignoreScroll*/) {
    ThreadExtensions::syncOnMain([this, needScale, animated] {
        const double duration = animated ? 0.2 : 0;
        if (!needScale) {
            collectionView->setScrollEnabled(false);
            collectionView->makeMega(duration, collectionView->centerIndex);
        } else {
            collectionView->setScrollEnabled(true);
            collectionView->makeNormal(duration);
        }
        returnLeftButtonToNormalState();
    });
}

}  // namespace kartova
