// The payment cards page against the demo backend: the cards and the active card's mark, making a
// card active, deleting through the server (the next card taking over from a deleted active
// card), the checkout's select mode, and adding a card through the default card form.
#include "kartova/profile/CreditCardViewController.hpp"

#include "demobackend/DemoBackend.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/tests/ProfilePageTest.hpp"
#include "kartova/elements/widgets/CreditCardLabel.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/profile/CreditCardPopupView.hpp"
#include "kartova/profile/PaymentCardScreens.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "security/Keychain.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "net/Session.hpp"
#include "net/SessionTask.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class RecordingHost : public CreditCardViewControllerDelegate {
public:
    void selected(const UserCreditCard& card) override { log.push_back("selected " + std::to_string(card.id())); }
    void creditCardDidSet(const UserCreditCard& card) override { log.push_back("set " + std::to_string(card.id())); }
    std::vector<std::string> log;
};

// A signed-in shopper with the three sample cards (9101, 9102, 9103), the second active, on the
// device and on the demo backend.
class CreditCardPageTest : public test::ProfilePageTest<CreditCardViewController> {
protected:
    void SetUp() override {
        ProfilePageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(signInAtTheBackend());
        registerPaymentCardScreens(ui::ScreenRegistry::shared());
    }

    /// `count` sample cards on both sides, the second (when there is one) the active card.
    void installCards(int count) {
        const auto cards = installPaymentCardSamples(count);
        backend->state().updateUser(account, [&](demo::DemoUser& user) {
            auto& list = demo::userdata::section(user, demo::userdata::kCreditCards);
            for (const auto& card : cards) list.push_back(Json{{"id", card.id()}, {"lastDigits", card.lastDigits().value_or("")}});
            if (count > 1) demo::userdata::activeOf(user)["creditCard"] = std::to_string(cards[1].id());
        });
    }

    std::shared_ptr<CreditCardViewController> open(bool selectMode = false) {
        page = std::make_shared<CreditCardViewController>();
        page->isSelectMode = selectMode;
        page->delegate = host;
        show(page, Container::navigation);
        settle();
        return page;
    }

    static std::optional<std::int64_t> activeCard() {
        const auto user = Manager::DBGetCurrentUser(false);
        const auto active = user ? user->active() : std::nullopt;
        return active ? active->creditCard() : std::nullopt;
    }
    std::optional<std::int64_t> serverActiveCard() const {
        std::optional<std::int64_t> id;
        backend->state().updateUser(account, [&](demo::DemoUser& user) {
            id = demo::userdata::integerOf(demo::userdata::activeOf(user).value("creditCard", Json()));
        });
        return id;
    }
    std::vector<std::int64_t> shownIds() const {
        std::vector<std::int64_t> ids;
        for (const auto& card : page->creditCards()) ids.push_back(card.id());
        return ids;
    }
    CreditCardCell* cell(int index) const {
        return dynamic_cast<CreditCardCell*>(page->scalledCollection->collectionView->cell(index).get());
    }
    int centre() const { return page->scalledCollection->collectionView->centerIndex; }
    /// The profile writes the SDK's session has sent and not yet had answered.
    static std::size_t profileWritesInFlight() {
        const auto session = sessionManager();
        if (!session) return 0;
        std::size_t count = 0;
        for (const auto& task : session->tasks()) {
            const auto& request = task->originalRequest();
            if (request.method == net::HttpMethod::patch && request.url.ends_with("/api/profile")) ++count;
        }
        return count;
    }

    void confirmDelete() {
        const auto button = ui::TouchDriver::centerOf(*page->scalledCollection->leftButton);
        touch().tap(button);
        settle(0.3);
        touch().tap(button);
    }

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

TEST_F(CreditCardPageTest, TheCardsShowInTheirOrderCentredOnTheMarkedActiveCard) {
    installCards(3);
    open();
    EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{9101, 9102, 9103}));
    EXPECT_EQ(centre(), 1);
    ASSERT_NE(cell(1), nullptr);
    EXPECT_EQ(cell(1)->state(), CreditCardState::active);
    EXPECT_EQ(cell(1)->cardNumberLabel->text(), "XXXX XXXX XXXX 5100");
    EXPECT_EQ(cell(0)->state(), CreditCardState::inactive);
    EXPECT_TRUE(exists("creditCard_0"));
    // The hint shows over the cards that are not the active one.
    EXPECT_EQ(page->scaledScrollTopLabelText(1), std::nullopt);
    EXPECT_EQ(page->scaledScrollTopLabelText(0), "Press and hold to choose");
    EXPECT_EQ(page->scalledCollection->bottomLabel()->text(), "Add a payment card");
}

