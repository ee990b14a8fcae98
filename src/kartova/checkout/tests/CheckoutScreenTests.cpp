// The checkout page driven as a shopper would: its table and section headers, the data rows,
// the bottom bar's states and its tap that starts the order against the demo backend, the
// floating bar, and leaving with or without changed quantities.
#include "CheckoutTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/checkout/popups/PurchaseGiftCardsReaderPopupView.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseGiftCardCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseSectionHeader.hpp"
#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/checkout/views/DefaultPurchaseDataCell.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Switch.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <string_view>

namespace kartova {
namespace {

using State = DefaultPurchaseBottomPanelStates;

class CheckoutScreenTest : public test::CheckoutTest {
protected:
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchaseLayer() {
        return std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    }

    /// The purchase pager pushed over a shelf stand-in, as the buy button opens it; its checkout
    /// in `model`.
    std::shared_ptr<PurchaseMainViewController> pushPager() {
        registerCheckoutScreens(ui::ScreenRegistry::shared());
        show(std::make_shared<ui::ViewController>(), Container::navigation);
        auto pager = ui::ScreenRegistry::shared().instantiate<PurchaseMainViewController>("Purchase", "PurchaseMainViewController");
        if (!pager) return nullptr;
        navigation()->pushViewController(pager, false);
        settle();
        model = purchaseLayer()->checkoutModel();
        return pager;
    }

    /// The checkout page pushed over a shelf stand-in, as the buy button opens it, with its
    /// first price call answered.
    std::shared_ptr<PurchaseCheckoutViewController> openScreen() {
        // The pager shows its first page as it loads.
        return openCheckoutPage();
    }

    static UserAddress address() {
        UserAddress a;
        a.set("addressId", std::int64_t{12});
        a.set("city", db::Value("Haarlem"));
        a.set("street", db::Value("Grote Markt"));
        return a;
    }
    static UserCreditCard card(std::optional<std::string> type) {
        UserCreditCard c;
        c.set("id", std::int64_t{77});
        c.set("lastDigits", db::Value("1234"));
        if (type) c.set("type", db::Value(*type));
        return c;
    }
    TimeSlot reservedSlot() {
        auto& orders = *layer->apiCustomizationLayer()->orderAPILayer();
        const auto slots = apitest::runAndWait(orders.getTimeSlots(DeliveryMethods::homeDelivery, "12"));
        EXPECT_EQ(slots.values.size(), 1u);
        const auto first = slots.values.front().front();
        auto slot = TimeSlot::fromTimeSlotParams(first);
        const auto reserved = apitest::runAndWait(orders.reserve(first));
        EXPECT_EQ(reserved.values.size(), 1u);
        if (!reserved.values.empty()) slot.set("validUntil", db::Value(reserved.values.front()));
        return slot;
    }
    /// Address, reserved slot and card, as the popups would leave them.
    void fillDetails(PurchaseCheckoutViewController& screen) {
        model->shippingDetails->activeAddress = address();
        const auto slot = reservedSlot();
        model->shippingDetails->timeslots = {slot};
        model->shippingDetails->activeTimeslot = slot;
        model->creditCard = card("Visa");
        screen.reloadCheckout();
    }
    DefaultPurchaseDataCell* dataRow(PurchaseCheckoutViewController& screen, DefaultPurchaseDataViews kind) {
        const auto rows = model->getDataSectionCount();
        const auto at = std::find(rows.begin(), rows.end(), kind);
        if (at == rows.end()) return nullptr;
        const auto index = ui::IndexPath::forRow(at - rows.begin(), 3);
        screen.tableView->scrollToRow(index, 0, false);
        screen.tableView->layoutIfNeeded();
        return dynamic_cast<DefaultPurchaseDataCell*>(screen.tableView->cellForRow(index));
    }
    std::int64_t basketCount(const std::string& id) {
        for (const auto& l : basket->products()) {
            if (l.productId() == id && !l.deleted()) return l.quantity();
        }
        return 0;
    }
};

TEST_F(CheckoutScreenTest, SixSectionsWhoseEmptyOnesHaveNoHeader) {
    item("a", 12.5);
    item("b", 3.0);
    item("gone", 4.0, {}, false);
    line("a", 2);
    line("b", 1);
    line("gone", 1);
    auto screen = openScreen();
    auto& table = *screen->tableView;
    ASSERT_EQ(table.numberOfSections(), 6);
    EXPECT_EQ(table.numberOfRows(5), 2);
    EXPECT_EQ(table.numberOfRows(3), static_cast<long>(model->getDataSectionCount().size()));
    // Header heights by section: the three own-kind rows carry no title; the data rows, the
    // unavailable and the available products have one while they hold rows.
    const std::vector<ui::Float> expected{0, 0, 0, DefaultPurchaseSectionHeader::headerHeight,
                                          model->unavailableProducts().isEmpty() ? 0 : DefaultPurchaseSectionHeader::headerHeight,
                                          DefaultPurchaseSectionHeader::headerHeight};
    for (long section = 0; section < 6; ++section) {
        EXPECT_EQ(screen->heightForHeaderInSection(table, section),
                  expected[static_cast<std::size_t>(section)] == 0 ? 0.01 : expected[static_cast<std::size_t>(section)])
            << section;
        EXPECT_EQ(screen->heightForFooterInSection(table, section), 0.01) << section;
        EXPECT_EQ(screen->viewForHeaderInSection(table, section) == nullptr, expected[static_cast<std::size_t>(section)] == 0)
            << section;
    }
    // The available rows show the priced lines.
    const auto index = ui::IndexPath::forRow(0, 5);
    table.scrollToRow(index, 0, false);
    table.layoutIfNeeded();
    auto* row = dynamic_cast<CheckoutProductCell*>(table.cellForRow(index));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->productNameLabel->text(), model->getProduct(0)->name());
    EXPECT_EQ(row->productQtyLabelOnImage->text(), std::to_string(model->getProduct(0)->orderedCount()));

