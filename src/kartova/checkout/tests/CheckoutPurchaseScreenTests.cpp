// The purchase screen's dimming while something loads and its info popup, on the shopper's
// window with the manual clock.
#include "CheckoutTest.hpp"

#include "kartova/checkout/views/DefaultFinishView.hpp"
#include "kartova/checkout/views/DefaultInfoView.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/testkit/TouchDriver.hpp"

namespace kartova {
namespace {

class PurchaseScreenTest : public test::CheckoutTest {
protected:
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchase() {
        return std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    }
    std::shared_ptr<PurchaseMainViewController> openPurchase() {
        item("a", 2.0);
        line("a", 1);
        auto screen = show(std::make_shared<PurchaseMainViewController>(), Container::navigation);
        model = purchase()->checkoutModel();
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
        settle();
        return screen;
    }
    static long dimmingViewsIn(const ui::View& view, const std::shared_ptr<ui::View>& dimming) {
        long count = 0;
        for (const auto& child : view.subviews()) count += child == dimming ? 1 : 0;
        return count;
    }
};

TEST_F(PurchaseScreenTest, DimmingFadesInOnceAndGivesTouchesBackOnlyWhenItHasGone) {
    auto screen = openPurchase();
    auto flow = purchase();
    ASSERT_EQ(flow->controllVC.lock(), screen);
    flow->showLoadingView();
    flow->showLoadingView();
    const auto dimming = flow->loadingView;
    ASSERT_NE(dimming, nullptr);
    EXPECT_EQ(dimmingViewsIn(screen->view(), dimming), 1);
    EXPECT_EQ(dimming->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(dimming->backgroundColor(), ui::Color::black());
    EXPECT_FALSE(screen->view().isUserInteractionEnabled());
    EXPECT_FALSE(navigation()->view().isUserInteractionEnabled());
    advance(0.05);
    EXPECT_GT(dimming->layer().presentation()->opacity(), 0.0);
    EXPECT_LT(dimming->layer().presentation()->opacity(), 0.4);
    advance(0.06);
    EXPECT_NEAR(dimming->layer().presentation()->opacity(), 0.4, 1e-6);

    flow->hideLoadingView();
    advance(0.2);
    EXPECT_EQ(dimming->superview(), &screen->view()) << "still fading out";
    EXPECT_FALSE(screen->view().isUserInteractionEnabled());
    advance(0.1);
    EXPECT_EQ(dimming->superview(), nullptr);
    EXPECT_TRUE(screen->view().isUserInteractionEnabled());
    EXPECT_TRUE(navigation()->view().isUserInteractionEnabled());
}

TEST_F(PurchaseScreenTest, TheInfoPopupIsBuiltOnceCannotBeDraggedAndItsButtonClosesIt) {
    auto screen = openPurchase();
    auto flow = purchase();
    flow->showHideInfoViewContainer(true);
    const auto container = flow->containerInfoView;
    ASSERT_NE(container, nullptr);
    ASSERT_NE(flow->infoView, nullptr);
    EXPECT_EQ(container->viewInPopup, flow->infoView);
    EXPECT_EQ(container->superview(), &navigation()->view());
    EXPECT_FALSE(container->isPanEnabled());
    settle();
    EXPECT_DOUBLE_EQ(container->stackView->alpha(), 1);

    auto* confirm = flow->infoView->confirmButton().get();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->superview(), flow->infoView.get());
    EXPECT_GT(confirm->frame().size.width, 0) << "laid along the popup's bottom";
    EXPECT_TRUE(container->acceptButton->isHidden());
    EXPECT_TRUE(container->cancelButton->isHidden());
    EXPECT_EQ(confirm->titleForState(ui::controlStateNormal),
              std::optional<std::string>(ResourceManager::shared().LocalizedStringBy("Purchase.ConfirmButtonTitle")));
    touch().tap(*confirm);
    settle();
    EXPECT_EQ(container->superview(), nullptr);

    flow->showHideInfoViewContainer(true);
    settle();
    EXPECT_EQ(flow->containerInfoView, container) << "built once, shown again";
    EXPECT_EQ(container->superview(), &navigation()->view());
    EXPECT_DOUBLE_EQ(container->stackView->alpha(), 1);
    long buttons = 0;
    for (const auto& child : flow->infoView->subviews()) buttons += dynamic_cast<ui::Button*>(child.get()) ? 1 : 0;
    EXPECT_EQ(buttons, 1);
}


TEST_F(PurchaseScreenTest, TheFinishCardRisesInAPopupWithItsOwnButtonOnlyAndLeavingItRunsTheConfirmSteps) {
    auto shelf = std::make_shared<ui::ViewController>();
    show(shelf, Container::navigation);
    item("a", 2.0);
    line("a", 1);
    auto screen = std::make_shared<PurchaseMainViewController>();
    navigation()->pushViewController(screen, false);
    settle();
    model = purchase()->checkoutModel();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    auto flow = purchase();
    std::vector<std::string> counted;
    flow->successfulPurchaseCounter = [&](const std::string& id) { counted.push_back(id); };

    for (const char* order : {"order-1", "order-2"}) {
        SCOPED_TRACE(order);
        if (navigation()->viewControllers().size() == 1) {
            screen = std::make_shared<PurchaseMainViewController>();
            navigation()->pushViewController(screen, false);
            settle();
        }
        flow->orderProccessor = DefaultOrderProccessor{order, nullptr, nullptr, nullptr};
        flow->showFinishView(FinishViewState::success);
        const auto container = flow->containerFinishView;
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->superview(), &navigation()->view());
        EXPECT_EQ(container->viewInPopup, screen->finishView);
        EXPECT_DOUBLE_EQ(container->stackView->layer().presentation()->opacity(), 0) << "it slides in";
        settle();
        EXPECT_DOUBLE_EQ(container->stackView->alpha(), 1);
        EXPECT_TRUE(container->stackView->transform().isIdentity());
        if (std::string(order) == "order-1") png("checkout-finish-popup");
        // The card's confirm button is the popup's only button.
        EXPECT_TRUE(container->acceptButton->isHidden());
        EXPECT_TRUE(container->cancelButton->isHidden());
        // Dragging the popup away is leaving it as confirmed.
        const auto start = ui::TouchDriver::centerOf(*container->viewInPopup);
        touch().fling(start, {start.x, start.y + 400});
        settle();
        EXPECT_EQ(container->superview(), nullptr);
        EXPECT_EQ(flow->containerFinishView, nullptr);
        EXPECT_EQ(screen->finishView, nullptr);
        EXPECT_EQ(navigation()->viewControllers().size(), 1u);
        EXPECT_EQ(counted.back(), order);
    }
    EXPECT_EQ(counted.size(), 2u);
}

}  // namespace
}  // namespace kartova
