// The address, store and card popups on the checkout page, driven through the profile pages
// they host, against the demo backend's profile service.
#include "CheckoutTest.hpp"

#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/popups/PurchaseAddressesPopupView.hpp"
#include "kartova/checkout/popups/PurchaseCreditCardPopupView.hpp"
#include "kartova/checkout/popups/PurchaseStoresPopupView.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/DefaultPurchaseDataCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/profile/AddressCardFrameCell.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/elements/widgets/CreditCardLabel.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <algorithm>
#include <string>

namespace kartova {
namespace {

using State = DefaultPurchaseBottomPanelStates;

class CheckoutCardPopupsTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        layer->apiCustomizationLayer()->setOrderAPILayer(orders);
        registerCheckoutCardScreens(ui::ScreenRegistry::shared());
        // The catalogue's selected store: an address of that store switches the catalogue at once.
        create("Store", {{"storeId", "s1"}, {"storeName", "Centrum"}, {"storeIsSelected", true}});
        create("Store", {{"storeId", "s2"}, {"storeName", "Noord"}});
        account = *backend->state().findUser("ann@example.com");
        // The server knows addresses 12 and 13; 14 exists only on this device.
        backend->state().updateUser(account, [](demo::DemoUser& user) {
            user.data["addresses"] = Json::array({{{"addressId", 12}, {"city", "Haarlem"}, {"storeId", "s1"}},
                                                  {{"addressId", 13}, {"city", "Leiden"}, {"storeId", "s1"}}});
            user.data["creditCards"] = Json::array({{{"id", 77}}, {{"id", 78}}});
            // The server's active choices are the device's: an answer to any profile write carries them.
            user.data["profile"]["active"] = {{"address", 12}, {"creditCard", 77}};
        });
        localRealmWriterWithRealm([](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            const auto address = [&](std::int64_t id, const char* city, bool delivers) {
                user.addresses().append(UserAddress(database.create(
                    "UserAddress",
                    {{"addressId", id}, {"name", city}, {"city", city}, {"street", "Markt"}, {"house", "1"},
                     {"storeId", "s1"}, {"isDeliveryAvailable", delivers},
                     {"createdAt", "2026-12-0" + std::to_string(id - 11) + "T10:00:00.000Z"}},
                    db::UpdatePolicy::all)));
            };
            address(12, "Haarlem", true);
            address(13, "Leiden", true);
            address(14, "Delft", true);
            address(15, "Gouda", false);
            for (const auto& [id, digits] : {std::pair{77, "1234"}, std::pair{78, "9876"}}) {
                user.creditCards().append(UserCreditCard(database.create(
                    "UserCreditCard", {{"id", id}, {"name", "Visa"}, {"lastDigits", digits}}, db::UpdatePolicy::all)));
            }
            user.setLink("active", database.create("ActiveUserSection", {{"address", 12}, {"creditCard", 77}}));
        });
        item("a", 10.0);
        line("a", 1);
    }

    std::shared_ptr<PurchaseCheckoutViewController> openScreen() {
        auto screen = showCheckoutPage();
        model->shippingDetails->activeAddress = UserAddress::getAddress(12);
        // A suggestion reply arriving later would redraw the bar over what a tap sets.
        EXPECT_TRUE(runUntil([&] { return *orders->answered == orders->asked; }, 10));
        settle();
        return screen;
    }

    template <class Popup>
    std::shared_ptr<Popup> open(PurchaseCheckoutViewController& screen, DefaultCheckoutPopupState state) {
        screen.showPopup(state);
        settle();
        EXPECT_TRUE(screen.isPopUpOpened());
        return std::dynamic_pointer_cast<Popup>(screen.popupView(state));
    }

    /// The card in the middle of the card page's carousel.
    static CreditCardCell* centredCard(CreditCardViewController& page) {
        const auto& carousel = *page.scalledCollection->collectionView;
        return dynamic_cast<CreditCardCell*>(carousel.cell(carousel.centerIndex).get());
    }