TEST_F(CreditCardPageTest, ASingleCardHasNoHintAndNoCardsLeaveTheAddButtonInTheMiddle) {
    installCards(1);
    open();
    EXPECT_EQ(page->scaledScrollTopLabelText(0), std::nullopt);
    page.reset();

    installCards(0);
    localRealmWriter([] { Manager::DBGetCurrentUser(false)->creditCards().removeAll(); });
    open();
    EXPECT_TRUE(page->creditCards().empty());
    EXPECT_DOUBLE_EQ(page->scalledCollection->buttonProgress(), 1);
}

TEST_F(CreditCardPageTest, ALongPressMakesACardActiveOnTheServerAndTellsTheHost) {
    installCards(3);
    open();
    touch().longPress(*cell(1));
    settle();
    ASSERT_TRUE(runUntil([&] { return serverActiveCard() == 9102; }));
    page->scalledCollection->collectionView->scrollToIndex(2, false, false, false);
    settle();
    touch().longPress(*cell(2));
    settle();
    EXPECT_EQ(activeCard(), 9103);
    EXPECT_EQ(host->log.back(), "set 9103");
    EXPECT_EQ(cell(2)->state(), CreditCardState::active);
    EXPECT_TRUE(runUntil([&] { return serverActiveCard() == 9103; }));
    // A tap chooses without making active.
    touch().tap(*cell(2));
    settle();
    EXPECT_EQ(host->log.back(), "selected 9103");
}

// A second choice while the first is still unanswered: it is sent once the first is answered, so
// the server applies them in the shopper's order, and the first's answer does not undo it here.
TEST_F(CreditCardPageTest, AChoiceMadeWhileAnEarlierOneIsUnansweredStaysTheActiveCard) {
    installCards(3);
    open();
    backend->holdAnswers("/api/profile");
    page->scalledCollection->collectionView->scrollToIndex(2, false, false, false);
    settle();
    touch().longPress(*cell(2));
    settle();
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/profile").size() == 1; }));
    page->scalledCollection->collectionView->scrollToIndex(0, false, false, false);
    settle();
    touch().longPress(*cell(0));
    settle();
    EXPECT_EQ(activeCard(), 9101);
    EXPECT_EQ(profileWritesInFlight(), 1u) << "the second choice waits for the first's answer";

    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/profile").size() == 2 && profileWritesInFlight() == 0; }));
    EXPECT_EQ(serverActiveCard(), 9101);
    settle();
    EXPECT_EQ(activeCard(), 9101);
    EXPECT_EQ(host->log.back(), "set 9101");
    EXPECT_EQ(cell(0)->state(), CreditCardState::active);
}

// Deleting the active card goes through the server; the first remaining card becomes the active
// one there and here, and nothing names the deleted card any more.
TEST_F(CreditCardPageTest, DeletingTheActiveCardMakesTheFirstRemainingCardActive) {
    installCards(3);
    open();
    ASSERT_EQ(centre(), 1);
    confirmDelete();
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        return shownIds() == std::vector<std::int64_t>{9101, 9103};
    }));
    EXPECT_EQ(backend->requests("/api/creditCards/9102").size(), 1u);
    EXPECT_EQ(activeCard(), 9101);
    EXPECT_EQ(host->log.back(), "set 9101");
    EXPECT_TRUE(runUntil([&] { return serverActiveCard() == 9101; }));
    settle();
    EXPECT_EQ(centre(), 0);
    EXPECT_EQ(cell(0)->state(), CreditCardState::active);
    EXPECT_FALSE(UserCreditCard::fetchLatestCreditCard() && UserCreditCard::fetchLatestCreditCard()->id() == 9102);
}

TEST_F(CreditCardPageTest, DeletingAnotherCardKeepsTheActiveOneAndTheLastDeleteLeavesNoActiveCard) {
    installCards(2);
    open();
    page->scalledCollection->collectionView->scrollToIndex(0, false, false, false);
    settle();
    ASSERT_EQ(centre(), 0);
    confirmDelete();
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        return shownIds() == std::vector<std::int64_t>{9102};
    }));
    EXPECT_EQ(activeCard(), 9102);
    confirmDelete();
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        return shownIds().empty();
    }));
    EXPECT_EQ(activeCard(), std::nullopt) << "no card is named active once it is gone";
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->getActiveCreditCard(), std::nullopt);
}

TEST_F(CreditCardPageTest, ADeleteTheServerRefusesLeavesEveryCard) {
    installCards(3);
    // The server does not know the centred card.
    backend->state().updateUser(account, [](demo::DemoUser& user) {
        demo::userdata::removeById(demo::userdata::section(user, demo::userdata::kCreditCards), "id", 9102);
    });
    apitest::LogCapture log;
    open();
    confirmDelete();
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        const auto lines = log.lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Error occured while deleting credit card. The error message: ") != std::string::npos;
        });
    }));
    settle();
    EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{9101, 9102, 9103}));
    EXPECT_EQ(activeCard(), 9102);
}