    // Once the checkout is let go the table is empty.
    screen->customLayer->reset();
    model.reset();
    DefaultCheckoutManager::manager().purchaseArray.clear();
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 0);
}

TEST_F(CheckoutScreenTest, TheTableSitsUnderTheFloatingBarByDeviceClass) {
    item("a", 10.0);
    line("a", 1);
    struct Case {
        ui::DeviceProfile device;
        ui::Float top;
        ui::Float popupOffset;
    };
    for (const auto& c : {Case{ui::DeviceProfile::compact(), 20, 240}, Case{ui::DeviceProfile::standard(), 20, 240},
                          Case{ui::DeviceProfile::tall(), 44, 274}, Case{ui::DeviceProfile::large(), 44, 274}}) {
        SCOPED_TRACE(c.device.name);
        useDevice(c.device);
        auto screen = openScreen();
        EXPECT_EQ(screen->tableViewToTopConstraint, c.top);
        EXPECT_EQ(screen->tableView->frame().origin.y, c.top);
        const auto insets = screen->tableView->contentInset();
        EXPECT_EQ(insets, (ui::EdgeInsets{-20, 0, -20, 0}));
        EXPECT_EQ(screen->popupMaximumHeight, c.popupOffset);
        navigation()->popViewController(false);
        settle();
    }
}

TEST_F(CheckoutScreenTest, EntryRowsOpenFromTheHeaderAndKeepWhatTheShopperTypes) {
    item("a", 10.0);
    line("a", 1);
    auto screen = openScreen();
    auto& table = *screen->tableView;
    auto& header = *purchaseLayer()->headerSummuryViewCustomLayer;
    const auto& checkoutLayer = *screen->customLayer;
    struct Row {
        long section;
        ui::Float openHeight;
        const char* title;
    };
    const std::vector<Row> rows{{0, 80, "Purchase.AddGiftCardHeader"}, {1, 150, "Purchase.AttachMembershipHeader"}};
    const auto rowAt = [&](long section) {
        const auto index = ui::IndexPath::forRow(0, section);
        table.scrollToRow(index, ui::scrollPositionTop, false);
        table.layoutIfNeeded();
        return table.cellForRow(index);
    };
    const auto expectShape = [&](const Row& row, bool open) {
        SCOPED_TRACE(row.section);
        EXPECT_EQ(table.numberOfRows(row.section), 1);
        EXPECT_EQ(screen->heightForRowAt(table, ui::IndexPath::forRow(0, row.section)), open ? row.openHeight : 0);
        const auto title = std::dynamic_pointer_cast<DefaultPurchaseSectionHeader>(screen->viewForHeaderInSection(table, row.section));
        EXPECT_EQ(title != nullptr, open);
        EXPECT_EQ(screen->heightForHeaderInSection(table, row.section), open ? 60 : 0.01);
        if (title) {
            EXPECT_EQ(title->standardLabel->text(), ResourceManager::shared().LocalizedStringBy(row.title));
        }
    };
    for (const auto& row : rows) expectShape(row, false);
    // Closed rows draw nothing over the rows below them.
    for (const auto& row : rows) {
        auto* closed = rowAt(row.section);
        ASSERT_NE(closed, nullptr);
        EXPECT_TRUE(closed->contentView()->isHidden()) << row.section;
        EXPECT_TRUE(closed->clipsToBounds()) << row.section;
    }

    // The gift-card link opens its row with the number field focused.
    header.tapGiftCardLink();
    settle();
    ASSERT_TRUE(checkoutLayer.isGiftCardSectionShowed);
    // The layer has brought the row into view and focused its field.
    {
        auto* shown = dynamic_cast<DefaultPurchaseGiftCardCell*>(table.cellForRow(ui::IndexPath::forRow(0, 0)));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->numberField->isFirstResponder());
    }
    expectShape(rows[0], true);
    auto* gift = dynamic_cast<DefaultPurchaseGiftCardCell*>(rowAt(0));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->frame().size.height, 80);
    EXPECT_FALSE(gift->contentView()->isHidden());
    png("checkout-gift-card-row-open");
    // A number the card cannot have stays in the row with the reason.
    touch().tap(*gift->numberField);
    keyboard().type("1-2");
    touch().tap(*gift->sendButton);
    settle();
    EXPECT_TRUE(model->giftCardsNumbers.empty());
    EXPECT_FALSE(gift->errorLabel->isHidden());
    EXPECT_TRUE(checkoutLayer.isGiftCardSectionShowed);
    // A good one goes with the next price call and the row closes.
    const auto pricedBefore = backend->requests("/api/carts/price").size();
    gift->numberField->setText("");
    touch().tap(*gift->numberField);
    keyboard().type(" GC4455 ");
    keyboard().pressReturn();
    settle();
    EXPECT_EQ(model->giftCardsNumbers, std::vector<std::string>{"GC4455"});
    EXPECT_FALSE(checkoutLayer.isGiftCardSectionShowed);
    expectShape(rows[0], false);
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/carts/price").size() > pricedBefore && !model->isCalculating(); }, 10));
    EXPECT_EQ(bodiesOf("/api/carts/price").back().value("giftCardsNumbers", Json()), Json::array({"GC4455"}));

    // The membership link opens the loyalty row; its number is kept for the order.
    header.tapMembershipLink();
    settle();
    ASSERT_TRUE(checkoutLayer.isLoyaltyCardSectionShowed);
    expectShape(rows[1], true);
    expectShape(rows[0], false);
    auto* loyalty = dynamic_cast<DefaultPurchaseLoyaltyCardCell*>(rowAt(1));
    ASSERT_NE(loyalty, nullptr);
    EXPECT_EQ(loyalty->frame().size.height, 150);
    png("checkout-loyalty-card-row-open");
    touch().tap(*loyalty->numberField);
    keyboard().type("4006381333931");
    touch().tap(*loyalty->sendButton);
    settle();
    EXPECT_EQ(model->membershipCard, "4006381333931");
    EXPECT_FALSE(checkoutLayer.isLoyaltyCardSectionShowed);
    expectShape(rows[1], false);
    EXPECT_EQ(model->orderBody().value("membershipCard", Json()), "4006381333931");
}

