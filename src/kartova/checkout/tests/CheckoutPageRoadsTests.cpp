// Roads that start on the checkout page of the running purchase flow, against the demo backend:
// a reservation that lapsed while the shopper shopped, the slots of the address the checkout
// opened with, and what a placed order leaves behind.
#include "PurchaseFlowTest.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"
#include "kartova/checkout/popups/DeliveryMethodsView.hpp"
#include "kartova/checkout/popups/PurchaseAddressesPopupView.hpp"
#include "kartova/checkout/views/DefaultInfoView.hpp"
#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextView.hpp"

#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/checkout/popups/PurchaseTimeslotsPopupView.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "net/TransfersInFlight.hpp"
#include "ui/app/Application.hpp"
#include "ui/core/AttributedString.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/views/TableView.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace kartova {
namespace {

class CheckoutPageRoadsTest : public test::PurchaseFlowTest {
protected:
    void SetUp() override {
        PurchaseFlowTest::SetUp();
        // As the start-up wiring does: the slot popup's nib and the expired-slot notice.
        registerCheckoutPopupScreens(ui::ScreenRegistry::shared());
        // ... and the suggestion tiles and card rows.
        registerCheckoutCardScreens(ui::ScreenRegistry::shared());
    }
    /// Details chosen on the checkout page, the checkout accepted and the order placed from the
    /// summary's bar: the backend has it and the finish card shows.
    void placeTheOrder(PurchaseMainViewController& pager) {
        auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager.checkoutVC);
        ASSERT_NE(page, nullptr);
        chooseDetails(*page);
        auto summary = acceptCheckout(pager);
        ASSERT_NE(summary, nullptr);
        touch().tap(*summary->bottomBar);
        ASSERT_TRUE(runUntil([&] { return !purchase()->isPlacingOrder().value(); }, 10));
        settle();
        ASSERT_EQ(backend->requests("/api/orders/continue").size(), 1u);
        ASSERT_NE(pager.finishView, nullptr);
    }
    /// After a tap on the bar, the order started once, the bar shook four times and the checkout
    /// page stayed.
    void expectTheBarShakesOnTheCheckout(PurchaseMainViewController& pager, PurchaseCheckoutViewController& page) {
        ASSERT_TRUE(runUntil([&] { return !page.isStartingOrder(); }, 10));
        EXPECT_EQ(backend->requests("/api/orders/start").size(), 1u);
        const auto shake = page.bottomPanel->layer().animation("position");
        ASSERT_NE(shake, nullptr);
        EXPECT_EQ(shake->repeatCount, 4);
        settle();
        EXPECT_EQ(shownPage(pager).get(), &page);
    }
    /// The analytics events from now on.
    std::shared_ptr<analyticstest::RecordingDelegate> recordEvents() {
        auto recorder = std::make_shared<analyticstest::RecordingDelegate>();
        events->events->setDelegate(recorder);
        return recorder;
    }
    /// The shopper's finger on the privacy notice's link of the membership row, with the
    /// privacy address saved before the purchase opened or while it was open.
    void tapThePrivacyLink(bool savedFirst) {
        const std::string address = "https://shop.example/privacy";
        const auto& texts = ResourceManager::shared();
        const std::string text = texts.LocalizedStringBy(keys::text::MembershipPopup::webUserInfoText);
        const std::string linkText = texts.LocalizedStringBy(keys::text::MembershipPopup::webUserInfoLinkText);
        const auto at = text.find(linkText);
        ASSERT_NE(at, std::string::npos) << text;
        const ui::TextRange range{ui::utf16Length(std::string_view(text).substr(0, at)), ui::utf16Length(linkText)};
        Manager::defaultsSave(Json(savedFirst ? address : std::string()), "platformData.privacy_policy_url",
                              DataStorageIdentificators::platform);
        auto pager = openPurchase();
        auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
        ASSERT_NE(page, nullptr);
        if (!savedFirst) {
            Manager::defaultsSave(Json(address), "platformData.privacy_policy_url", DataStorageIdentificators::platform);
        }
        page->customLayer->showHideLoyaltyCardView(false, [] {});
        settle();
        const auto path = ui::IndexPath::forRow(0, DefaultCheckoutViewCustomLayer::membershipSection);
        page->tableView->scrollToRow(path, 0, false);
        page->tableView->layoutIfNeeded();
        settle();
        auto* row = dynamic_cast<DefaultPurchaseLoyaltyCardCell*>(page->tableView->cellForRow(path));
        ASSERT_NE(row, nullptr);
        row->layoutIfNeeded();
        auto& notice = *row->privacyTextView;
        ASSERT_EQ(notice.text(), text);
        std::vector<std::pair<ui::TextRange, std::string>> links;
        for (const auto& run : notice.attributedText().runs()) {
            if (run.attributes.link) links.emplace_back(run.range, *run.attributes.link);
        }
        ASSERT_EQ(links, (std::vector<std::pair<ui::TextRange, std::string>>{{range, address}}));

        // The first and the last letter of the link: on a narrow row its words fall on two lines.
        for (const std::size_t letter : {range.location, range.end() - 1}) {
            SCOPED_TRACE(letter);
            const auto rect = notice.rectForRange({letter, 1});
            ASSERT_GT(rect.size.width, 0);
            // Bounds coordinates of the scrolling notice are its content's.
            const ui::Point inside{rect.midX(), rect.midY()};
            const auto link = notice.linkAt(inside);
            ASSERT_TRUE(link.has_value());
            EXPECT_EQ(link->url, address);
            // Closed (or never opened), the popup is off the screen.
            ASSERT_TRUE(purchase()->containerInfoView == nullptr || !purchase()->containerInfoView->superview());
            const auto openedBefore = ui::Application::shared().openedURLs().size();
            row->numberField->becomeFirstResponder();
            ASSERT_TRUE(row->numberField->isFirstResponder());

            touch().tap(notice.convertPointTo(inside, nullptr));
            settle();
            const auto info = purchase()->containerInfoView;
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->superview(), &navigation()->view());
            EXPECT_FALSE(info->isHidden());
            EXPECT_DOUBLE_EQ(info->alpha(), 1);
            EXPECT_EQ(info->viewInPopup, purchase()->infoView);
            EXPECT_EQ(ui::Application::shared().openedURLs().size(), openedBefore);
            EXPECT_FALSE(row->numberField->isFirstResponder());
            purchase()->showHideInfoViewContainer(false);
            settle();
        }
    }

    std::int64_t shopper() { return backend->state().findUser("ann@example.com").value_or(-1); }
    /// The position of the last request of `path` in what the backend received; -1 when none.
    long lastRequestIndex(std::string_view path) {
        const auto all = backend->requests();
        const auto at = std::find_if(all.rbegin(), all.rend(), [&](const auto& request) { return request.path == path; });
        return at == all.rend() ? -1 : static_cast<long>(all.rend() - at) - 1;
    }
};

