#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/reusable/ScaledScrollLayout.hpp"
#include "kartova/elements/widgets/LPButton.hpp"
#include "kartova/elements/widgets/DoubleVerificationButton.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DotsIndicatorView;

/// The owner of a scaled carousel: supplies the cards and hears about selection, scrolling,
/// adding and deleting. Every member but the first two is optional.
class ScalledCollectionViewDelegate {
public:
    virtual ~ScalledCollectionViewDelegate() = default;
    virtual int numberOfItems() = 0;
    virtual std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) = 0;
    virtual void scaledScrollDidScrollToViewAtIndex(int /*index*/) {}
    virtual void scaledScrollDidSelectViewAtIndex(int /*index*/) {}
    virtual void scaledScrollDidLongPressAtIndex(int /*index*/) {}
    virtual void scaledScrollDidAddViewAtIndex(int /*index*/) {}
    virtual void scaledScrollDidRemoveViewAtIndex(int /*index*/) {}
    virtual void scaledScrollProgressForButtons(ui::Float /*progress*/, bool /*animated*/, bool /*needHideLabel*/) {}
    /// The caption shown above the cards while the card is in the centre; none hides it.
    virtual std::optional<std::string> scaledScrollTopLabelText(int /*atIndex*/) { return std::nullopt; }
    virtual void didPressAddBtn(ui::Button& /*button*/) {}
    virtual void didLongPressAddBtn(ui::Button& /*button*/) {}
    virtual void didLongPressDeleteBtn(ui::View& /*view*/) {}
    virtual void didPressDeleteBtn(ui::View& /*view*/) {}
    virtual void didChangeLabelText(const std::string& /*text*/) {}
    virtual void didChange(int /*center*/) {}
    virtual bool shouldDisableAddButton() { return false; }
    virtual bool shouldDisableDeleteButton() { return false; }
    virtual void scrollViewWillBeginDragging(ReusebleScrollView& /*view*/) {}
    /// Every scroll step, after the carousel has taken its new target.
    virtual void scrollViewDidScroll(ReusebleScrollView& /*view*/) {}
};

