// The purchase screen's road past the checkout page: to the summary and back, placing the order
// on the demo backend, and the finish card of that order with its reminder switch and rating.
#include "PurchaseFlowTest.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/views/DefaultFinishView.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/tests/LogCapture.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

using test::PurchaseFlowTest;

TEST_F(PurchaseFlowTest, AcceptingShowsTheSummaryAndBackSlidesTheCheckoutIn) {
    auto pager = openPurchase();
    EXPECT_EQ(purchase()->controllVC.lock(), pager);
    auto checkoutPage = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager));
    ASSERT_NE(checkoutPage, nullptr);
    // Right after loading only the checkout page is on screen.
    ASSERT_NE(pager->summuryVC, nullptr);
    EXPECT_EQ(pager->summuryVC->parent(), nullptr);
    chooseDetails(*checkoutPage);

    auto summary = acceptCheckout(*pager);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary, pager->summuryVC);
    EXPECT_EQ(backend->requests("/api/orders/start").size(), 1u);
    EXPECT_EQ(summary->bottomBarLabel->text(), ResourceManager::shared().LocalizedStringBy("Purchase.BottomPanel.PayAndPlaceOrder"));
    EXPECT_FALSE(summary->bottomBarLabel->text().empty());

    // Back: the summary leaves towards the trailing side as the checkout comes in from the
    // leading one, and the tap is reported once.
    summary->backButton->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_EQ(shownPage(*pager), checkoutPage);
    EXPECT_TRUE(pager->pageController->isTransitioning());
    EXPECT_GT(summary->view().frame().origin.x, 0);
    settle();
    EXPECT_EQ(checkoutPage->view().frame().origin.x, 0);
    EXPECT_EQ(summary->parent(), nullptr);
    EXPECT_EQ(events->events->backToCheckoutCalls, 1);
    EXPECT_EQ(purchase()->page().value(), DefaultPurchaseCustomizationLayer::Page::checkout);
}

TEST_F(PurchaseFlowTest, AcceptingWithAPopupOpenSinksItAndShowsTheSummary) {
    // As the start-up wiring does: the card popup's nib, with the carousel of saved cards.
    registerCheckoutCardScreens(ui::ScreenRegistry::shared());
    auto pager = openPurchase();
    auto checkoutPage = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager));
    ASSERT_NE(checkoutPage, nullptr);
    chooseDetails(*checkoutPage);
    checkoutPage->showPopup(DefaultCheckoutPopupState::creditCard);
    settle();
    ASSERT_TRUE(checkoutPage->isPopUpOpened());
    const auto popup = checkoutPage->popupView(DefaultCheckoutPopupState::creditCard);
    ASSERT_NE(popup, nullptr);
    ASSERT_GT(popup->alpha(), 0);

    touch().tap(*checkoutPage->bottomPanelContainer);
    ASSERT_TRUE(runUntil([&] { return !checkoutPage->isStartingOrder(); }, 10));
    settle();
    // The order has started: the popup the shopper left open sinks and the summary of that
    // order slides in, without the bar refusing it.
    EXPECT_EQ(checkoutPage->bottomPanel->layer().animation("position"), nullptr);
    EXPECT_FALSE(checkoutPage->isPopUpOpened());
    EXPECT_EQ(popup->alpha(), 0);
    EXPECT_DOUBLE_EQ(checkoutPage->popupBottomConstraint, checkoutPage->popupMaximumHeight);
    EXPECT_EQ(shownPage(*pager), pager->summuryVC);
    EXPECT_EQ(purchase()->page().value(), DefaultPurchaseCustomizationLayer::Page::summary);
    EXPECT_EQ(checkoutPage->parent(), nullptr);
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(backend->requests("/api/orders/start").size(), 1u);
}