TEST_F(CheckoutPageRoadsTest, AReservationThatLapsedIsRenewedBeforeTheOrderStartsOrEndsInTheNotice) {
    struct Case {
        const char* name;
        bool lapsed;      // the shopper's clock passed the reservation's end, and the server let it go
        bool slotFilled;  // meanwhile others booked the window full
        std::size_t reserves;
        bool started;
    };
    for (const auto& c : {Case{"held", false, false, 0, true}, Case{"renewed", true, false, 1, true},
                          Case{"taken", true, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        auto pager = openPurchase();
        auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
        ASSERT_NE(page, nullptr);
        chooseDetails(*page);
        const auto slot = *model->shippingDetails->activeTimeslot;
        const auto reservesBefore = backend->requests("/api/order/delivery/reserve").size();
        const auto startsBefore = backend->requests("/api/orders/start").size();
        const auto listsBefore = backend->requests("/api/order/delivery/address/12").size();
        if (c.lapsed) {
            demo::lapseReservation(backend->state(), shopper(), slot.slotId());
            clock().setWallTime(slot.validUntil()->secondsSince1970 + 1);
        }
        if (c.slotFilled) demo::fillTimeSlot(backend->state(), shopper(), slot.slotId());

        touch().tap(*page->bottomPanelContainer);
        ASSERT_TRUE(runUntil([&] { return !page->isStartingOrder(); }, 10));
        settle();
        const auto reserves = backend->requests("/api/order/delivery/reserve");
        ASSERT_EQ(reserves.size() - reservesBefore, c.reserves);
        if (c.reserves > 0) {
            // The same slot, asked for again.
            EXPECT_EQ(Json::parse(reserves.back().body).value("slotId", ""), slot.slotId());
        }
        EXPECT_EQ(backend->requests("/api/orders/start").size() - startsBefore, c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(shownPage(*pager), pager->summuryVC);
            if (c.reserves > 0) {
                EXPECT_LT(lastRequestIndex("/api/order/delivery/reserve"), lastRequestIndex("/api/orders/start"));
            }
            EXPECT_EQ(navigation()->presentedViewController(), nullptr);
        } else {
            // The notice over the page, the slot forgotten, new slots asked for (the full window
            // no longer among them) and the picker open under the notice.
            EXPECT_EQ(shownPage(*pager), page);
            EXPECT_NE(dynamic_cast<ExpiredTimeSlotViewController*>(navigation()->presentedViewController()), nullptr);
            EXPECT_FALSE(model->shippingDetails->activeTimeslot.has_value());
            EXPECT_EQ(backend->requests("/api/order/delivery/address/12").size(), listsBefore + 1);
            ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty(); }, 10));
            for (const auto& offered : model->shippingDetails->timeslots) EXPECT_NE(offered.slotId(), slot.slotId());
            EXPECT_TRUE(page->isPopUpOpened());
            EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::timeslot);
            EXPECT_NE(page->bottomPanel->lastState, DefaultPurchaseBottomPanelStates::loading);
            navigation()->dismiss(false);
            settle();
        }
        navigation()->popViewController(false);
        settle();
        clock().setWallTime(dispatch::ManualClock::kDefaultWallStart);
    }
}

