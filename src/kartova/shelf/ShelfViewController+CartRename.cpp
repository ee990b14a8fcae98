#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"

#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <memory>
#include <utility>

// While the open drawer's name field has the keyboard, the shelf clears everything but the
// drawer, which stands on the keyboard; the buy button moves away. The new name itself goes to
// the server from the drawer's delegate when the field ends editing.

namespace kartova {

namespace {

void cartRenameInteraction(ShelfViewController& shelf, bool enabled) {
    if (const auto strip = shelf.shelfView.lock()) strip->setUserInteractionEnabled(enabled);
    if (const auto gestures = shelf.shelfFakeGesturesView.lock()) gestures->setUserInteractionEnabled(enabled);
    if (const auto logo = shelf.logoPlatformButton()) logo->setUserInteractionEnabled(enabled);
    if (shelf.userDataView) shelf.userDataView->setUserInteractionEnabled(enabled);
}

std::shared_ptr<ui::Button> cartRenamePickerButton(const ShelfViewController& shelf) {
    const auto drawer = shelf.cartView.lock();
    const auto panel = drawer ? drawer->topPanel : nullptr;
    return panel && panel->rightViewWithButtons ? panel->rightViewWithButtons->cartPickerButton : nullptr;
}

std::shared_ptr<ScalledView> cartRenameCards(const ShelfViewController& shelf) {
    const auto drawer = shelf.cartView.lock();
    return drawer && drawer->basketEngineView ? drawer->basketEngineView->scalledCollection : nullptr;
}

// The centred product's name and brand go with the strip they describe: the drawer rises over
// the place where they stand, and a name with no product under it reads as a stray line.
void cartRenameProductLabels(ShelfViewController& shelf, bool renaming) {
    const double alpha = renaming ? 0 : 1;
    const double time = renaming ? Constants::animationDuration : 0;
    for (const auto& label : {std::shared_ptr<ui::Label>(shelf.productNameLabel.lock()), shelf.productBrandLabel.lock()}) {
        if (!label) continue;
        ui::View::animate(time, 0, ui::animationNoOptions, [label, alpha] { label->setAlpha(alpha); });
    }
}

void cartRenameRunBubblesAction(ShelfViewController& shelf) {
    if (auto action = std::exchange(shelf.bubblesAction, nullptr)) action();
}

// The strip gives the drawer its room while a name is typed; the picker waits dimmed.
void cartRenameLayout(ShelfViewController& shelf, bool renaming) {
    if (const auto strip = shelf.shelfView.lock()) strip->setHidden(renaming);
    if (const auto picker = cartRenamePickerButton(shelf)) {
        picker->setAlpha(renaming ? 0.5 : 1);
        picker->setEnabled(!renaming);
    }
    shelf.view().layoutIfNeeded();
    const auto drawer = shelf.cartView.lock();
    if (drawer && drawer->basketEngineView) drawer->basketEngineView->showHideBuyButtonView(false);
}

}  // namespace

void ShelfViewController::willChangeCartName() {
    cartRenameInteraction(*this, false);
    if (const auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true, nullptr);
    hidePlusMinusButtons(true, false);
    if (productPriceView) productPriceView->hideProductPriceLabel(Constants::animationDuration);
    hideProductTitleLabel(Constants::animationDuration);
    cartRenameProductLabels(*this, true);
    if (promotionSignView) hidePromotionSignView(false);
    const auto cards = cartRenameCards(*this);
    if (cards) cards->hideButtons(true);
    // The open drawer stands on the keyboard.
    if (cartViewToBottom) cartViewToBottom->setConstant(BasketView::BasketDetailViewHeight() + lastKeyboardHeight());
    if (cards) cards->returnLeftButtonToNormalState();

    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    ui::View::animate(
        lastKeyboardDuration(),
        [weak] {
            if (const auto self = weak.lock()) cartRenameLayout(*self, true);
        },
        [weak](bool) {
            const auto self = weak.lock();
            if (!self) return;
            self->setCurrentState(ShelfViewControllerState::renameBasketState);
            cartRenameRunBubblesAction(*self);
        });
}

void ShelfViewController::willEndChangeCartName() {
    // Only while the rename layout is in place.
    const auto strip = shelfView.lock();
    if (!strip || !strip->isHidden()) return;
    if (cartViewToBottom) cartViewToBottom->setConstant(BasketView::BasketDetailViewHeight());

    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    ui::View::animate(
        lastKeyboardDuration(),
        [weak] {
            if (const auto self = weak.lock()) cartRenameLayout(*self, false);
        },
        [weak](bool) {
            const auto self = weak.lock();
            if (!self) return;
            cartRenameInteraction(*self, true);
            self->showBubbles(std::nullopt, false);
            self->showPlusMinusButtons(true, false);
            self->checkMinusButtonState(false);
            self->showProductPriceLabelBy("", std::nullopt);
            if (self->titleLabel) self->titleLabel->setAlpha(1);
            cartRenameProductLabels(*self, false);
            const auto drawer = self->cartView.lock();
            if (drawer) drawer->updateShareButton();
            if (self->isCartPickerOpen()) {
                if (const auto cards = cartRenameCards(*self)) cards->showButtons(true);
            }
            self->setCurrentState(ShelfViewControllerState::cartViewState);
            cartRenameRunBubblesAction(*self);
        });
}

}  // namespace kartova