TEST_F(CheckoutScreenTest, AnEntryRowsScanButtonRaisesTheReaderForItsNumber) {
    item("a", 10.0);
    line("a", 1);
    registerCheckoutCardScreens(ui::ScreenRegistry::shared());
    auto screen = openScreen();
    auto& table = *screen->tableView;
    struct Case {
        long section;
        CheckoutCardReaderTarget target;
        const char* barText;
    };
    for (const auto& c : {Case{0, CheckoutCardReaderTarget::giftCard, "Purchase.BottomPanel.AddGiftCard"},
                          Case{1, CheckoutCardReaderTarget::membershipCard, "Purchase.BottomPanel.AttachMembership"}}) {
        SCOPED_TRACE(c.section);
        if (c.section == 0) {
            purchaseLayer()->headerSummuryViewCustomLayer->tapGiftCardLink();
        } else {
            purchaseLayer()->headerSummuryViewCustomLayer->tapMembershipLink();
        }
        // The other row closes, this one opens, the table scrolls to it and its field is focused.
        settle(2);
        const auto index = ui::IndexPath::forRow(0, c.section);
        table.scrollToRow(index, ui::scrollPositionTop, false);
        table.layoutIfNeeded();
        auto* cell = table.cellForRow(index);
        ASSERT_NE(cell, nullptr);
        ui::Button* scan = nullptr;
        if (auto* gift = dynamic_cast<DefaultPurchaseGiftCardCell*>(cell)) scan = gift->scanButton.get();
        if (auto* loyalty = dynamic_cast<DefaultPurchaseLoyaltyCardCell*>(cell)) scan = loyalty->scanButton.get();
        ASSERT_NE(scan, nullptr);
        touch().tap(*scan);
        settle();
        EXPECT_TRUE(screen->isPopUpOpened());
        EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::cardReader);
        auto reader = std::dynamic_pointer_cast<PurchaseGiftCardsReaderPopupView>(screen->popupView(DefaultCheckoutPopupState::cardReader));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->target, c.target);
        EXPECT_EQ(screen->bottomPanel->label->text(), ResourceManager::shared().LocalizedStringBy(c.barText));
        screen->hidePopupAnimation(0, false);
        settle();
    }
}

TEST_F(CheckoutScreenTest, DataRowsFollowTheChosenDetails) {
    item("a", 10.0);
    line("a", 1);
    auto screen = openScreen();
    auto* addressRow = dataRow(*screen, DefaultPurchaseDataViews::addressView);
    ASSERT_NE(addressRow, nullptr);
    EXPECT_EQ(addressRow->currentState(), PurchaseShippingDetailsViewStates::notSelected);
    EXPECT_EQ(addressRow->valueLabel->text(), "");
    EXPECT_EQ(addressRow->label->accessibilityIdentifier(), "addressTitle");

    model->shippingDetails->activeAddress = address();
    model->creditCard = card(std::nullopt);
    screen->reloadCheckout();
    addressRow = dataRow(*screen, DefaultPurchaseDataViews::addressView);
    EXPECT_EQ(addressRow->currentState(), PurchaseShippingDetailsViewStates::selected);
    EXPECT_FALSE(addressRow->valueLabel->text().empty());
    // A card without a type still names its last digits.
    auto* cardRow = dataRow(*screen, DefaultPurchaseDataViews::creditCard);
    ASSERT_NE(cardRow, nullptr);
    EXPECT_EQ(cardRow->valueLabel->text(), " 1234");
    EXPECT_EQ(cardRow->currentState(), PurchaseShippingDetailsViewStates::selected);
    // No slots loaded: the slot row shows its title only.
    auto* slotRow = dataRow(*screen, DefaultPurchaseDataViews::timeslotView);
    ASSERT_NE(slotRow, nullptr);
    EXPECT_EQ(slotRow->currentState(), PurchaseShippingDetailsViewStates::notSelected);
    EXPECT_EQ(slotRow->valueLabel->text(), "");

    // A store row while delivering home is faded.
    DefaultPurchaseDataCell storeRow;
    storeRow.purchaseObject = model;
    storeRow.setDeliveryMethodToStoreView();
    settle();
    EXPECT_EQ(storeRow.currentState(), PurchaseShippingDetailsViewStates::unavailable);
    EXPECT_DOUBLE_EQ(storeRow.mainContainer->alpha(), 0.4);
}