TEST_F(CheckoutPageRoadsTest, TheDeliveryRowOfASavedAddressOpensItsSlotsAtOnce) {
    // The shopper's saved address, active and served: the checkout opens with it. The server
    // holds it as the device does, so an answer to a profile write keeps it active.
    backend->state().updateUser(shopper(), [](demo::DemoUser& user) {
        user.data["addresses"] = Json::array({{{"addressId", 12}, {"city", "Haarlem"}}});
        user.data["profile"]["active"] = {{"address", 12}};
    });
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        user.addresses().append(UserAddress(database.create(
            "UserAddress",
            {{"addressId", 12}, {"name", "Home"}, {"city", "Haarlem"}, {"street", "Markt"}, {"house", "1"},
             {"isDeliveryAvailable", true}},
            db::UpdatePolicy::all)));
        user.setLink("active", database.create("ActiveUserSection", {{"address", 12}}));
    });
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(model->shippingDetails->activeAddress.has_value());
    // The slots' arrival prices the checkout again and asks for its suggestions, whose answer
    // reloads the delivery rows: the shopper taps once that has ended (on a loaded machine it
    // could land between finding the row and the tap, which then hit a row no longer shown).
    const auto atRest = [&] {
        return !model->isCalculating() && net::waitUntilNoTransferInFlight(0) && dispatch::waitUntilBackgroundIdle(0) &&
               drain() == 0;
    };
    ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty() && atRest(); }, 10));
    settle();
    EXPECT_EQ(backend->requests("/api/order/delivery/address/12").size(), 1u);

    const auto rows = model->getDataSectionCount();
    const auto delivery = std::find(rows.begin(), rows.end(), DefaultPurchaseDataViews::timeslotView);
    ASSERT_NE(delivery, rows.end());
    const auto path = ui::IndexPath::forRow(static_cast<long>(delivery - rows.begin()), DefaultCheckoutViewCustomLayer::shippingSection);
    page->tableView->scrollToRow(path, 0, false);
    settle();
    auto* row = page->tableView->cellForRow(path);
    ASSERT_NE(row, nullptr);
    touch().tap(*row);
    settle();
    ASSERT_TRUE(page->isPopUpOpened());
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::timeslot);
    const auto popup =
        std::dynamic_pointer_cast<PurchaseTimeslotsPopupView>(page->popupView(DefaultCheckoutPopupState::timeslot));
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    EXPECT_EQ(popup->numberOfItems(), static_cast<int>(model->shippingDetails->timeslots.size()));
    EXPECT_GT(popup->numberOfItems(), 0);
    // Nothing more was asked for to fill it.
    EXPECT_EQ(backend->requests("/api/order/delivery/address/12").size(), 1u);
}

