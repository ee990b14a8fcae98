#pragma once

#include "kartova/basket/BasketViewTopPanel.hpp"
#include "foundation/NotificationCenter.hpp"

#include <optional>

namespace kartova {

/// A view that keeps its layer mask the size of its bounds.
class UIViewMasked : public ui::View {
public:
    const char* typeName() const override { return "UIViewMasked"; }
    void layoutSubviews() override;
};

/// Moves a view's anchor point without moving the view.
void setAnchorPoint(ui::View& view, const ui::Point& point);

/// The top bar whose layout follows the basket's opening (0 closed, 1 fully open): the cart
/// image slides out below, the count moves to the middle and grows beside the items word, which
/// fades in, and the button rows rise into the bar. Main thread only.
class BasketViewTopPanelWithAnimation : public BasketViewTopPanel {
public:
    BasketViewTopPanelWithAnimation() = default;
    const char* typeName() const override { return "BasketViewTopPanelWithAnimation"; }

    std::shared_ptr<ui::Label> itemsLabel;
    std::shared_ptr<ui::View> basketNumberLabelHolder;
    std::shared_ptr<UIViewMasked> itemsLabelHolder;
    std::shared_ptr<ui::LayoutConstraint> itemsLabelToCartImage;
    std::shared_ptr<ui::LayoutConstraint> numberLabelToCenter;
    double numberOriginalFontSize = 14;
    double numberFinalFontSize = 20;
    double lastProgress = 0;
    std::shared_ptr<ui::LayoutConstraint> numberLabelTopConstraint;

    void setup(BasketButtonsViewDelegate* basketDelegate, BasketViewTopPanelDelegate* topPanelDelegate) override;
    /// p is not clamped.
    void updateProgress(double progress) override;
    void initRightViewWithButtons(BasketButtonsViewDelegate* delegate) override;
    void initLeftViewWithButtons(BasketButtonsViewDelegate* delegate) override;
    void initBasketNumberLabel() override;
    void updateItemsLabel(std::int64_t withNumber) override;

    virtual void bringHoldersViewToFront();
    virtual void initItemsLabel();
    virtual void initItemsLabelHolder();
    virtual void initBasketNumberLabelHolder();
    virtual void animateNumberLabel(bool toOriginal);
    /// Count, gap and items word: nW + iW + the gap (0 without either label).
    virtual double calculateFullWidth() const;
    /// The blank between the count and its word when the panel is open.
    double countWordGap() const;
    void updateLanguage();

    /// The items label's offset from the cart image's centre for factor f.
    double itemsOffset(double f) const;
    /// The count holder's offset from the panel's centre for factor f (left to right only).
    double numberOffset(double f) const;

private:
    foundation::NotificationObserver languageObserver_;
};

}  // namespace kartova