    /// Taps the address card named `name` as the shopper does: a card beside the middle one is
    /// brought to the middle by a first tap, and the middle card is chosen by a tap.
    void tapCard(AddressViewController& page, const std::string& name) {
        const auto names = cardNames(page);
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) {
            ADD_FAILURE() << "no card " << name;
            return;
        }
        const int index = static_cast<int>(it - names.begin());
        auto& cards = *page.scalledCollection->collectionView;
        if (page.scalledCollection->scalledLayout->targetIndex != index) {
            cards.scrollToIndex(index, false, false, false);
            settle(0.5);
        }
        if (page.scalledCollection->scalledLayout->targetIndex != index) {
            const auto side = cards.cell(index);
            ASSERT_NE(side, nullptr);
            touch().tap(*side);
            settle(1);
        }
        ASSERT_EQ(page.scalledCollection->scalledLayout->targetIndex, index);
        const auto card = cards.cell(index);
        ASSERT_NE(card, nullptr);
        touch().tap(*card);
        // The card dips under the finger before it counts as chosen.
        settle(0.3);
    }

    /// The names of the addresses the carousel shows, in its order.
    static std::vector<std::string> cardNames(AddressViewController& page) {
        std::vector<std::string> list;
        if (!page.addressesList) return list;
        for (const auto& address : *page.addressesList) list.push_back(address.name().value_or(""));
        return list;
    }

    /// The names shown on the carousel's cards now on screen.
    static std::vector<std::string> shownNames(AddressViewController& page) {
        std::vector<std::pair<int, std::string>> shown;
        for (const auto& cell : page.scalledCollection->collectionView->visibleCells) {
            if (auto* card = dynamic_cast<AddressCardFrameCell*>(cell.get()); card && card->nameLabel) {
                shown.emplace_back(cell->index, card->nameLabel->text());
            }
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> names;
        for (const auto& entry : shown) names.push_back(entry.second);
        return names;
    }

    std::int64_t checkoutAddress() const {
        return model->shippingDetails->activeAddress ? model->shippingDetails->activeAddress->addressId() : -1;
    }

    std::int64_t account = 0;
    std::shared_ptr<test::CountingOrdersLayer> orders = std::make_shared<test::CountingOrdersLayer>();
};

TEST_F(CheckoutCardPopupsTest, TheAddressPageListsOnlyAddressesWithDelivery) {
    auto screen = openScreen();
    const auto popup = open<PurchaseAddressesPopupView>(*screen, DefaultCheckoutPopupState::home);
    ASSERT_NE(popup, nullptr);
    const auto& page = popup->addressesVC;
    EXPECT_TRUE(page->isSelectMode);
    EXPECT_EQ(page->parent(), screen.get());
    EXPECT_EQ(cardNames(*page), (std::vector<std::string>{"Haarlem", "Leiden", "Delft"}));
    // The carousel opens on the shopper's active address; no delete button, no hint over a card.
    EXPECT_EQ(shownNames(*page), (std::vector<std::string>{"Haarlem", "Leiden"}));
    EXPECT_TRUE(page->scalledCollection->leftButton->isHidden());
    EXPECT_EQ(page->scaledScrollTopLabelText(1), std::nullopt);
}

TEST_F(CheckoutCardPopupsTest, PickingTheCheckoutsAddressClosesThePopupAtOnce) {
    auto screen = openScreen();
    const auto popup = open<PurchaseAddressesPopupView>(*screen, DefaultCheckoutPopupState::home);
    ASSERT_NE(popup, nullptr);
    const auto changesBefore = backend->requests("/api/profile").size();
    tapCard(*popup->addressesVC, "Haarlem");
    settle();
    EXPECT_FALSE(screen->isPopUpOpened());
    EXPECT_EQ(checkoutAddress(), 12);
    EXPECT_EQ(backend->requests("/api/profile").size(), changesBefore);
    // Sunk, the popup no longer hears its page.
    EXPECT_TRUE(popup->addressesVC->delegate.expired());
}

TEST_F(CheckoutCardPopupsTest, AnAddressTheServerTakesBecomesTheCheckoutsAndClosesThePopup) {
    auto screen = openScreen();
    const auto popup = open<PurchaseAddressesPopupView>(*screen, DefaultCheckoutPopupState::home);
    ASSERT_NE(popup, nullptr);
    // The bar and the checkout are read while the server still has the choice.
    backend->holdAnswers("/api/profile");
    tapCard(*popup->addressesVC, "Leiden");
    EXPECT_EQ(screen->bottomPanel->lastState, State::loadingDatabase);
    settle(1);
    EXPECT_EQ(checkoutAddress(), 12) << "told of the address only once it is active";
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !popup->addressesVC->isActivating(); }, 10));
    settle();
    EXPECT_EQ(checkoutAddress(), 13);
    EXPECT_FALSE(screen->isPopUpOpened());
    EXPECT_FALSE(alerts().isShowing());
    const auto server = backend->state().user(account)->data;
    EXPECT_EQ(server.value("profile", Json::object()).value("active", Json::object()).value("address", Json()), Json(13));
}