TEST_F(CheckoutPageRoadsTest, APlacedOrderLeavesTheShelfAtItsRootWithAnEmptySearch) {
    create("Categories", {{"categoryId", "root"}, {"categoryName", "All"}, {"categoryViewType", -1}});
    create("Categories", {{"categoryId", "dairy"}, {"categoryName", "Dairy"}, {"categoryViewType", 0}});
    item("b", 4.0);
    // The shopper searched and browsed a category before buying.
    auto shelf = std::make_shared<ShelfViewController>();
    shelf->alreadySet = true;
    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, std::vector<std::string>{"a", "b"}), false);
    // The shopper's own shelf, which its root shows.
    shelf->smartShelfProductIds = std::vector<std::string>{"a", "b"};
    auto pager = openPurchase(shelf);
    ASSERT_EQ(ShelfCustomizationLayer::current()->shelf(), shelf);
    ASSERT_NE(shelf->searchField, nullptr);
    shelf->searchField->setText("milk");
    shelf->currentCategoryID = "dairy";
    ASSERT_NE(shelf->dataManager.shelfProvider()->type, ShelfProviderType::SmartShelf);

    ASSERT_NO_FATAL_FAILURE(placeTheOrder(*pager));

    EXPECT_EQ(shelf->searchField->text(), "");
    EXPECT_EQ(shelf->currentCategoryID, "root");
    ASSERT_NE(shelf->dataManager.shelfProvider(), nullptr);
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::SmartShelf);
}


// The whole road: the shelf's own drawer below the purchase, the order placed on the backend
// from the summary's bar, and the drawer back on the shelf focused on a new, empty basket.
// The ordered basket carries a server date later than the shopper's clock, so the new basket
// sorts before it: the drawer must focus the new basket's page, not merely the last one.
TEST_F(CheckoutPageRoadsTest, APlacedOrderLeavesTheShelfsDrawerOnANewEmptyBasket) {
    auto shelf = std::make_shared<ShelfViewController>();
    shelf->alreadySet = true;
    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, std::vector<std::string>{"a"}), false);
    // The shopper is on the shelf before the buy button pushes the purchase over it.
    show(shelf, Container::navigation);
    settle();
    auto pager = ui::ScreenRegistry::shared().instantiate<PurchaseMainViewController>("Purchase", "PurchaseMainViewController");
    ASSERT_NE(pager, nullptr);
    navigation()->pushViewController(pager, false);
    settle();
    model = purchase()->checkoutModel();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    const auto drawer = shelf->cartView.lock();
    ASSERT_TRUE(drawer && drawer->basketEngineView) << "the shelf built its drawer";
    const auto ordered = drawer->focusedBasket();
    ASSERT_TRUE(ordered);
    ASSERT_EQ(CartsManager::current()->productsArray(*ordered).size(), 1u) << "the basket being bought";

    ASSERT_NO_FATAL_FAILURE(placeTheOrder(*pager));

    navigation()->popToRootViewController(false);
    settle();
    ASSERT_EQ(navigation()->topViewController(), shelf.get());
    const auto fresh = drawer->focusedBasket();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->uniqLocalId(), ordered->uniqLocalId()) << "a new basket, not the ordered one";
    EXPECT_TRUE(CartsManager::current()->productsArray(*fresh).empty());
    EXPECT_EQ(drawer->focusedBasket()->uniqLocalId(), fresh->uniqLocalId());
}

TEST_F(CheckoutPageRoadsTest, TheMembershipRowsPrivacyLinkOpensTheInfoPopupOverThePurchase) {
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    page->customLayer->showHideLoyaltyCardView(false, [] {});
    settle();
    const auto path = ui::IndexPath::forRow(0, DefaultCheckoutViewCustomLayer::membershipSection);
    page->tableView->scrollToRow(path, 0, false);
    page->tableView->layoutIfNeeded();
    auto* row = dynamic_cast<DefaultPurchaseLoyaltyCardCell*>(page->tableView->cellForRow(path));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(purchase()->containerInfoView, nullptr);
    // The link's text is read here, not in a browser.
    EXPECT_FALSE(row->shouldInteractWithURL(*row->privacyTextView, "https://example.com/privacy", {0, 1}));
    settle();
    const auto info = purchase()->containerInfoView;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->superview(), &navigation()->view());
    EXPECT_DOUBLE_EQ(info->alpha(), 1);
    EXPECT_EQ(info->viewInPopup, purchase()->infoView);
    EXPECT_FALSE(info->isPanEnabled());
}

