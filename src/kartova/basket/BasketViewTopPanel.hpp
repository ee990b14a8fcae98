#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <memory>

namespace kartova {

class BasketButtonsViewDelegate;
class BasketLeftButtonsView;
class BasketRightButtonsView;

/// The basket panel's side of its top bar: the share button and the contact circles start sharing.
class BasketViewTopPanelDelegate {
public:
    virtual ~BasketViewTopPanelDelegate() = default;
    virtual void checkPermissionAndShowUsers() = 0;
};

/// The bar along the top of the basket panel: a themed background, the cart image with the
/// focused basket's product count beside it, and the two button rows. This plain variant keeps
/// one layout whatever the basket's opening. Main thread only.
class BasketViewTopPanel : public ui::View {
public:
    BasketViewTopPanel() = default;
    const char* typeName() const override { return "BasketViewTopPanel"; }

    std::shared_ptr<ui::ImageView> backgroundImage;
    std::shared_ptr<ui::Label> basketNumberLabel;
    std::shared_ptr<ui::ImageView> basketLabelImageView;
    std::shared_ptr<BasketRightButtonsView> rightViewWithButtons;
    std::shared_ptr<BasketLeftButtonsView> leftViewWithButtons;
    std::shared_ptr<ui::LayoutConstraint> basketImageToTop;
    std::shared_ptr<ui::LayoutConstraint> rightBottonsToTop;
    std::shared_ptr<ui::LayoutConstraint> leftBottonsToTop;
    /// Not owned.
    BasketViewTopPanelDelegate* delegate = nullptr;

    /// Builds every subview once; the first delegate gets the rows' taps.
    virtual void setup(BasketButtonsViewDelegate* basketDelegate, BasketViewTopPanelDelegate* topPanelDelegate);
    /// Nothing moves on the plain bar.
    virtual void updateProgress(double progress);
    virtual void initRightViewWithButtons(BasketButtonsViewDelegate* delegate);
    virtual void initLeftViewWithButtons(BasketButtonsViewDelegate* delegate);
    /// The left row's constraints: tied to the count label.
    virtual void initLeftViewWithButtonsConstraints();
    virtual void initShareButton();
    virtual void checkPermissionAndShowUsers();
    virtual void initImageView();
    virtual void initBasketImageView();
    virtual void initBasketNumberLabel();
    virtual void initBasketNumberLabelConstraints();
    /// The count in plain digits, also as the label's accessibility value.
    virtual void updateItemsLabel(std::int64_t withNumber);

private:
    void initRightViewWithButtonsConstraints();
    void initBackgroundImageConstraints();
    void initBasketLabelImageViewConstraints();
};

}  // namespace kartova