/// The card carousel of the profile pages, orders, time slots and the basket's carts: a
/// reusable scroll view on a scaled layout (the centre card largest), optionally with a delete
/// button on the left and an add button on the right under the cards, a caption above and two
/// below, and a loading overlay.
///
/// With moving buttons the carousel shows an empty placeholder card after the owner's items;
/// scrolling onto it carries the add button to the middle (twice its size) and fades the
/// captions in. With static buttons they stay in their corners and there is no placeholder.
class ScalledView : public ui::View,
                    public ReusebleScrollViewDataSource,
                    public ReusebleScrollViewDelegate,
                    public DoubleVerificationButtonDelegate,
                    public LoaderEventReporter {
public:
    ScalledView(const ui::Rect& frame, bool withButtons, bool buttonsStatic,
                std::optional<ui::Rect> customScaleFrame = std::nullopt, bool supportsLongPress = false);
    ~ScalledView() override;

    const char* typeName() const override { return "ScalledView"; }

    std::shared_ptr<ReusebleScrollView> collectionView;
    /// The add button.
    std::shared_ptr<LPButton> rightButton;
    /// The delete button.
    std::shared_ptr<DoubleVerificationButton> leftButton;
    std::shared_ptr<ui::View> loadingView;
    std::shared_ptr<DotsIndicatorView> loadingIndicatorView;
    std::optional<AnalyticsContext> analyticsContext;
    std::shared_ptr<ScaledScrollLayout> scalledLayout = std::make_shared<ScaledScrollLayout>();
    /// Not owned: the owner outlives the carousel or clears it.
    ScalledCollectionViewDelegate* delegate = nullptr;
    bool isScroll = false;
    ui::Float buttonsSize = 60;
    ui::Float buttonsPaddingWidth = 0;
    ui::Float buttonsPaddingHeight = 0;

    const std::string& labelText() const { return labelText_; }
    /// Also the bottom caption's text.
    void setLabelText(std::string text);
    const std::shared_ptr<ui::Label>& topLabel() const { return topLabel_; }
    const std::shared_ptr<ui::Label>& bottomLabel() const { return bottomLabel_; }
    const std::shared_ptr<ui::Label>& bottomSubLabel() const { return bottomSubLabel_; }
    /// The last button progress applied (0: buttons in their corners, 1: add button in the middle).
    ui::Float buttonProgress() const { return previusButtonValue_; }

    /// Re-fits the scroll view, buttons, captions and overlay to the current frame.
    virtual void updateCollectionViewFrame();
    void startLoading();
    void stopLoading();

    // --- Interaction --------------------------------------------------------------------------
    void updateButtons(ui::Float withProgress);
    void scaledScrollProgressForButtons(ui::Float progress, bool animated, bool needHideLabel);
    void hideButtons(bool animated);
    void showButtons(bool animated);
    void updateLeftButtonState(bool enabled);
    void updateRightButtonState(bool enabled);
    void returnLeftButtonToNormalState();
    void setTopLabelText(int forIndex);
    void updateTopLabel(ui::Float withProgress);
    void insertNewItem(int atIndex, bool animated);
    /// Only `updateUI` has an effect.
    void reloadData(bool animated, bool withIgnore, bool updateUI);
    /// false: the centre card becomes the single enlarged card; true: back to the scaled row.
    void setScale(bool needScale, bool animated, bool ignoreScroll);
    void addBtnPress(ui::Button& button);
    void addBtnLongPress(ui::Button& button);

    // --- ReusebleScrollViewDataSource ---------------------------------------------------------
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void didAddView(int atIndex) override;
    void didRemoveView(int atIndex) override;

    // --- ReusebleScrollViewDelegate -----------------------------------------------------------
    void scrollViewDidScroll(ReusebleScrollView& view) override;
    void scrollViewWillBeginDragging(ReusebleScrollView& view) override;
    void scrollViewWillBeginDecelerating(ReusebleScrollView& view) override;
    void scrollViewDidEndDragging(ReusebleScrollView& view, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ReusebleScrollView& view) override;
    void scrollViewDidEndScrollingAnimation(ReusebleScrollView& view) override;
    void reusebleViewDidSelect(ReusebleScrollView& view, int atIndex) override;
    void reusebleViewDidLongPressAtIndex(ReusebleScrollView& view, int atIndex) override;
    void reusebleViewDidChangeCenter(ReusebleScrollView& view, int center) override;

    // --- DoubleVerificationButtonDelegate -----------------------------------------------------
    void tappedOnLongStateButton() override;
    void didLongPressedLongStateButton() override;

private:
    bool movingButtons() const { return buttonsEnabled_ && !buttonsStatic_; }
    void initButtons();
    void initLeftButton();
    void initRightButton();
    void initBottomLabel();
    void initAboveLabel();
    void initBottomSubLabel();
    void updateLoadingViewFrame();
    void updateRightButton(ui::Float withProgress);
    void reportNewTarget();
    void settleOn(int index);
    void fadeTopLabelOut();
    void mirrorBack(ui::View& view) const;
    LoaderEvent loaderEvent(LoaderEvent::State state) const;

    std::shared_ptr<ui::Label> bottomLabel_;
    std::shared_ptr<ui::Label> bottomSubLabel_;
    std::shared_ptr<ui::Label> topLabel_;
    bool inProgress_ = false;
    bool buttonsEnabled_ = false;
    bool buttonsStatic_ = false;
    int viewCount_ = 0;
    bool supportsLongPress_ = false;
    ui::Float previusButtonValue_ = 1.0;
    int previousIndex_ = 0;
    ui::Float buttonsYposition_ = 10.0;
    std::string labelText_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