// The shopper's finger on the privacy notice's link, whether the address came before the purchase
// opened or while it was open: exactly the link's words carry the address, a tap on either of its
// two lines shows the notice in the info popup over the purchase, no browser opens, and the card
// number field gives up the keyboard.
TEST_F(CheckoutPageRoadsTest, ATapOnThePrivacyLinkOpensTheInfoPopupNotABrowser) {
    SCOPED_TRACE("saved before the purchase opened");
    tapThePrivacyLink(true);
}

TEST_F(CheckoutPageRoadsTest, ATapOnThePrivacyLinkSavedWhileThePurchaseWasOpenOpensTheInfoPopup) {
    SCOPED_TRACE("saved while it was open");
    tapThePrivacyLink(false);
}

TEST_F(CheckoutPageRoadsTest, BelowTheMinimumTheBarAlternatesItsTwoLineTextsAndTheSummaryWaits) {
    // The shop sells baskets of 100 and more; this one (2 x 30) is below.
    setMinimumOrder(100.0);
    const auto recorder = recordEvents();
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    chooseDetails(*page);
    page->reloadPriceData();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    ASSERT_EQ(model->currentError(), DefaultPurchaseAPIErrors::minimalPrice);
    ASSERT_EQ(page->bottomPanel->lastState, DefaultPurchaseBottomPanelStates::error);

    const auto normal = model->getNormalPurchasePriceText();
    const auto minimum = model->getMinimalPurchasePrice();
    ASSERT_FALSE(normal.string().empty());
    ASSERT_NE(normal, minimum);
    auto& label = *page->bottomPanel->label;
    // Each ask of the error line (here the re-render a maintenance switch causes) alternates.
    for (const auto& expected : {normal, minimum, normal}) {
        EXPECT_EQ(label.attributedText(), expected) << label.attributedText().string();
        foundation::NotificationCenter::defaultCenter().post(std::string(::kartova::maintenanceModeChanged));
    }
    // Two lines: the first in the bar's own font, the second 0.7 of it.
    const auto theme = ThemeManager::listDict();
    const auto font = ThemeManager::UIFontBy(PurchaseTheme::BottomView::topLabelTextFont, theme.get());
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(label.font().pointSize, font->pointSize);
    EXPECT_EQ(label.numberOfLines(), 0);
    const auto breakAt = normal.string().find('\n');
    ASSERT_NE(breakAt, std::string::npos);
    EXPECT_FALSE(normal.attributesAt(0).font);
    ASSERT_TRUE(normal.attributesAt(normal.length() - 1).font);
    EXPECT_NEAR(normal.attributesAt(normal.length() - 1).font->pointSize, font->pointSize * 0.7, 1e-9);

    // The order starts, but the server will not sell it either: the bar shakes four times and
    // the checkout stays, with no continue event.
    touch().tap(*page->bottomPanelContainer);
    ASSERT_NO_FATAL_FAILURE(expectTheBarShakesOnTheCheckout(*pager, *page));
    for (const auto& call : recorder->calls()) EXPECT_EQ(call.find("continue_button_click"), std::string::npos) << call;
}

TEST_F(CheckoutPageRoadsTest, ASummaryAskedForWhilePricesAreCalculatedShakesAndATurnedPageIsReported) {
    const auto recorder = recordEvents();
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    chooseDetails(*page);
    // A price call the server has not answered yet.
    backend->holdAnswers("/api/carts/price");
    page->reloadPriceData();
    ASSERT_TRUE(model->isCalculating());
    touch().tap(*page->bottomPanelContainer);
    ASSERT_NO_FATAL_FAILURE(expectTheBarShakesOnTheCheckout(*pager, *page));
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();

    // Asked again with the prices in: the summary slides in and the click is reported once.
    touch().tap(*page->bottomPanelContainer);
    ASSERT_TRUE(runUntil([&] { return !page->isStartingOrder(); }, 10));
    settle();
    EXPECT_EQ(shownPage(*pager), pager->summuryVC);
    const auto calls = recorder->calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("typed continue_button_click", 0) == 0; }),
              1);
}

