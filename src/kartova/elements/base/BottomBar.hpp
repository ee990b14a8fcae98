#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The shelf's bottom toolbar, built from the nib "BottomBar": a row of buttons, a container for
/// the shelf's search field and a filler under the buttons as high as the screen's bottom safe
/// area (the home indicator). The bar is passive: its owner attaches the actions, the theme and
/// the bar states; the bar fades single buttons out and in, each keeping its place.
class BottomBar : public ui::View {
public:
    static constexpr const char* kNibName = "BottomBar";
    static constexpr double kFadeSeconds = 0.25;
    static constexpr ui::Float kButtonsHeight = 50;
    /// A button's slot: its icon with a touch margin, narrower on a phone under 375 points wide so
    /// the search field beside five buttons still has room for its placeholder.
    static constexpr ui::Float kButtonWidth = 48;
    static constexpr ui::Float kCompactButtonWidth = 40;
    static ui::Float buttonWidth(ui::Float screenWidth) { return screenWidth < 375 ? kCompactButtonWidth : kButtonWidth; }

    BottomBar();
    explicit BottomBar(const ui::Rect& frame);
    const char* typeName() const override { return "BottomBar"; }

    /// The bar from its nib; none when the nib does not give a BottomBar first.
    static std::shared_ptr<BottomBar> initXib(ui::ScreenRegistry& registry);
    static std::shared_ptr<BottomBar> initXib();
    /// Registers the nib "BottomBar" (once per registry).
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<ui::StackView> buttonsStackView;
    std::shared_ptr<ui::View> searchBarView;
    std::shared_ptr<ui::Button> catButton;
    std::shared_ptr<ui::Button> basketButton;
    std::shared_ptr<ui::Button> flashButton;
    std::shared_ptr<ui::Button> filterButton;
    std::shared_ptr<ui::Button> sortButton;
    std::shared_ptr<ui::Button> starButton;
    std::shared_ptr<ui::Button> microPhoneButton;
    std::shared_ptr<ui::Button> homeButton;
    std::shared_ptr<ui::Button> magnifierGlassButton;
    std::shared_ptr<ui::Button> arrowDown;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::View> bottomViewForIphoneX;
    std::shared_ptr<ui::LayoutConstraint> bottomViewHeight;
    std::shared_ptr<ui::StackView> bottomBarStackView;
    /// The owner sets it while its search field is being edited.
    bool changeArrow = false;
    std::shared_ptr<ui::TapGestureRecognizer> homeTapGesture;
    std::shared_ptr<ui::LongPressGestureRecognizer> homeLongTapGesture;

    void awakeFromNib() override;
    void safeAreaInsetsDidChange() override;

    // Each fades its button out (true) or in (false) over 0.25 s, then lays the bar out.
    virtual void hideShowSortButton(bool isHide);
    virtual void hideShowCategoriesButton(bool isHide);
    virtual void hideShowStarButton(bool isHide);
    virtual void hideShowFilterButton(bool isHide);
    virtual void hideShowBasketButton(bool isHide);
    virtual void hideShowFlashButton(bool isHide);
    virtual void hideShowMicroPhoneButton(bool isHide);
    virtual void hideShowMignifierGlassButton(bool isHidden);
    virtual void hideShowHomeButton(bool isHidden);
    virtual void hideShowArrowDownButton(bool isHidden);

protected:
    /// The nib's layout on a new bar: its rows, buttons, filler and outlets (named after
    /// `owner`), as wide as the screen. A retailer's bar nib reuses it for its own class.
    static void layOutFromNib(BottomBar& bar, const char* owner);

private:
    void fade(const std::shared_ptr<ui::Button>& button, bool hide);
    void updateFillerHeight();
};

}  // namespace kartova
