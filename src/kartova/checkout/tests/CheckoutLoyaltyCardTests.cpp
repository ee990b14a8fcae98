// The loyalty card row: the typed number is stored in the checkout as it is and sent with the
// order; scanning, editing and the privacy link.
#include "CheckoutTest.hpp"

#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/Button.hpp"
#include "ui/testkit/TouchDriver.hpp"

namespace kartova {
namespace {

class LoyaltyCardTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        openCheckout();
        page = show(std::make_shared<ui::ViewController>());
        cell = ui::View::make<DefaultPurchaseLoyaltyCardCell>();
        cell->setFrame({0, 100, 375, 150});
        page->view().addSubview(cell);
        cell->host.setMembershipCard = [this](const std::string& number) {
            model->membershipCard = number;
            calls.push_back("close section");
        };
        cell->host.openCardReader = [this] { calls.push_back("card reader"); };
        cell->host.hidePopup = [this] { calls.push_back("hide popup"); };
        cell->host.showInfo = [this] { calls.push_back("info"); };
        cell->layoutIfNeeded();
    }
    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<DefaultPurchaseLoyaltyCardCell> cell;
    std::vector<std::string> calls;
};

// The placeholder names 13 digits, but any entry goes to the checkout exactly as typed, closes
// the row and is sent with the order.
TEST_F(LoyaltyCardTest, AnyTypedNumberIsTakenAsItIsAndSentWithTheOrder) {
    for (const std::string typed : {"123456789012", "12345678901234", "12345678901AB", " 1234567890123 ", "1234567890123"}) {
        SCOPED_TRACE(typed);
        model->membershipCard.reset();
        cell->numberField->becomeFirstResponder();
        calls.clear();
        cell->numberField->setText(typed);
        touch().tap(*cell->sendButton);
        EXPECT_EQ(model->membershipCard, typed);
        EXPECT_EQ(calls, std::vector<std::string>{"close section"});
        EXPECT_FALSE(cell->numberField->isFirstResponder());
        EXPECT_EQ(model->orderBody().value("membershipCard", ""), typed);
    }
}

TEST_F(LoyaltyCardTest, TheReturnKeySendsLikeTheButtonAndAnEmptyFieldSendsNothing) {
    cell->numberField->setText("");
    EXPECT_TRUE(cell->textFieldShouldReturn(*cell->numberField));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(model->orderBody().contains("membershipCard"));
    cell->numberField->setText("9876543210987");
    EXPECT_TRUE(cell->textFieldShouldReturn(*cell->numberField));
    EXPECT_EQ(model->membershipCard, "9876543210987");
}

TEST_F(LoyaltyCardTest, EditingClosesTheOpenPopupAndScanOpensTheCardReader) {
    cell->textFieldDidBeginEditing(*cell->numberField);
    touch().tap(*cell->scanButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide popup", "card reader"}));
}

TEST_F(LoyaltyCardTest, ThePrivacyLinkShowsTheInformationPopupInsteadOfLeaving) {
    EXPECT_FALSE(cell->shouldInteractWithURL(*cell->privacyTextView, "https://example.com/privacy", {0, 1}));
    EXPECT_EQ(calls, std::vector<std::string>{"info"});
}

}  // namespace
}  // namespace kartova