TEST_F(CheckoutPageRoadsTest, DraggingTheBarPullsTheOpenPopupDownAndClosesItPastHalfway) {
    struct Case {
        const char* name;
        double drag;      // downwards, as a share of the popup's height
        bool flick;       // let go while still moving fast, or held still first
        bool closes;
    };
    // Only how far the popup was pulled counts, not how fast.
    for (const auto& c : {Case{"a little, slowly", 0.3, false, false}, Case{"a little, flicked", 0.3, true, false},
                          Case{"past half, slowly", 0.7, false, true}, Case{"past half, flicked", 0.7, true, true}}) {
        SCOPED_TRACE(c.name);
        auto pager = openPurchase();
        auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->bottomPanelPan->isEnabled());  // nothing to drag while no popup is up
        page->showPopup(DefaultCheckoutPopupState::selector);
        settle();
        ASSERT_TRUE(page->isPopUpOpened());
        ASSERT_TRUE(page->bottomPanelPan->isEnabled());
        const auto openTop = page->popupContainer->frame().origin.y;
        const auto bar = page->bottomPanelContainer->convertRectTo(page->bottomPanelContainer->bounds(), nullptr);
        const ui::Point from{bar.origin.x + bar.size.width / 2, bar.origin.y + bar.size.height / 2};
        const ui::Float distance = page->popupMaximumHeight * c.drag;
        if (c.flick) {
            touch().fling(from, {from.x, from.y + distance}, 0.05);
        } else {
            touch().pan(from, {from.x, from.y + distance}, 0.6, 0.2);
        }
        settle();
        EXPECT_EQ(page->isPopUpOpened(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::none);
            EXPECT_DOUBLE_EQ(page->popupBottomConstraint, page->popupMaximumHeight);
            EXPECT_FALSE(page->bottomPanelPan->isEnabled());
        } else {
            EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::selector);
            EXPECT_DOUBLE_EQ(page->popupBottomConstraint, 0);
            EXPECT_DOUBLE_EQ(page->popupContainer->frame().origin.y, openTop);
        }
        navigation()->popViewController(false);
        settle();
    }
}

TEST_F(CheckoutPageRoadsTest, TheFingerMovesTheOpenPopupOnlyDownwards) {
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    page->showPopup(DefaultCheckoutPopupState::selector);
    settle();
    const auto openTop = page->popupContainer->frame().origin.y;
    const auto bar = page->bottomPanelContainer->convertRectTo(page->bottomPanelContainer->bounds(), nullptr);
    const ui::Point from{bar.origin.x + bar.size.width / 2, bar.origin.y + bar.size.height / 2};
    for (const auto& [dy, lowered] : {std::pair{60.0, 60.0}, std::pair{-40.0, 0.0}}) {
        SCOPED_TRACE(dy);
        const auto finger = touch().down(from);
        touch().move(finger, {from.x, from.y + dy / 2});
        touch().move(finger, {from.x, from.y + dy});
        page->view().layoutIfNeeded();
        EXPECT_DOUBLE_EQ(page->popupBottomConstraint, lowered);
        EXPECT_DOUBLE_EQ(page->popupContainer->frame().origin.y, openTop + lowered);
        touch().up(finger);
        settle();
        EXPECT_TRUE(page->isPopUpOpened());
    }
}

TEST_F(CheckoutPageRoadsTest, AskingForADetailWhileAPopupIsOpenShakesTheBarTwice) {
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(model->notFilledDataView(), DefaultPurchaseDataViews::none);
    page->showPopup(DefaultCheckoutPopupState::creditCard);
    settle();
    ASSERT_EQ(model->currentPopupState, DefaultCheckoutPopupState::creditCard);
    touch().tap(*page->bottomPanelContainer);
    const auto shake = page->bottomPanelContainer->layer().animation("position");
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->repeatCount, 2);
    settle();
    // The open popup stays; nothing else opened.
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::creditCard);
    EXPECT_EQ(backend->requests("/api/orders/start").size(), 0u);
}

