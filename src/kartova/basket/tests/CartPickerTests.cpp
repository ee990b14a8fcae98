#include "BasketPanelTest.hpp"

#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "recorders/ContactStore.hpp"
#include "ui/controls/Button.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using test::BasketPanelTest;

class CartPickerTest : public BasketPanelTest {
protected:
    BasketRightButtonsView& right() { return *panel().topPanel->rightViewWithButtons; }
    BasketLeftButtonsView& left() { return *panel().topPanel->leftViewWithButtons; }
    /// The panel made `width` points wide, centred, and laid out.
    void stretch(double width) {
        auto frame = panel().frame();
        frame.size.width = width;
        panel().setFrame(frame);
        panel().layoutIfNeeded();
        panel().updatePositions(0);
        settle(0.5);
    }
};

TEST_F(CartPickerTest, AnEmptyBasketDimsTheNewListButtons) {
    const Cart basket = cart(1);
    ActivationService::current()->setActive(basket);
    showPanel();
    panel().updateAddNewListOfProductsButtonStatus();
    settle(0.1);
    for (auto* button : {right().addNewListOfProductsButton.get(), left().addNewListOfProductsButtonLeftSide.get()}) {
        EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
        EXPECT_FALSE(button->isEnabled());
    }
    panel().addProduct(ids[0], false, false, 1);
    settle(0.1);
    for (auto* button : {right().addNewListOfProductsButton.get(), left().addNewListOfProductsButtonLeftSide.get()}) {
        EXPECT_DOUBLE_EQ(button->alpha(), 1);
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(CartPickerTest, MustHideKeepsItClosedAndClosesAnOpenPicker) {
    const Cart basket = cart(1);
    add(basket, 0, 1);
    ActivationService::current()->setActive(basket);
    showPanel();
    panel().showCartPicker(true, std::nullopt, true);
    settle(0.5);
    EXPECT_FALSE(engine().isCartPickerOpen);
    // Open, the right row's picker button opens it.
    stretch(BasketView::basketViewWidthMaxForStrech());
    touch().tap(*right().cartPickerButton);
    settle(0.5);
    EXPECT_TRUE(engine().isCartPickerOpen);
    panel().showCartPicker(true, std::nullopt, false);
    settle(0.5);
    EXPECT_FALSE(engine().isCartPickerOpen);
}

TEST_F(CartPickerTest, ANewListOpensThePickerAddsAnEmptyBasketAndReturnsToIt) {
    const Cart basket = cart(1);
    add(basket, 0, 1);
    ActivationService::current()->setActive(basket);
    showPanel();
    const auto before = engine().listOfCarts.size();
    panel().addNewListOfProducts(*right().addNewListOfProductsButton);
    EXPECT_TRUE(engine().isCartPickerOpen);
    settle(1);
    EXPECT_FALSE(engine().isCartPickerOpen);
    EXPECT_EQ(engine().listOfCarts.size(), before + 1);
    ASSERT_TRUE(page());
    EXPECT_NE(page()->basket()->uniqLocalId(), 1);
    EXPECT_TRUE(page()->products().empty());
}

TEST_F(CartPickerTest, TheButtonRowsAppearOverTheLastHalfOfTheStretch) {
    const Cart basket = cart(1);
    add(basket, 0, 1);
    ActivationService::current()->setActive(basket);
    showPanel();
    const double closed = BasketView::basketViewWidthMin();
    const double open = BasketView::basketViewWidthMaxForStrech();
    struct Case {
        double progress;
        double alpha;
    };
    for (const auto& c : {Case{0, 0}, Case{0.5, 0}, Case{0.6, 0.5}, Case{0.7, 1}, Case{1.2, 1}}) {
        stretch(closed + c.progress * (open - closed));
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(panel().stretchProgress(), c.progress, 1e-9);
        EXPECT_NEAR(right().alpha(), c.alpha, 1e-9);
        EXPECT_NEAR(left().alpha(), c.alpha, 1e-9);
    }
}

TEST_F(CartPickerTest, TheShareButtonAsksForContactsAccordingToThePermission) {
    const Cart basket = cart(1, "owner", 601);
    ActivationService::current()->setActive(cart(2));
    showPanel();
    using Status = recorders::AuthorizationStatus;
    struct Case {
        Status status;
        int alerts, views;
    };
    for (const auto& c : {Case{Status::notDetermined, 1, 0}, Case{Status::denied, 1, 0}, Case{Status::authorized, 0, 1},
                          Case{Status::restricted, 0, 0}}) {
        delegate.accessAlerts = delegate.shareViews = 0;
        recorders::ContactStore::setAuthorizationStatus(c.status);
        panel().checkPermissionAndShowUsers();
        EXPECT_EQ(delegate.accessAlerts, c.alerts);
        EXPECT_EQ(delegate.shareViews, c.views);
    }
    (void)basket;
}

TEST_F(CartPickerTest, ShareStateFollowsTheSharingModuleAndTheShopper) {
    const Cart basket = cart(1, "owner", 601);
    ActivationService::current()->setActive(basket);
    showPanel();
    Manager::defaultsSave(Json(false), Platform::Modules::K_Basket_Sharing_Support, DataStorageIdentificators::platform);
    auto state = panel().checkShareButtonEnabledHidden();
    EXPECT_TRUE(state.hidden);
    EXPECT_FALSE(state.shared);
    Manager::defaultsSave(Json(true), Platform::Modules::K_Basket_Sharing_Support, DataStorageIdentificators::platform);
    state = panel().checkShareButtonEnabledHidden();
    EXPECT_FALSE(state.hidden);
    EXPECT_TRUE(state.enabled);  // a signed-in shopper's basket without an owner listed
    signIn(true);
    EXPECT_FALSE(panel().checkShareButtonEnabledHidden().enabled);
}

}  // namespace
}  // namespace kartova