// The address row names the street, the house, the city, the apartment and the floor, all of it
// read on the row, in either language.
TEST_F(CheckoutScreenTest, TheAddressRowReadsAWholeAddressWithItsApartmentAndFloor) {
    item("a", 10.0);
    line("a", 1);
    struct Case {
        const char* language;
        const char* street;
        const char* city;
        const char* shown;
    };
    const Case cases[] = {{"en", "Dizengoff", "Tel Aviv", "Dizengoff 50 Tel Aviv, Apartment 7 Floor 3"},
                          {"he", "דיזנגוף", "תל אביב", "דיזנגוף 50 תל אביב, דירה 7 קומה 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        resetAppearanceDirections();
        auto screen = openScreen();
        auto full = address();
        full.set("street", db::Value(c.street));
        full.set("house", db::Value("50"));
        full.set("city", db::Value(c.city));
        full.set("apartment", db::Value("7"));
        full.set("floor", db::Value("3"));
        model->shippingDetails->activeAddress = full;
        screen->reloadCheckout();
        auto* row = dataRow(*screen, DefaultPurchaseDataViews::addressView);
        ASSERT_NE(row, nullptr);
        row->layoutIfNeeded();
        EXPECT_EQ(row->valueLabel->text(), c.shown);
        EXPECT_FALSE(row->valueLabel->currentLayout().isTruncated()) << "the address ends in an ellipsis";
        navigation()->popViewController(false);
        settle();
    }
}

// The data rows mirror with the language: the texts from the leading edge, the mark at the row's
// far (trailing) end, at the left right to left, and the "incomplete" arrow turned to point the
// reading way; the check mark never turns.
TEST_F(CheckoutScreenTest, InHebrewTheDataRowsMirrorWithTheirArrow) {
    item("a", 10.0);
    line("a", 1);
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        resetAppearanceDirections();
        const bool rtl = std::string(language) == "he";
        auto screen = openScreen();
        auto* row = dataRow(*screen, DefaultPurchaseDataViews::addressView);
        ASSERT_NE(row, nullptr);
        row->layoutIfNeeded();
        ASSERT_EQ(row->currentState(), PurchaseShippingDetailsViewStates::notSelected);
        const auto mark = row->statusImageView->frame();
        const auto card = row->mainContainer->bounds();
        const auto title = row->label->frame();
        // The mark keeps the card's inset from the trailing edge; the title starts at the other.
        EXPECT_NEAR(rtl ? mark.minX() : card.maxX() - mark.maxX(), 12, 0.5) << "the mark sits at the trailing end";
        EXPECT_NEAR(rtl ? card.maxX() - title.maxX() : title.minX(), 12, 0.5) << "the title starts at the leading edge";
        EXPECT_EQ(rtl ? title.minX() >= mark.maxX() : title.maxX() <= mark.minX(), true) << "title and mark apart";
        EXPECT_EQ(row->label->textAlignment(), rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
        EXPECT_EQ(row->statusImageView->showsImageMirrored(), rtl) << "the arrow points the reading way";

        model->shippingDetails->activeAddress = address();
        screen->reloadCheckout();
        row = dataRow(*screen, DefaultPurchaseDataViews::addressView);
        ASSERT_EQ(row->currentState(), PurchaseShippingDetailsViewStates::selected);
        EXPECT_FALSE(row->statusImageView->showsImageMirrored()) << "a check mark has no direction";
        if (rtl) png("checkout-data-rows-he");
        navigation()->popViewController(false);
        settle();
    }
}

// A row's title alone sits on the line of its mark; with a value, the title is above that line
// and the value below it.
TEST_F(CheckoutScreenTest, ADataRowsTitleAloneSitsOnItsMarksLine) {
    item("a", 10.0);
    line("a", 1);
    auto screen = openScreen();
    const auto check = [&](bool withValue) {
        SCOPED_TRACE(withValue ? "with a value" : "title only");
        auto* row = dataRow(*screen, DefaultPurchaseDataViews::addressView);
        ASSERT_NE(row, nullptr);
        row->layoutIfNeeded();
        ASSERT_EQ(row->valueLabel->text().empty(), !withValue);
        const double markLine = row->statusImageView->frame().midY();
        // A label draws its text centred on its height.
        const double titleLine = row->label->frame().midY();
        if (withValue) {
            EXPECT_LT(titleLine, markLine);
            EXPECT_GT(row->valueLabel->frame().midY(), markLine);
        } else {
            EXPECT_NEAR(titleLine, markLine, 1.0);
        }
    };
    check(false);
    model->shippingDetails->activeAddress = address();
    screen->reloadCheckout();
    check(true);
    model->shippingDetails->activeAddress.reset();
    screen->reloadCheckout();
    check(false);
    png("checkout-data-rows");
}

TEST_F(CheckoutScreenTest, BarStateFollowsTheCheckout) {
    item("a", 10.0);
    line("a", 1);
    auto screen = openScreen();
    EXPECT_EQ(checkoutBottomPanelState(model.get(), false, std::nullopt), State::normal);
    EXPECT_EQ(checkoutBottomPanelState(model.get(), true, State::normal), State::popup);
    EXPECT_EQ(checkoutBottomPanelState(model.get(), true, State::loadingDatabase), State::loadingDatabase);
    EXPECT_EQ(checkoutBottomPanelState(nullptr, false, std::nullopt), State::normal);
    EXPECT_EQ(screen->bottomPanel->lastState, State::normal);

    fillDetails(*screen);
    EXPECT_EQ(checkoutBottomPanelState(model.get(), false, State::normal), State::filled);
    EXPECT_EQ(screen->bottomPanel->lastState, State::filled);
    EXPECT_EQ(ThemeBindings::t_backgroundColor(*screen->bottomPanel),
              std::string(PurchaseTheme::BottomView::backgroundColorForFilledState));

    // A calculation that fails shows the error until the next one.
    backend.reset();
    screen->reloadPriceData();
    EXPECT_EQ(screen->bottomPanel->lastState, State::loading);
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 20));
    settle();
    EXPECT_EQ(screen->bottomPanel->lastState, State::error);
    EXPECT_EQ(ThemeBindings::t_backgroundColor(*screen->bottomPanel),
              std::string(PurchaseTheme::BottomView::disabledBackgroundColor));
}