TEST_F(CheckoutCardPopupsTest, AnAddressTheServerRefusesLeavesTheOldAddressAndSaysWhy) {
    auto screen = openScreen();
    model->shippingDetails->activeAddress = UserAddress::getAddress(12);
    const auto popup = open<PurchaseAddressesPopupView>(*screen, DefaultCheckoutPopupState::home);
    ASSERT_NE(popup, nullptr);
    // Delft is on this device only: the server will not make it active.
    backend->holdAnswers("/api/profile");
    tapCard(*popup->addressesVC, "Delft");
    EXPECT_EQ(screen->bottomPanel->lastState, State::loadingDatabase);
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !popup->addressesVC->isActivating(); }, 10));
    // Long past the tap, too: the refused address is never chosen.
    settle(1);
    EXPECT_EQ(checkoutAddress(), 12);
    EXPECT_EQ(ActivationUtility::findActive<UserAddress>()->addressId(), 12);
    EXPECT_NE(screen->bottomPanel->lastState, State::loadingDatabase);
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().message(),
              ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::addressActivationFailed));
    // The shopper can pick again from the open popup.
    EXPECT_TRUE(screen->isPopUpOpened());
}

// An address whose record goes from this device while the server makes it the active one: the
// checkout's loading still ends, with the popup open (its page tells the popup) and with the
// popup sunk meanwhile (the page has no host, and the checkout ends its own loading); the
// checkout holds an address the device has, and no failure is told.
class CheckoutGoneAddressTest : public CheckoutCardPopupsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CheckoutGoneAddressTest, AnAddressGoneWhileItsActivationRunsStillEndsTheCheckoutsLoading) {
    const bool sunk = GetParam();
    // The purchase screen as the buy button pushes it, its checkout page first.
    registerCheckoutScreens(ui::ScreenRegistry::shared());
    show(std::make_shared<ui::ViewController>(), Container::navigation);
    auto pager = ui::ScreenRegistry::shared().instantiate<PurchaseMainViewController>("Purchase", "PurchaseMainViewController");
    ASSERT_NE(pager, nullptr);
    navigation()->pushViewController(pager, false);
    settle();
    const auto purchase = DefaultPurchaseCustomizationLayer::current();
    ASSERT_NE(purchase, nullptr);
    model = purchase->checkoutModel();
    ASSERT_TRUE(model && runUntil([&] { return !model->isCalculating(); }, 10));
    EXPECT_TRUE(runUntil([&] { return *orders->answered == orders->asked; }, 10));
    settle();
    model->shippingDetails->activeAddress = UserAddress::getAddress(12);
    auto screen = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager->checkoutVC);
    ASSERT_NE(screen, nullptr);
    const auto popup = open<PurchaseAddressesPopupView>(*screen, DefaultCheckoutPopupState::home);
    ASSERT_NE(popup, nullptr);
    const auto sentBefore = backend->requests("/api/profile").size();
    backend->holdAnswers("/api/profile");
    tapCard(*popup->addressesVC, "Leiden");
    ASSERT_EQ(screen->bottomPanel->lastState, State::loadingDatabase);
    ASSERT_TRUE(purchase->loadingView && purchase->loadingView->superview()) << "the purchase screen dims";
    // The server has taken the change; its answer is held while the address goes away.
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/profile").size() > sentBefore; }, 10));
    if (sunk) {
        screen->hidePopupAnimation(0, true);
        settle(1);
        ASSERT_FALSE(screen->isPopUpOpened());
        ASSERT_TRUE(popup->addressesVC->delegate.expired());
    }
    // Meanwhile the address's record goes from this device (another device deleted it, and the
    // sync took it away).
    const auto leiden = UserAddress::getAddress(13);
    ASSERT_TRUE(leiden);
    localRealmWriterWithRealm([&](db::Database& database) { database.remove(*leiden); });
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !popup->addressesVC->isActivating(); }, 10));
    settle(1);
    EXPECT_NE(screen->bottomPanel->lastState, State::loadingDatabase);
    EXPECT_TRUE(!purchase->loadingView || !purchase->loadingView->superview()) << "no longer dimmed";
    EXPECT_TRUE(pager->view().isUserInteractionEnabled());
    // The checkout holds an address this device has: the one it had, or the record the
    // server's answer brought back.
    ASSERT_TRUE(model->shippingDetails->activeAddress);
    const auto kept = model->shippingDetails->activeAddress->addressId();
    EXPECT_TRUE(kept == 12 || kept == 13) << kept;
    EXPECT_TRUE(UserAddress::getAddress(kept)) << kept;
    EXPECT_FALSE(alerts().isShowing()) << alerts().message().value_or("");
}

