#pragma once

#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class ContinueView;
class LoadingButton;

/// Told of the continue bar's real state changes and of its accepted taps.
class ContinueViewDelegate {
public:
    virtual ~ContinueViewDelegate() = default;
    virtual void continueViewDidChangeState(ContinueView& view, bool isEnabled) = 0;
    /// Before the bar runs its tap action.
    virtual void continueViewDidPress(ContinueView& view) = 0;
};

/// The continue bar at the bottom of the sign-in and registration pages: one full-width button
/// over the disabled colour, with a fill in the enabled colour that spans the bar while it is
/// enabled and collapses against the leading edge (trailing in a right-to-left language) while it
/// is not. A disabled bar ignores taps. Main thread only.
class ContinueView : public ui::View {
public:
    ContinueView();
    const char* typeName() const override { return "ContinueView"; }

    /// Builds the button and the fill, once; later calls change nothing. Without an action taps
    /// do nothing at all.
    void initView(std::function<void()> tap);
    bool isEnabled() const { return isEnabled_; }
    /// A real change tells the delegate, then slides the fill open or shut in 0.3 s.
    void setEnabled(bool enabled);
    /// Binds the button's title for a state to a text key.
    void _setTitle(const std::optional<std::string>& keyPath, unsigned state);
    void showLoading();
    void hideLoading();

    /// The button; none before initView.
    const std::shared_ptr<LoadingButton>& continueButton() const { return continueButton_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    std::weak_ptr<ContinueViewDelegate> delegate;

    /// 9 % of the screen's height (6 % on notched phones), fixed at creation.
    double someHeight() const { return someHeight_; }
    ui::Size intrinsicContentSize() const override { return {bounds().size.width, someHeight_}; }
    void layoutSubviews() override;
    /// Docked over the home indicator or riding the keyboard, the button is sized anew.
    void safeAreaInsetsDidChange() override { setNeedsLayout(); }

private:
    void didPressContinueButton();
    void layoutFill();

    std::shared_ptr<LoadingButton> continueButton_;
    std::shared_ptr<ui::View> backgroundView_;
    std::function<void()> tapButton_;
    bool isRTL_;
    double someHeight_;
    bool isEnabled_ = false;
};

}  // namespace kartova