TEST_F(CheckoutScreenTest, OpenPopupNamesWhatItAsksFor) {
    item("a", 10.0);
    line("a", 1);
    auto screen = openScreen();
    using P = DefaultCheckoutPopupState;
    const std::vector<std::pair<P, std::string>> cases{
        {P::none, ""},         {P::selector, "Purchase.BottomPanel.ShippingMethod"},
        {P::store, "Purchase.BottomPanel.Shop"}, {P::home, "Purchase.BottomPanel.Address"},
        {P::timeslot, "Purchase.BottomPanel.Delivery"}, {P::cardReader, ""},
        {P::creditCard, "Purchase.BottomPanel.CreditCard"}};
    for (const auto& [state, key] : cases) {
        const auto expected = key.empty() ? std::string() : ResourceManager::shared().LocalizedStringBy(key);
        EXPECT_EQ(PurchaseCheckoutViewController::textBottomBarPopupState(state), expected) << static_cast<int>(state);
    }
    model->currentPopupState = P::timeslot;
    screen->setIsPopUpOpened(true);
    EXPECT_EQ(screen->bottomPanel->lastState, State::popup);
    EXPECT_EQ(screen->bottomPanel->label->text(), ResourceManager::shared().LocalizedStringBy("Purchase.BottomPanel.Delivery"));
    EXPECT_FALSE(screen->bottomPanel->label->text().empty());
}

TEST_F(CheckoutScreenTest, BarRendersEachStateOnceAndYieldsToMaintenance) {
    auto bar = DefaultPurchaseBottomPanel::initFromNib();
    bar->setFrame({0, 0, 375, 60});
    bar->texts.popupText = [] { return std::string("Pick a slot"); };
    bar->setState(State::popup);
    EXPECT_EQ(bar->label->text(), "Pick a slot");
    // The same state again renders nothing.
    bar->label->setText("untouched");
    bar->setState(State::popup);
    EXPECT_EQ(bar->label->text(), "untouched");
    // Loading keeps the colour of the state before it.
    bar->setState(State::loading);
    settle();
    EXPECT_EQ(ThemeBindings::t_backgroundColor(*bar), std::string(PurchaseTheme::BottomView::backgroundColorForPopupOpenState));
    EXPECT_TRUE(bar->loadingIndicator->isAnimating());
    EXPECT_DOUBLE_EQ(bar->label->alpha(), 0);

    moduleSwitch(Platform::Data::Maintenance::enabled, true);
    foundation::NotificationCenter::defaultCenter().post(std::string(maintenanceModeChanged));
    settle();
    EXPECT_EQ(ThemeBindings::t_backgroundColor(*bar), std::string(PurchaseTheme::BottomView::disabledBackgroundColor));
    EXPECT_EQ(ThemeBindings::_text(*bar->label), std::string(PurchaseLocalized::BottomPanel::maintenanceMode));
    EXPECT_DOUBLE_EQ(bar->loadingIndicator->alpha(), 0);
    moduleSwitch(Platform::Data::Maintenance::enabled, false);
    foundation::NotificationCenter::defaultCenter().post(std::string(maintenanceModeChanged));
    settle();
    EXPECT_EQ(bar->lastState, State::loading);
    EXPECT_FALSE(ThemeBindings::_text(*bar->label).has_value());
}

TEST_F(CheckoutScreenTest, LoadingTheDatabaseAlternatesTextAndDots) {
    auto bar = DefaultPurchaseBottomPanel::initFromNib();
    bar->setFrame({0, 0, 375, 60});
    bar->setState(State::loadingDatabase);
    EXPECT_FALSE(bar->label->text().empty());
    advance(2.9);
    EXPECT_DOUBLE_EQ(bar->loadingIndicator->alpha(), 0);
    advance(0.4);  // the dots faded in after 3 s
    EXPECT_DOUBLE_EQ(bar->loadingIndicator->alpha(), 1);
    EXPECT_DOUBLE_EQ(bar->label->alpha(), 0);
    advance(3.3);  // and out again 3 s later
    EXPECT_DOUBLE_EQ(bar->loadingIndicator->alpha(), 0);
    EXPECT_DOUBLE_EQ(bar->label->alpha(), 1);
    advance(3.3);
    EXPECT_DOUBLE_EQ(bar->loadingIndicator->alpha(), 1);
    bar->setState(State::normal);
    advance(10);
    EXPECT_DOUBLE_EQ(bar->loadingIndicator->alpha(), 0);
    EXPECT_DOUBLE_EQ(bar->label->alpha(), 1);
}

TEST_F(CheckoutScreenTest, TappingTheBarAsksForWhatIsMissingThenStartsTheOrder) {
    item("a", 30.0);
    line("a", 2);
    auto screen = openScreen();
    std::vector<DefaultPurchaseDataViews> asked;
    screen->openDetailRequest = [&](DefaultPurchaseDataViews kind) { asked.push_back(kind); };
    touch().tap(*screen->bottomPanelContainer);
    settle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], DefaultPurchaseDataViews::addressView);
    EXPECT_TRUE(backend->requests("/api/orders/start").empty());

    // The address popup the bar raised closes with the shopper's choices.
    fillDetails(*screen);
    screen->hidePopupAnimation(0, false);
    settle();
    touch().tap(*screen->bottomPanelContainer);
    EXPECT_TRUE(screen->isStartingOrder());
    EXPECT_EQ(screen->bottomPanel->lastState, State::loading);
    // A second tap while the order starts sends nothing more.
    touch().tap(*screen->bottomPanelContainer);
    ASSERT_TRUE(runUntil([&] { return !screen->isStartingOrder(); }, 10));
    settle();
    EXPECT_EQ(backend->requests("/api/orders/start").size(), 1u);
    EXPECT_EQ(purchaseLayer()->page().value(), DefaultPurchaseCustomizationLayer::Page::summary);
    EXPECT_FALSE(model->orderId.empty());
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(CheckoutScreenTest, BackFromTheSummaryTheBarStartsTheOrderAgain) {
    // A small basket: the started order must be priced as the checkout was, not by other rules.
    item("a", 12.0);
    line("a", 1);
    auto screen = openScreen();
    fillDetails(*screen);
    ASSERT_TRUE(model->prices.has_value());
    const auto checkoutPrices = *model->prices;
    ASSERT_TRUE(checkoutPrices.canPurchase);
    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(screen->bottomPanel->lastState, State::filled);
        touch().tap(*screen->bottomPanelContainer);
        ASSERT_TRUE(runUntil([&] { return !screen->isStartingOrder(); }, 10));
        settle();
        EXPECT_EQ(backend->requests("/api/orders/start").size(), attempt);
        ASSERT_EQ(purchaseLayer()->page().value(), DefaultPurchaseCustomizationLayer::Page::summary);
        ASSERT_TRUE(model->prices.has_value());
        EXPECT_TRUE(model->prices->canPurchase);
        EXPECT_EQ(model->prices->total, checkoutPrices.total);
        EXPECT_EQ(model->prices->delivery, "15.00");
        // Back to the checkout.
        purchaseLayer()->nextPage();
        settle();
        ASSERT_EQ(purchaseLayer()->page().value(), DefaultPurchaseCustomizationLayer::Page::checkout);
    }
}