INSTANTIATE_TEST_SUITE_P(PopupOpenOrSunk, CheckoutGoneAddressTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "sunk" : "open"; });

TEST_F(CheckoutCardPopupsTest, ARefusalArrivingAfterThePickPutsTheOldAddressBack) {
    auto screen = openScreen();
    const auto popup = open<PurchaseAddressesPopupView>(*screen, DefaultCheckoutPopupState::home);
    ASSERT_NE(popup, nullptr);
    // The pick reaches the checkout before the server answers; then the server refuses.
    popup->willStartLoadingAddress();
    popup->selectAddress(2, *UserAddress::getAddress(14));
    EXPECT_EQ(checkoutAddress(), 14);
    const auto fourteen = UserAddress::getAddress(14);
    popup->didEndLoadingAddress(fourteen ? &*fourteen : nullptr, KovaError{std::nullopt, "No address 14 of this user", 404});
    settle();
    EXPECT_EQ(checkoutAddress(), 12);
    EXPECT_TRUE(alerts().isShowing());
}

TEST_F(CheckoutCardPopupsTest, APickedCardIsTheCheckoutsAndThePopupSinksSevenTenthsLater) {
    auto screen = openScreen();
    model->creditCard = std::nullopt;
    const auto popup = open<PurchaseCreditCardPopupView>(*screen, DefaultCheckoutPopupState::creditCard);
    ASSERT_NE(popup, nullptr);
    // The checkout has no card while the shopper's active card is 77: no check mark.
    EXPECT_FALSE(popup->creditCardVC->shouldShowCheckMarkForActiveCard);
    ASSERT_EQ(popup->creditCardVC->creditCards().size(), 2u);
    auto* card = centredCard(*popup->creditCardVC);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->index, 0) << "the active card is centred";
    touch().tap(*card);
    // The carousel reports the tap once the card's press animation is over.
    settle(0.2);
    ASSERT_TRUE(model->creditCard.has_value());
    EXPECT_EQ(model->creditCard->id(), 77);
    EXPECT_TRUE(popup->creditCardVC->shouldShowCheckMarkForActiveCard);
    settle(0.5);
    EXPECT_TRUE(screen->isPopUpOpened());
    settle(0.2);
    EXPECT_FALSE(screen->isPopUpOpened());
}

// A card the card page makes the checkout's (as a retailer's card check reports it) sinks the
// popup 0.7 s later, and the card row then names it instead of still asking for a card.
TEST_F(CheckoutCardPopupsTest, ACardSetFromThePageIsNamedOnTheCardRowOnceThePopupSinks) {
    auto screen = openScreen();
    model->creditCard = std::nullopt;
    screen->reloadCheckout();
    const auto popup = open<PurchaseCreditCardPopupView>(*screen, DefaultCheckoutPopupState::creditCard);
    ASSERT_NE(popup, nullptr);
    const auto rows = model->getDataSectionCount();
    const auto at = std::find(rows.begin(), rows.end(), DefaultPurchaseDataViews::creditCard);
    ASSERT_NE(at, rows.end());
    const auto index = ui::IndexPath::forRow(at - rows.begin(), DefaultCheckoutViewCustomLayer::shippingSection);
    const auto cardRowValue = [&] {
        screen->tableView->scrollToRow(index, 0, false);
        screen->tableView->layoutIfNeeded();
        auto* row = dynamic_cast<DefaultPurchaseDataCell*>(screen->tableView->cellForRow(index));
        return row && row->valueLabel ? row->valueLabel->text() : std::string("no row");
    };
    EXPECT_EQ(cardRowValue().find("9876"), std::string::npos);

    const auto& cards = popup->creditCardVC->creditCards();
    const auto other = std::find_if(cards.begin(), cards.end(), [](const auto& c) { return c.id() == 78; });
    ASSERT_NE(other, cards.end());
    popup->creditCardDidSet(*other);
    settle(1);
    EXPECT_FALSE(screen->isPopUpOpened());
    ASSERT_TRUE(model->creditCard.has_value());
    EXPECT_NE(cardRowValue().find("9876"), std::string::npos) << cardRowValue();
}