TEST_F(PurchaseFlowTest, PlacingShowsTheFinishCardOfThisOrder) {
    auto pager = openPurchase();
    chooseDetails(*std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager)));
    auto summary = acceptCheckout(*pager);
    ASSERT_NE(summary, nullptr);
    // An older order in the local database must not lend the card its number.
    storeOlderOrder();
    touch().tap(*summary->bottomBar);
    EXPECT_TRUE(purchase()->isPlacingOrder().value());
    EXPECT_EQ(summary->bottomBar->alpha(), PurchaseSummuryViewController::placingBarAlpha);
    // A second tap while the order is placed sends nothing more.
    touch().tap(*summary->bottomBar);
    ASSERT_TRUE(runUntil([&] { return !purchase()->isPlacingOrder().value(); }, 10));
    settle();
    EXPECT_EQ(backend->requests("/api/orders/continue").size(), 1u);
    EXPECT_EQ(summary->bottomBar->alpha(), 1);
    EXPECT_FALSE(alerts().isShowing());
    ASSERT_NE(pager->finishView, nullptr);
    const auto number = pager->finishView->middleTextlabel->text();
    ASSERT_FALSE(model->externalOrderId.empty());
    EXPECT_NE(number.find(" " + model->externalOrderId + " "), std::string::npos) << number;
    EXPECT_EQ(number.find("OLD-0001"), std::string::npos) << number;
    {
        // In its popup, above the popup's own button row, the card is shorter than the screen:
        // the rating row and the closing line still stand above its confirm button.
        auto& card = *pager->finishView;
        card.layoutIfNeeded();
        const auto onScreen = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); };
        EXPECT_LT(onScreen(card).height(), ui::Screen::main().bounds().height());
        EXPECT_LE(onScreen(*card.ratingView).maxY(), onScreen(*card.bottomTextLabel).minY());
        EXPECT_LE(onScreen(*card.bottomTextLabel).maxY(), onScreen(*card.confirmButton).minY());
        EXPECT_LE(onScreen(*card.confirmButton).maxY(), onScreen(card).maxY());
    }

    // The rating is written to the log, nowhere else.
    auto& rating = *pager->finishView->ratingView;
    ASSERT_EQ(rating.ratingButtons().size(), 5u);
    {
        test::LogCapture log;
        const auto& fourth = *rating.ratingButtons()[3];
        touch().tap(fourth.convertPointTo({fourth.bounds().width() / 2, fourth.bounds().height() / 2}, nullptr));
        settle();
        // Utilities::print writes the number in the SDK log format.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"[Core] [[4]]"});
    }
    EXPECT_EQ(events->events->backToCheckoutCalls, 0);

    touch().tap(*pager->finishView->confirmButton);
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(purchase()->checkoutLayer->currentPurchase.lock(), nullptr);
}

TEST_F(PurchaseFlowTest, ARefusedPlacementIsToldAndTheSummaryStays) {
    auto pager = openPurchase();
    chooseDetails(*std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager)));
    auto summary = acceptCheckout(*pager);
    ASSERT_NE(summary, nullptr);
    backend.reset();
    touch().tap(*summary->bottomBar);
    ASSERT_TRUE(runUntil([&] { return !purchase()->isPlacingOrder().value(); }, 20));
    settle();
    EXPECT_FALSE(summary->lastOrderMessage().empty());
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().message(), summary->lastOrderMessage());
    EXPECT_EQ(pager->finishView, nullptr);
    EXPECT_EQ(shownPage(*pager), summary);
}

TEST_F(PurchaseFlowTest, OpeningAgainReplacesThePurchaseScreenTheLayerHolds) {
    auto first = openPurchase();
    navigation()->popViewController(false);
    settle();
    auto second = openPurchase();
    EXPECT_NE(first, second);
    EXPECT_EQ(purchase()->controllVC.lock(), second);
    // A new flow opens on the checkout page.
    EXPECT_NE(std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*second)), nullptr);
}

// ---- The finish card on its own -----------------------------------------------------------

class FinishCardChoice : public FinishViewProtocol {
public:
    bool needsAddEventToCalendar() const override { return on; }
    void saveToCalendar(bool state) override { on = state; }
    bool on = false;
};

class FinishCardTest : public test::BrenmoorScreenTest {};

TEST_F(FinishCardTest, PaddingsByDevice) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        ui::Float top;
        ui::Float bottom;
    };
    const std::vector<Case> cases{{"small", ui::DeviceProfile::compact(), 12, 16},
                                  {"standard", ui::DeviceProfile::standard(), 56, 42},
                                  {"notch", ui::DeviceProfile::tall(), 112, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.device);
        const auto card = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1");
        EXPECT_EQ(card->topPadding, c.top);
        EXPECT_EQ(card->bottomPadding, c.bottom);
    }
}