TEST_F(CheckoutScreenTest, AStartedOrderTheServerWillNotSellShowsTheError) {
    item("a", 12.0);
    line("a", 1);
    auto screen = openScreen();
    const auto refused = DefaultOrdersAPILayer::createOrder(
        Json{{"orderId", "7001"},
             {"createdAt", "Sat Dec 19 10:00:00 UTC 2026"},
             {"products", Json::array()},
             {"summaryPrice", {{"canPurchase", false}, {"finalPrice", "12.00"}, {"minimum", "50.00"}}}});
    ASSERT_TRUE(refused.has_value());
    model->applyStartedOrder(*refused);
    settle();
    EXPECT_EQ(model->currentError(), DefaultPurchaseAPIErrors::minimalPrice);
    EXPECT_EQ(screen->bottomPanel->lastState, State::error);
}

TEST_F(CheckoutScreenTest, ACatalogueUpdatePausesTheProductRowsThenRefreshesOnce) {
    item("a", 10.0);
    line("a", 1);
    // In the pager, whose loading overlay the refresh takes away.
    auto pager = pushPager();
    ASSERT_NE(pager, nullptr);
    auto screen = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->pageController->viewControllers().front());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    const auto& token = screen->customLayer->notificationProdToken;
    ASSERT_TRUE(token.isValid());
    centre.post(DefaultDataBaseManager::DataBaseDidBeginWriting);
    EXPECT_FALSE(token.isValid());

    purchaseLayer()->showLoadingView();
    settle();
    const auto dimming = purchaseLayer()->loadingView;
    ASSERT_NE(dimming, nullptr);
    const auto pricedBefore = backend->requests("/api/carts/price").size();
    centre.post(DefaultDataBaseManager::DataBaseDownloadFinished);
    settle();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    EXPECT_TRUE(screen->customLayer->notificationProdToken.isValid());
    EXPECT_EQ(backend->requests("/api/carts/price").size(), pricedBefore + 1);
    // The purchase flow's loading overlay fades once the products are fresh.
    EXPECT_EQ(dimming->superview(), nullptr);
}

TEST_F(CheckoutScreenTest, AnOrderThatCannotStartIsToldAndTheShopperStays) {
    item("a", 30.0);
    line("a", 2);
    auto screen = openScreen();
    fillDetails(*screen);
    backend.reset();
    touch().tap(*screen->bottomPanelContainer);
    ASSERT_TRUE(runUntil([&] { return !screen->isStartingOrder(); }, 20));
    settle();
    EXPECT_FALSE(screen->lastOrderMessage().empty());
    EXPECT_TRUE(alerts().isShowing());
    EXPECT_EQ(purchaseLayer()->page().value(), DefaultPurchaseCustomizationLayer::Page::checkout);
    EXPECT_NE(screen->bottomPanel->lastState, State::loading);
}

TEST_F(CheckoutScreenTest, ChoicesFillTheCheckoutAndTheSlotsFollowThePlace) {
    item("a", 30.0);
    line("a", 2);
    auto screen = openScreen();
    auto& choose = *screen->selections;
    const auto slotsAsked = [&] { return backend->requests("/api/order/delivery/address/12").size(); };

    // An address: its slots are asked for, and a picked one is reserved and becomes active.
    choose.selectedAddress(address());
    choose.addressDidLoad();
    ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty(); }, 10));
    EXPECT_EQ(slotsAsked(), 1u);
    std::optional<bool> picked;
    choose.handleTimeSlotReservation(0).start(rx::Observer<rx::Unit, KovaError>({
        .failed = [&](const KovaError&) { picked = false; },
        .completed = [&] { picked = true; },
    }));
    ASSERT_TRUE(runUntil([&] { return picked.has_value(); }, 10));
    ASSERT_TRUE(*picked);
    ASSERT_TRUE(model->shippingDetails->activeTimeslot);
    EXPECT_TRUE(choose.checkIfTimeSlotExpired());
    EXPECT_EQ(backend->requests("/api/order/delivery/reserve").size(), 1u);
    // The same address again keeps the reserved slot.
    choose.selectedAddress(address());
    EXPECT_TRUE(model->shippingDetails->activeTimeslot);
    // An unknown method text or the method already chosen changes nothing.
    choose.selectedMethod("drone");
    choose.selectedMethod("address");
    EXPECT_TRUE(model->shippingDetails->activeTimeslot);
    EXPECT_TRUE(backend->requests("/api/order/delivery/release").empty());

    // Fetching from a store: the slot is given back, and the store's own slots are asked for.
    choose.selectedMethod("store");
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/order/delivery/release").size() == 1; }, 10));
    EXPECT_TRUE(model->shippingDetails->timeslots.empty());
    EXPECT_FALSE(model->shippingDetails->activeTimeslot);
    FavoriteStore store;
    store.set("favoriteStoreID", std::string("3"));
    choose.selectedStore(store);
    EXPECT_EQ(choose.objectId(), "3");
    ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty(); }, 10));
    EXPECT_EQ(model->notFilledDataView(), DefaultPurchaseDataViews::timeslotView);

    // A card closes the popup a little later.
    screen->setIsPopUpOpened(true);
    choose.selectedCreditCard(card("Visa"));
    EXPECT_TRUE(screen->isPopUpOpened());
    advance(0.8);
    EXPECT_FALSE(screen->isPopUpOpened());
    ASSERT_TRUE(model->creditCard);
}

