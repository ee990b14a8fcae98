#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova {

class CircleContactsView;

/// The basket panel's side of the top bar's two button rows.
class BasketButtonsViewDelegate {
public:
    struct ShareButtonState {
        bool enabled = false;  // the current user may share the focused basket
        bool hidden = false;   // the sharing module is off
        bool shared = false;   // the focused basket has more than one member
    };
    virtual ~BasketButtonsViewDelegate() = default;
    virtual void addNewListOfProducts(ui::Button& button) = 0;
    virtual void loadBasketToShelf() = 0;
    virtual void showCartPicker(bool mustHide, std::optional<bool> withPanGesture, bool animated) = 0;
    virtual void closeBasketView() = 0;
    virtual ShareButtonState checkShareButtonEnabledHidden() const = 0;
};

/// The left row of the basket's top bar: a second add-new-list button, the share button, the
/// contact circles that take its place while the basket is shared, and a close button. Taps go
/// to the delegate. Main thread only.
class BasketLeftButtonsView : public ui::View {
public:
    /// The row set up (the nib's wake-up) with `delegate`.
    static std::shared_ptr<BasketLeftButtonsView> initView(BasketButtonsViewDelegate* delegate);
    const char* typeName() const override { return "BasketLeftButtonsView"; }

    std::shared_ptr<ui::StackView> mainStackView;
    std::shared_ptr<ui::Button> addNewListOfProductsButtonLeftSide;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<CircleContactsView> contactsView;
    BasketButtonsViewDelegate* delegate = nullptr;
    double spacing = 0;

    void awakeFromNib() override;
    void showAddNewListOfProductsButton();
    /// Share button or contact circles, from the delegate's answer, on a later main-queue turn.
    void updateShareButton();
};

/// The right row: add-new-list, load-to-shelf, cart picker and close buttons.
class BasketRightButtonsView : public ui::View {
public:
    static std::shared_ptr<BasketRightButtonsView> initView(BasketButtonsViewDelegate* delegate);
    const char* typeName() const override { return "BasketRightButtonsView"; }

    std::shared_ptr<ui::StackView> mainStackView;
    std::shared_ptr<ui::Button> addNewListOfProductsButton;
    std::shared_ptr<ui::Button> loadToShelfButton;
    std::shared_ptr<ui::Button> cartPickerButton;
    std::shared_ptr<ui::Button> closeButton;
    BasketButtonsViewDelegate* delegate = nullptr;
    double spacing = 0;

    void awakeFromNib() override;
    void showAddNewListOfProductsButton();
};

}  // namespace kartova