TEST_F(CheckoutPageRoadsTest, OnANotchedScreenTheBarSitsTwelvePointsLowerWhileAPopupIsUp) {
    // Every home-indicator phone, whatever its width (390 points included), takes the tall floating
    // bar, the lower back button and the lowering the shelf lays itself out for.
    struct Case {
        ui::DeviceProfile device;
        ui::Float navigationBar;
        ui::Float backTop;
        ui::Float lowering;
    };
    for (const auto& c : {Case{ui::DeviceProfile::standard(), 64, 25.5, 0}, Case{ui::DeviceProfile::compact(), 64, 25.5, 0},
                          Case{ui::DeviceProfile::tall(), 88, 50, 12}, Case{ui::DeviceProfile::large(), 88, 50, 12},
                          Case{ui::DeviceProfile::medium(), 88, 50, 12}}) {
        SCOPED_TRACE(c.device.name);
        const double lowering = c.lowering;
        useDevice(c.device);
        auto pager = openPurchase();
        auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->fakeNavBar, nullptr);
        EXPECT_EQ(page->fakeNavBar->frame().size.height, c.navigationBar);
        ASSERT_NE(page->backButton, nullptr);
        EXPECT_EQ(page->backButton->frame().origin.y, c.backTop);
        const auto closed = page->bottomPanelContainer->frame();
        page->showPopup(DefaultCheckoutPopupState::selector);
        settle();
        EXPECT_DOUBLE_EQ(page->bottomPanelContainer->frame().size.height, closed.size.height - lowering);
        EXPECT_DOUBLE_EQ(page->bottomPanelContainer->frame().maxY(), closed.maxY());
        // Switching keeps it lowered; closing raises it again.
        page->showPopup(DefaultCheckoutPopupState::creditCard);
        settle();
        EXPECT_DOUBLE_EQ(page->bottomPanelContainer->frame().size.height, closed.size.height - lowering);
        page->hidePopupAnimation(0, false);
        settle();
        EXPECT_EQ(page->bottomPanelContainer->frame(), closed);
        navigation()->popViewController(false);
        settle();
    }
}

TEST_F(CheckoutPageRoadsTest, ASuggestionAddedOnThePageIsReportedWithItsPromotion) {
    item("100000", 2.5, {{"productName", "Rye bread"}});
    create("Product", {{"productId", "100000"},
                       {"productVariants", Json::array({{{"productVariantId", "100000-v1"},
                                                         {"productVariantInventoryPrice", 2.5},
                                                         {"productVariantInventoryAvailable", true},
                                                         {"productVariantInventoryPromotions",
                                                          {{{"promotionId", "promo-rye"},
                                                            {"promotionType", 2},
                                                            {"promotionDescription", "3 for 6"},
                                                            {"promotionAttributes", "{\"units\": 3}"}}}}}})}});
    const auto recorder = recordEvents();
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] { return model->sliderProducts && model->sliderProducts->count() == 1; }, 10));
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    const auto index = ui::IndexPath::forRow(0, DefaultCheckoutViewCustomLayer::sliderSection);
    page->tableView->scrollToRow(index, 0, false);
    page->tableView->layoutIfNeeded();
    auto* strip = dynamic_cast<DefaultPurchaseSliderCell*>(page->tableView->cellForRow(index));
    ASSERT_NE(strip, nullptr);
    strip->collectionView->layoutIfNeeded();
    auto* tile = dynamic_cast<DefaultPurchaseSliderProductCell*>(strip->collectionView->cellForItem(ui::IndexPath::forItem(0, 0)));
    ASSERT_NE(tile, nullptr);
    touch().tap(*tile->addButton);
    settle(1);
    std::vector<std::string> adds;
    for (const auto& call : recorder->calls()) {
        if (call.rfind("typed add_product_tocart", 0) == 0) adds.push_back(call);
    }
    ASSERT_EQ(adds.size(), 1u);
    const auto params = Json::parse(adds[0].substr(std::string("typed add_product_tocart ").size()));
    EXPECT_EQ(params.value("product_id", ""), "100000");
    EXPECT_EQ(params.value("internal_promo_id", ""), "promo-rye");
    EXPECT_TRUE(params.contains("promo_type"));
    EXPECT_EQ(params.value("location", ""), "checkout");
    EXPECT_EQ(params.value("gesture", ""), "tap_button");
    EXPECT_EQ(params.value("amount_of_units", 0), 1);
}

TEST_F(CheckoutPageRoadsTest, LeavingTheCheckoutReleasesTheSlotByItsRecordWithNoEnd) {
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    chooseDetails(*page);
    const auto slot = *model->shippingDetails->activeTimeslot;
    touch().tap(*page->backButton);
    settle();
    ASSERT_TRUE(runUntil([&] { return !backend->requests("/api/order/delivery/release").empty(); }, 10));
    const auto body = Json::parse(backend->requests("/api/order/delivery/release").back().body);
    EXPECT_EQ(body.value("slotId", ""), slot.slotId());
    EXPECT_EQ(body.value("startTime", ""), slot.startTime().value_or("?"));
    EXPECT_TRUE(!body.contains("validUntil") || body["validUntil"].is_null()) << body.dump();
}