TEST_F(CheckoutScreenTest, PopupsRiseForTheDetailAndSinkOnASecondTapOrADrag) {
    item("a", 10.0);
    line("a", 1);
    // The address popup's own view comes from its nib; the page only raises and sinks it.
    ui::ScreenRegistry::shared().registerNib("PurchaseAddressesPopupView",
                                             [](std::any&) { return ui::View::make<ui::View>(); });
    auto screen = openScreen();
    const auto hidden = screen->popupContainer->frame().origin.y;

    // The order button with the address missing raises the address popup.
    touch().tap(*screen->bottomPanelContainer);
    settle();
    EXPECT_TRUE(screen->isPopUpOpened());
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::home);
    EXPECT_EQ(screen->bottomPanel->lastState, State::popup);
    EXPECT_LT(screen->popupContainer->frame().origin.y, hidden);
    const auto popup = screen->popupView(DefaultCheckoutPopupState::home);
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);

    // A second tap on the address row sinks it.
    const auto rows = model->getDataSectionCount();
    const auto at = std::find(rows.begin(), rows.end(), DefaultPurchaseDataViews::addressView) - rows.begin();
    screen->didSelectRowAt(*screen->tableView, ui::IndexPath::forRow(at, 3));
    settle();
    EXPECT_FALSE(screen->isPopUpOpened());
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::none);
    EXPECT_DOUBLE_EQ(popup->alpha(), 0);
    EXPECT_DOUBLE_EQ(screen->popupContainer->frame().origin.y, hidden);
    EXPECT_EQ(screen->bottomPanel->lastState, State::normal);

    // The card row raises its popup (no view of its own here); a drag of the table sinks it.
    screen->showPopup(DefaultCheckoutPopupState::creditCard);
    settle();
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::creditCard);
    screen->scrollViewWillBeginDragging(*screen->tableView);
    settle();
    EXPECT_FALSE(screen->isPopUpOpened());
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::none);
}

TEST(CheckoutSheetEdgeTest, ARowTheRaisedSheetWouldCutMovesWhollyAboveOrUnderIt) {
    // Rows of the page behind, in content points; the sheet's top edge 400 points below the
    // table's top, the bar's bottom 40.
    const std::vector<CheckoutRowSpan> rows{{0, 300}, {300, 420}, {420, 520}, {520, 1000}, {1000, 1100}};
    struct Case {
        const char* what;
        ui::Float offset;
        ui::Float expected;
    };
    for (const auto& c : {
             Case{"a row ending at the edge is left as it is", 120, 120},
             Case{"a row starting at the edge is left as it is", 20, 20},
             Case{"a row within half a point of the edge is not cut", 20.4, 20.4},
             Case{"a cut row that fits above the edge rises to end on it", 0, 20},
             Case{"the cut row is the one across the edge, not the first", 100, 120},
             Case{"a cut row taller than the room above goes under the sheet", 300, 120},
             Case{"a page scrolled on to a row ending at the edge is left as it is", 700, 700},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(checkoutOffsetClearOfSheet(rows, c.offset, 40, 400, -20), c.expected);
    }
    // The row taller than the room cannot go under the sheet past the table's top inset.
    EXPECT_DOUBLE_EQ(checkoutOffsetClearOfSheet({{0, 900}}, 0, 40, 400, -20), -20);
}

TEST_F(CheckoutScreenTest, TheRaisedCardSheetCutsNoRowOfThePageBehindIt) {
    for (int i = 0; i < 12; ++i) {
        item("p" + std::to_string(i), 2.0 + i);
        line("p" + std::to_string(i), 1);
    }
    auto screen = openScreen();
    auto& table = *screen->tableView;
    const auto sheetTopNow = [&] { return screen->popupContainer->frame().minY() - table.frame().minY(); };
    const ui::Float sheetTop = screen->bottomPanelContainer->frame().minY() - screen->popupMaximumHeight - table.frame().minY();
    // A product row lies across the line where the sheet's top edge will stop.
    const auto rows = table.indexPathsForVisibleRows();
    ASSERT_GE(rows.size(), 3u);
    const auto chosen = table.rectForRow(rows[rows.size() / 2]);
    ASSERT_LT(chosen.size.height, sheetTop - 64);
    table.setContentOffset({0, chosen.midY() - sheetTop});
    settle();
    const auto offsetBefore = table.contentOffset().y;

    screen->showPopup(DefaultCheckoutPopupState::creditCard);
    settle(1);
    ASSERT_TRUE(screen->isPopUpOpened());
    EXPECT_DOUBLE_EQ(sheetTopNow(), sheetTop);
    const auto offset = table.contentOffset().y;
    // The row rose to end on the sheet's edge, in full view above it.
    EXPECT_NEAR(chosen.maxY() - offset, sheetTop, 0.5);
    for (const auto* cell : table.visibleCells()) {
        const auto top = cell->frame().minY() - offset;
        const auto bottom = cell->frame().maxY() - offset;
        EXPECT_FALSE(top < sheetTop - 0.5 && bottom > sheetTop + 0.5) << "a row from " << top << " to " << bottom;
    }

    // Sunk, the page keeps to its own content: the last row can end no higher than the bar.
    screen->hidePopupAnimation(0, false);
    settle(1);
    EXPECT_FALSE(screen->isPopUpOpened());
    EXPECT_EQ(table.contentInset().bottom, -20);
    EXPECT_LE(table.contentOffset().y, table.maximumContentOffset().y);
    EXPECT_GT(table.contentOffset().y, offsetBefore);
}

TEST_F(CheckoutScreenTest, FloatingBarShowsPastTheNavigationBarHeight) {
    for (int i = 0; i < 10; ++i) {
        item("p" + std::to_string(i), 2.0 + i);
        line("p" + std::to_string(i), 1);
    }
    auto screen = openScreen();
    ASSERT_NE(screen->fakeNavBar, nullptr);
    const auto threshold = navigation()->navigationBar().bounds().size.height;
    screen->tableView->setContentOffset({0, threshold});
    settle();
    EXPECT_DOUBLE_EQ(screen->fakeNavBar->alpha(), 0);
    screen->tableView->setContentOffset({0, threshold + 1});
    settle();
    EXPECT_DOUBLE_EQ(screen->fakeNavBar->alpha(), 1);
    EXPECT_DOUBLE_EQ(screen->topViewLabel->alpha(), 0);
    screen->tableView->setContentOffset({0, 0});
    settle();
    EXPECT_DOUBLE_EQ(screen->fakeNavBar->alpha(), 0);
    EXPECT_DOUBLE_EQ(screen->topViewLabel->alpha(), 1);
    // Each appearance builds no second bar or back button.
    const auto bar = screen->fakeNavBar;
    screen->initFloatingNavigationBar();
    EXPECT_EQ(screen->fakeNavBar, bar);
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
}

TEST_F(CheckoutScreenTest, LeavingUnchangedAsksNothing) {
    item("a", 10.0);
    line("a", 2);
    auto screen = openScreen();
    touch().tap(*screen->backButton);
    settle();
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(screen->currentPurchase(), nullptr);
}

// The cross that closes the checkout stands at the bar's far end: the right in English, the
// left in Hebrew, 15 points in from the edge.
TEST_F(CheckoutScreenTest, TheCrossStandsAtTheBarsFarEndInEitherLanguage) {
    item("a", 10.0);
    line("a", 2);
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = openScreen();
        ASSERT_NE(screen->backButton, nullptr);
        const auto cross = screen->backButton->frame();
        const auto width = screen->view().bounds().width();
        if (std::string_view(language) == "he") {
            EXPECT_DOUBLE_EQ(cross.minX(), 15);
        } else {
            EXPECT_DOUBLE_EQ(width - cross.maxX(), 15);
        }
        touch().tap(*screen->backButton);
        settle();
        EXPECT_EQ(screen->currentPurchase(), nullptr) << "the cross still closes the page";
    }
}