TEST_F(CreditCardPageTest, InSelectModeATapOrALongPressChoosesAndNothingBecomesActive) {
    installCards(3);
    open(true);
    EXPECT_TRUE(page->scalledCollection->leftButton->isHidden());
    EXPECT_EQ(page->scaledScrollTopLabelText(0), std::nullopt);
    touch().tap(*cell(1));
    settle();
    touch().longPress(*cell(1));
    settle();
    EXPECT_EQ(host->log, (std::vector<std::string>{"selected 9102", "selected 9102"}));
    EXPECT_EQ(activeCard(), 9102);
}

// The default layer's card entry: the form in the popup container; OK checks it, saves the card
// on the server, and the saved card becomes the active one.
TEST_F(CreditCardPageTest, AddingACardSavesItOnTheServerAndMakesItActive) {
    installCards(2);
    open();
    touch().tap(*page->scalledCollection->rightButton);
    settle();
    auto form = page->creditCardPopupView.lock();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(page->popup, nullptr);
    EXPECT_TRUE(form->isNew);
    // A form that does not pass its checks is not sent.
    touch().tap(*page->popup->acceptButton);
    settle();
    EXPECT_TRUE(backend->requests("/api/creditCards").empty());
    EXPECT_TRUE(form->firstName->isShowingError());

    // Return moves through the names to the number, the keyboard's button on to the code.
    touch().tap(*form->firstName);
    keyboard().type("Dana");
    keyboard().pressReturn();
    keyboard().type("Levi");
    keyboard().pressReturn();
    keyboard().type("4580458045804580");
    form->nextButtonAction();
    keyboard().type("321");
    keyboard().dismiss();
    form->validDate->setText(std::string("09/30"));
    settle();
    touch().tap(*page->popup->acceptButton);
    settle();
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return page->creditCards().size() == 3;
    }));
    const auto added = page->creditCards().back();
    EXPECT_EQ(added.lastDigits(), "4580");
    EXPECT_EQ(added.type(), "Visa");
    EXPECT_EQ(added.cardExpirationDate(), "09/30");
    EXPECT_EQ(activeCard(), added.id());
    EXPECT_TRUE(runUntil([&] { return serverActiveCard() == added.id(); }));
    settle();
    EXPECT_EQ(centre(), 2);
    EXPECT_TRUE(page->popup->isClosing());
    EXPECT_EQ(page->creditCardPopupView.lock(), nullptr);
    const auto sent = backend->requests("/api/creditCards");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Json::parse(sent[0].body).at("cardNumber"), "4580458045804580");
}

// A new shopper's first card: the empty form opens from the first place, and the saved card is
// the active one although the shopper had no active choices yet.
TEST_F(CreditCardPageTest, AShoppersFirstCardComesFromTheEmptyFormAndBecomesActive) {
    ASSERT_FALSE(Manager::DBGetCurrentUser(true)->active().has_value());
    open();
    page->didSelectView(0);
    settle();
    const auto form = page->creditCardPopupView.lock();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->creditCardJson(), Json::object());
    form->firstName->setText(std::string("Dana"));
    form->lastName->setText(std::string("Levi"));
    form->creditCardNumber->setText(std::string("5100000000000008"));
    form->cvv->setText(std::string("123"));
    form->validDate->setText(std::string("11/29"));
    touch().tap(*page->popup->acceptButton);
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return page->creditCards().size() == 1;
    }));
    EXPECT_EQ(activeCard(), page->creditCards().front().id());
    EXPECT_EQ(page->creditCards().front().type(), "MasterCard");
}

TEST_F(CreditCardPageTest, ClosingAChangedFormAsksFirst) {
    installCards(1);
    open();
    touch().tap(*page->scalledCollection->rightButton);
    settle();
    // Unchanged, it closes at once.
    touch().tap(*page->popup->cancelButton);
    settle();
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(page->creditCardPopupView.lock(), nullptr);

    touch().tap(*page->scalledCollection->rightButton);
    settle();
    auto form = page->creditCardPopupView.lock();
    ASSERT_NE(form, nullptr);
    touch().tap(*form->firstName);
    keyboard().type("Dana");
    keyboard().dismiss();
    EXPECT_TRUE(form->wasChanged);
    settle();
    touch().tap(*page->popup->cancelButton);
    settle();
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().title(), "Discard this card?");
    alerts().tap("Keep editing");
    settle();
    EXPECT_NE(page->creditCardPopupView.lock(), nullptr);
    EXPECT_FALSE(page->popup->isClosing());
    touch().tap(*page->popup->cancelButton);
    settle();
    alerts().tap("Discard");
    settle();
    EXPECT_EQ(page->creditCardPopupView.lock(), nullptr);
}

}  // namespace
}  // namespace kartova