// However tall the card is made (the whole screen, or a popup above its button row), its rows
// stand one under the other above the confirm button; the picture gives way first.
TEST_F(FinishCardTest, TheRowsStandAboveTheConfirmButtonAtAnyHeight) {
    struct Case {
        ui::Float height;
        ui::Float picture;  // its side; 0: smaller than on the whole screen
    };
    for (const auto& c : std::vector<Case>{{667, 120}, {560, 0}, {520, 0}}) {
        SCOPED_TRACE(c.height);
        const auto card = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1");
        card->setFrame({0, 0, 375, c.height});
        card->layoutIfNeeded();
        const std::vector<const ui::View*> rows{card->retailerImage.get(), card->topTextLabel.get(), card->middleTextlabel.get(),
                                                card->reminderLabel.get(),  card->ratingView.get(),   card->bottomTextLabel.get(),
                                                card->confirmButton.get()};
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            EXPECT_LE(rows[i]->frame().maxY(), rows[i + 1]->frame().minY()) << "row " << i << " runs into the next";
        }
        EXPECT_LE(card->confirmButton->frame().maxY(), c.height);
        EXPECT_EQ(card->switcher->frame().minY(), card->reminderLabel->frame().minY());
        if (c.picture > 0) {
            EXPECT_EQ(card->retailerImage->frame().height(), c.picture);
        } else {
            EXPECT_LT(card->retailerImage->frame().height(), 120);
            EXPECT_GE(card->retailerImage->frame().height(), 72);
        }
    }
}

TEST_F(FinishCardTest, TheSwitchStartsAtTheChoiceAndTheRatingRowIsReady) {
    auto choice = std::make_shared<FinishCardChoice>();
    choice->on = true;
    const auto card = DefaultFinishView::initFinishView(FinishViewState::success, choice, "K-1");
    EXPECT_TRUE(card->switcher->isOn());
    card->switcher->setOn(false);
    card->switcher->sendActionsForControlEvents(ui::valueChanged);
    EXPECT_FALSE(choice->on);
    // Without a delegate the switch starts off.
    EXPECT_FALSE(DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1")->switcher->isOn());

    auto& rating = *card->ratingView;
    EXPECT_EQ(rating.selectedScale, 1);
    EXPECT_TRUE(rating.rangeFromFirstSelection);
    EXPECT_EQ(rating.rating(), -1);
    ASSERT_EQ(rating.emoji().size(), 5u);
    ASSERT_EQ(rating.deselectedEmoji().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(rating.emoji()[i], nullptr) << i;
        EXPECT_NE(rating.deselectedEmoji()[i], nullptr) << i;
    }
    // Five different faces when not chosen.
    EXPECT_NE(rating.deselectedEmoji()[0], rating.deselectedEmoji()[4]);
}

// Without any theme loaded, no theme has the success picture.
class FinishCardWithoutThemeTest : public test::ScreenTest {};

TEST_F(FinishCardWithoutThemeTest, TheCardLoadsThePlatformLogoInstead) {
    struct Case {
        const char* logo;
        bool loads;
    };
    for (const auto& c : {Case{"http://127.0.0.1:9/logo.png", true}, Case{"not an address", false}, Case{"", false}}) {
        SCOPED_TRACE(c.logo);
        Manager::defaultsSave(Json(c.logo), Platform::Images::K_Logo_Url, DataStorageIdentificators::platform);
        const auto card = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1");
        const auto loading = ImageViewExtensions::currentImageURL(*card->retailerImage);
        ASSERT_EQ(loading.has_value(), c.loads);
        if (loading) {
            EXPECT_EQ(*loading, c.logo);
        } else {
            // No green error square in place of a missing picture.
            EXPECT_EQ(card->retailerImage->image(), nullptr);
        }
    }
}

TEST_F(FinishCardTest, DraggingOverTheEmojisHoldsOnlyTheSurroundingPopup) {
    const auto card = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1");
    auto container = ui::View::make<PopUpContainerView>(nullptr, nullptr, card);
    const auto pan = container->panGesture;
    ASSERT_NE(pan, nullptr);
    card->setScrollingBlock(true);
    EXPECT_FALSE(pan->isEnabled());
    card->setScrollingBlock(false);
    EXPECT_TRUE(pan->isEnabled());

    // Outside a popup container nothing is held.
    const auto loose = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-2");
    auto plain = ui::View::make<ui::View>();
    auto plainPan = std::make_shared<ui::PanGestureRecognizer>([](ui::GestureRecognizer&) {});
    plain->addGestureRecognizer(plainPan);
    plain->addSubview(loose);
    loose->setScrollingBlock(true);
    EXPECT_TRUE(plainPan->isEnabled());
}

}  // namespace
}  // namespace kartova