TEST_F(CheckoutScreenTest, LeaveDialogKeepsOnlyWhatTheShopperConfirms) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        item("a", 10.0);
        line("a", 2);
        auto screen = openScreen();
        fillDetails(*screen);
        model->changeProductQty("a", 5);
        touch().tap(*screen->backButton);
        settle();
        ASSERT_TRUE(alerts().isShowing());
        EXPECT_EQ(alerts().title(), "Keep your changes?");
        EXPECT_TRUE(alerts().tap(keep ? "Keep changes" : "Discard"));
        ASSERT_TRUE(runUntil([&] { return screen->currentPurchase() == nullptr; }, 10));
        settle();
        EXPECT_EQ(basketCount("a"), keep ? 5 : 2);
        EXPECT_EQ(navigation()->viewControllers().size(), 1u);
        // The reserved slot was given back before the checkout was let go.
        EXPECT_EQ(backend->requests("/api/order/delivery/release").size(), keep ? 1u : 2u);
        // Put the basket back for the next round.
        localRealmWriterWithRealm([&](db::Database&) {
            for (auto l : basket->products()) l.set("quantity", std::int64_t{2});
        });
    }
}

TEST_F(CheckoutScreenTest, PagerShowsTheCheckoutThenTheFinishCardOfThePlacedOrder) {
    item("a", 30.0);
    line("a", 2);
    auto pager = pushPager();
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->pageController->viewControllers().size(), 1u);
    auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->pageController->viewControllers().front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentPurchase(), model);
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    fillDetails(*page);

    std::optional<bool> started;
    purchaseLayer()->startOrder().start(rx::Observer<rx::Unit, KovaError>({
        .failed = [&](const KovaError&) { started = false; },
        .completed = [&] { started = true; },
    }));
    ASSERT_TRUE(runUntil([&] { return started.has_value(); }, 10));
    ASSERT_TRUE(*started);
    purchaseLayer()->placeOrder();
    ASSERT_TRUE(runUntil([&] { return !purchaseLayer()->isPlacingOrder().value(); }, 10));
    settle();
    ASSERT_NE(pager->finishView, nullptr);
    // The card names the order that was just placed, by the retailer's number.
    ASSERT_FALSE(model->externalOrderId.empty());
    EXPECT_NE(pager->finishView->middleTextlabel->text().find(model->externalOrderId), std::string::npos);
    EXPECT_FALSE(pager->finishView->switcher->isOn());
    for (const bool on : {true, false, true}) {
        pager->finishView->switcher->setOn(on);
        pager->finishView->switcher->sendActionsForControlEvents(ui::valueChanged);
    }
    EXPECT_TRUE(pager->needsAddEventToCalendar);
    pager->finishView->switcher->setOn(false);
    pager->finishView->switcher->sendActionsForControlEvents(ui::valueChanged);
    touch().tap(*pager->finishView->confirmButton);
    settle();
    EXPECT_FALSE(purchaseLayer()->needsAddEventToCalendar);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(purchaseLayer()->checkoutLayer->currentPurchase.lock(), nullptr);
    EXPECT_EQ(pager->finishView, nullptr);
}

}  // namespace
}  // namespace kartova