TEST_F(CheckoutPageRoadsTest, TheDeliveryMethodsPopupAnswersNoMethodForAnIndexItDoesNotHave) {
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    page->showPopup(DefaultCheckoutPopupState::selector);
    settle();
    auto popup = std::dynamic_pointer_cast<DeliveryMethodsPopupView>(page->popupView(DefaultCheckoutPopupState::selector));
    ASSERT_NE(popup, nullptr);
    auto& strip = *popup->deliveryMethodsView;
    const auto count = popup->numberOfDeliveryMethods(strip);
    ASSERT_GT(count, 0);
    EXPECT_TRUE(popup->deliveryMethodsViewMethodAt(strip, 0).has_value());
    for (const long bad : {-1L, count, count + 5}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(popup->deliveryMethodsViewMethodAt(strip, bad).has_value());
        popup->deliveryMethodsViewDidSelectMethodAt(strip, bad);  // a tap on a card that is gone chooses nothing
    }
    settle();
    EXPECT_TRUE(page->isPopUpOpened());
    EXPECT_EQ(model->shippingDetails->deliveryMethod, DeliveryMethods::homeDelivery);
}

TEST_F(CheckoutPageRoadsTest, TheFinishCardSitsOnTheWhiteBlurredShortButtonStyle) {
    auto pager = openPurchase();
    chooseDetails(*std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC));
    auto summary = acceptCheckout(*pager);
    ASSERT_NE(summary, nullptr);
    touch().tap(*summary->bottomBar);
    ASSERT_TRUE(runUntil([&] { return !purchase()->isPlacingOrder().value(); }, 10));
    settle();
    const auto container = purchase()->containerFinishView;
    ASSERT_NE(container, nullptr);
    const auto style =
        std::dynamic_pointer_cast<const WhiteBlurredBackgroundShortButtonPopupCustomization>(container->customizationLayer);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(container->backgroundColor(), style->popupBackgroundColor());
    EXPECT_DOUBLE_EQ(container->viewInPopup->layer().cornerRadius(), style->viewCornerRadius());
}

TEST_F(CheckoutPageRoadsTest, ThePagerShowsTheMaintenanceBannerAndHidesItsBackItemWhenLeft) {
    auto pager = openPurchase();
    EXPECT_EQ(pager->maintenanceModeView, nullptr);
    moduleSwitch(Platform::Data::Maintenance::enabled, true);
    foundation::NotificationCenter::defaultCenter().post(std::string(::kartova::maintenanceModeChanged));
    settle();
    ASSERT_NE(pager->maintenanceModeView, nullptr);
    EXPECT_EQ(pager->maintenanceModeView->superview(), &pager->view());
    moduleSwitch(Platform::Data::Maintenance::enabled, false);
    EXPECT_EQ(pager->preferredStatusBarStyle(),
              ThemeManager::getStatusBarStyle(PurchaseTheme::statusBarColorPath));
    EXPECT_FALSE(pager->navigationItem().hidesBackButton());
    navigation()->popViewController(false);
    settle();
    EXPECT_TRUE(pager->navigationItem().hidesBackButton());
    EXPECT_FALSE(navigation()->isNavigationBarHidden());
}

TEST_F(CheckoutPageRoadsTest, LoadingAnAddressesStoreDimsThePurchaseScreen) {
    auto pager = openPurchase();
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(page, nullptr);
    const auto host = PurchaseAddressesPopupView::hostFor(page);
    ASSERT_TRUE(host.showLoading);
    host.showLoading(true);
    settle();
    const auto dimming = purchase()->loadingView;
    ASSERT_NE(dimming, nullptr);
    EXPECT_EQ(dimming->superview(), &pager->view());
    EXPECT_DOUBLE_EQ(dimming->alpha(), 0.4);
    EXPECT_FALSE(pager->view().isUserInteractionEnabled());
    host.showLoading(false);
    settle();
    EXPECT_EQ(dimming->superview(), nullptr);
    EXPECT_TRUE(pager->view().isUserInteractionEnabled());
}

}  // namespace
}  // namespace kartova