// In Hebrew a card's masked number keeps its reading order (the "X" groups, then the digits).
TEST_F(CheckoutCardPopupsTest, InHebrewTheCardMaskReadsAsWritten) {
    speak("he");
    resetAppearanceDirections();
    auto screen = openScreen();
    const auto cards = open<PurchaseCreditCardPopupView>(*screen, DefaultCheckoutPopupState::creditCard);
    ASSERT_NE(cards, nullptr);
    auto* card = centredCard(*cards->creditCardVC);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardNumberLabel->text(), "XXXX XXXX XXXX 1234");
    png("checkout-card-popup-he");
}

// The popup is no taller than a card: the centred card stands beside the add button, in either
// language, rather than under it, and the neighbouring card only peeks in at the edge.
TEST_F(CheckoutCardPopupsTest, TheAddButtonStandsBesideTheCentredCard) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        resetAppearanceDirections();
        auto screen = openScreen();
        const auto popup = open<PurchaseCreditCardPopupView>(*screen, DefaultCheckoutPopupState::creditCard);
        ASSERT_NE(popup, nullptr);
        auto* card = centredCard(*popup->creditCardVC);
        ASSERT_NE(card, nullptr);
        const auto& add = popup->creditCardVC->scalledCollection->rightButton;
        ASSERT_NE(add, nullptr);
        ASSERT_FALSE(add->isHidden());
        const auto addArea = add->convertRectTo(add->bounds(), nullptr);
        for (const auto& shown : popup->creditCardVC->scalledCollection->collectionView->visibleCells) {
            const auto cardArea = shown->convertRectTo(shown->bounds(), nullptr);
            EXPECT_FALSE(cardArea.intersects(addArea)) << "card " << shown->index << " " << cardArea.minX() << ".."
                                                        << cardArea.maxX() << ", button " << addArea.minX() << ".."
                                                        << addArea.maxX();
        }
        const auto cardArea = card->convertRectTo(card->bounds(), nullptr);
        // Still a card the shopper reads: most of the popup's width.
        EXPECT_GT(cardArea.width(), 0.55 * popup->bounds().width());
        screen->hidePopupAnimation(0, false);
        settle(1);
    }
}

TEST_F(CheckoutCardPopupsTest, AChosenStoreBecomesTheCheckoutsShop) {
    localRealmWriterWithRealm([](db::Database& database) {
        auto user = *Manager::DBGetCurrentUser(false, &database);
        for (const char* id : {"s1", "s2"}) {
            user.kartovaUserFavoriteStores().append(
                FavoriteStore(database.create("FavoriteStore", {{"favoriteStoreID", id}}, db::UpdatePolicy::all)));
        }
        user.setLink("favoriteStore", *database.object<FavoriteStore>(db::Value(std::string("s1"))));
    });
    auto screen = openScreen();
    const auto popup = open<PurchaseStoresPopupView>(*screen, DefaultCheckoutPopupState::store);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->storesVC->stores().size(), 2u);
    EXPECT_EQ(popup->storesVC->stores()[1].favoriteStoreID(), "s2");
    // The active store is chosen at once; another one half a second after it became active.
    auto& carousel = *popup->storesVC->scalledCollection->collectionView;
    carousel.scrollToIndex(1, false, false, false);
    settle();
    ASSERT_NE(carousel.cell(1), nullptr);
    touch().tap(*carousel.cell(1));
    settle(0.2);
    EXPECT_FALSE(model->shippingDetails->activeShop.has_value());
    settle(0.6);
    ASSERT_TRUE(model->shippingDetails->activeShop.has_value());
    EXPECT_EQ(model->shippingDetails->activeShop->favoriteStoreID(), "s2");
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->getActiveFavoriteStore()->favoriteStoreID(), "s2");
}

}  // namespace
}  // namespace kartova
