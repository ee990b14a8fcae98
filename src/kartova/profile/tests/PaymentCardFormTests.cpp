// The payment-card form and the small payment-card view: what a stored card shows, how masked
// values behave while the shopper edits them, the scanner's road, the checks before saving, and
// where the card view puts its labels.
#include "kartova/profile/CreditCardPopupView.hpp"
#include "kartova/profile/CreditCardView.hpp"
#include "kartova/profile/PaymentCardScreens.hpp"

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "services/CardScannerViewController.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Toolbar.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

const Json kStoredCard = {{"id", 9101},          {"name", "Everyday card"}, {"cardExpirationDate", "08/28"},
                          {"lastDigits", "4242"}, {"type", "Visa"},          {"cardToken", "tok-9101"}};

// The form on a plain page, as the page's popup holds it.
class PaymentCardFormTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        registerPaymentCardScreens(ui::ScreenRegistry::shared());
    }

    std::shared_ptr<CreditCardPopupView> open(const std::optional<Json>& card = std::nullopt) {
        page = show(std::make_shared<ui::ViewController>());
        form = CreditCardPopupView::initCreditCardPopupView(card);
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        form->setFrame({0, 120, page->view().bounds().width(), 420});
        page->view().addSubview(form);
        form->layoutIfNeeded();
        return form;
    }

    static std::string text(const ui::TextField& field) { return field.text(); }
    ui::TextInput* editing() const { return ui::KeyboardDriver::currentInput(); }

    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<CreditCardPopupView> form;
};

TEST_F(PaymentCardFormTest, ANewCardFormHoldsNothingAndEveryFieldTakesTyping) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(form->isNew);
    EXPECT_EQ(form->creditCardJson(), Json::object());
    EXPECT_FALSE(form->wasChanged);
    ASSERT_EQ(form->textFields.size(), 6u);
    for (std::size_t i = 0; i < form->textFields.size(); ++i) {
        EXPECT_EQ(form->textFields[i]->tag(), 1000 + static_cast<long>(i));
        EXPECT_EQ(form->textFields[i]->returnKeyType(), i == 5 ? ui::ReturnKeyType::done : ui::ReturnKeyType::next);
    }
    EXPECT_TRUE(form->passportId->isHidden());
    EXPECT_EQ(form->firstName->placeholder(), "First name");
    EXPECT_EQ(form->creditCardNumber->placeholder(), "Card number");
    touch().tap(*form->creditCardNumber);
    EXPECT_TRUE(form->creditCardNumber->isFirstResponder());
    keyboard().type("4580 1234");
    // Only digits go in, and no more than sixteen.
    EXPECT_EQ(text(*form->creditCardNumber), "45801234");
    keyboard().type("123456789");
    EXPECT_EQ(text(*form->creditCardNumber), "4580123412345678");
    keyboard().dismiss();
    EXPECT_TRUE(form->wasChanged);
}

// A stored card's number field shows the card's masked digits, not the card's name, and stays
// as it is; the validity shows the stored month.
TEST_F(PaymentCardFormTest, AStoredCardShowsItsMaskedDigitsAndItsNumberCannotBeEdited) {
    ASSERT_TRUE(open(kStoredCard));
    EXPECT_FALSE(form->isNew);
    EXPECT_EQ(form->creditCardJson(), kStoredCard);
    EXPECT_EQ(text(*form->creditCardNumber), "XXXX XXXX XXXX 4242");
    EXPECT_EQ(text(*form->validDate), "08/28");
    touch().tap(*form->creditCardNumber);
    EXPECT_FALSE(form->creditCardNumber->isFirstResponder());
    EXPECT_FALSE(form->wasChanged);

    // A card without those members empties both fields.
    ASSERT_TRUE(open(Json{{"id", 5}, {"name", "Old card"}}));
    EXPECT_EQ(text(*form->creditCardNumber), "");
    EXPECT_EQ(text(*form->validDate), "");
}

TEST_F(PaymentCardFormTest, EditingAMaskedValueStartsEmptyAndCountsAsAChange) {
    const struct {
        const char* field;
        const char* masked;
    } cases[] = {{"cvv", "XXX"}, {"validDate", "XX/XX"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(open(kStoredCard));
        auto& field = std::string(c.field) == "cvv" ? *form->cvv : *form->validDate;
        field.setText(std::string(c.masked));
        touch().tap(field);
        EXPECT_TRUE(field.isFirstResponder()) << c.field;
        EXPECT_EQ(text(field), "") << c.field;
        EXPECT_EQ(form->textToCompare, c.masked) << c.field;
        keyboard().dismiss();
        EXPECT_TRUE(form->wasChanged) << c.field << ": left empty, the masked value is gone";
    }
}

TEST_F(PaymentCardFormTest, AStoredCardsStarredCodeIsEmptiedWhenLeft) {
    ASSERT_TRUE(open(kStoredCard));
    form->cvv->setText(std::string("***"));
    touch().tap(*form->cvv);
    EXPECT_EQ(text(*form->cvv), "***");
    keyboard().dismiss();
    EXPECT_EQ(text(*form->cvv), "");
    EXPECT_TRUE(form->wasChanged);
}

TEST_F(PaymentCardFormTest, AnEditThatEndsWithTheSameTextChangesNothing) {
    ASSERT_TRUE(open());
    touch().tap(*form->firstName);
    keyboard().type("Dana");
    keyboard().deleteBackward(4);
    keyboard().dismiss();
    EXPECT_FALSE(form->wasChanged);
    touch().tap(*form->firstName);
    keyboard().type("Dana");
    keyboard().dismiss();
    EXPECT_TRUE(form->wasChanged);
    // Once changed, the form stays changed.
    touch().tap(*form->firstName);
    keyboard().deleteBackward(4);
    keyboard().type("Dana");
    keyboard().dismiss();
    EXPECT_TRUE(form->wasChanged);
}

TEST_F(PaymentCardFormTest, ReturnAndTheKeyboardsButtonMoveTheFocusAlong) {
    ASSERT_TRUE(open());
    touch().tap(*form->firstName);
    keyboard().pressReturn();
    EXPECT_TRUE(form->lastName->isFirstResponder());
    EXPECT_EQ(text(*form->firstName), "") << "return inserts nothing";
    keyboard().pressReturn();
    EXPECT_TRUE(form->creditCardNumber->isFirstResponder());

    // The number and code keyboards carry a toolbar whose button goes number, code, validity.
    auto* toolbar = dynamic_cast<ui::Toolbar*>(form->creditCardNumber->inputAccessoryView().get());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(form->cvv->inputAccessoryView().get(), toolbar);
    ASSERT_EQ(toolbar->items().size(), 3u);
    auto& next = *toolbar->items()[1];
    EXPECT_EQ(next.title(), "Next");
    next.perform();
    EXPECT_TRUE(form->cvv->isFirstResponder());
    next.perform();
    EXPECT_TRUE(form->validDate->isFirstResponder());
    keyboard().dismiss();
}

TEST_F(PaymentCardFormTest, AScannedCardFillsTheFormThroughTheScanner) {
    const struct {
        const char* holder;
        const char* first;
        const char* last;
    } names[] = {{"DANA RUTH LEVI", "DANA", "LEVI"}, {"LEVI", "LEVI", "LEVI"}, {"", "", ""}};
    for (const auto& name : names) {
        ASSERT_TRUE(open());
        form->firstName->setText(std::string("old"));
        touch().tap(find("CreditCardPopupView_scanButton"));
        settle();
        auto* scanner = dynamic_cast<services::CardScannerViewController*>(page->presentedViewController());
        ASSERT_NE(scanner, nullptr) << "the scanner opens over the window's root";
        scanner->provideCard(services::ScannedCard{
            .cardNumber = "4580 4580 4580 4580", .cvv = "123", .cardholderName = name.holder, .expiryMonth = 1, .expiryYear = 2027});
        settle();
        EXPECT_EQ(page->presentedViewController(), nullptr) << "the scanner is dismissed";
        EXPECT_EQ(text(*form->firstName), name.first) << name.holder;
        EXPECT_EQ(text(*form->lastName), name.last) << name.holder;
        EXPECT_EQ(text(*form->cvv), "123");
        EXPECT_EQ(text(*form->validDate), "01/27");
        EXPECT_EQ(text(*form->creditCardNumber), "4580458045804580") << "a new card takes the scanned number";
    }
}

TEST_F(PaymentCardFormTest, AScanKeepsAStoredCardsNumberAndWhatTheCardDidNotShow) {
    ASSERT_TRUE(open(kStoredCard));
    form->firstName->setText(std::string("Dana"));
    form->cvv->setText(std::string("999"));
    touch().tap(find("CreditCardPopupView_scanButton"));
    settle();
    auto* scanner = dynamic_cast<services::CardScannerViewController*>(page->presentedViewController());
    ASSERT_NE(scanner, nullptr);
    scanner->provideCard(services::ScannedCard{.cardNumber = "5100 0000 0000 0008"});
    settle();
    EXPECT_EQ(text(*form->creditCardNumber), "XXXX XXXX XXXX 4242");
    EXPECT_EQ(text(*form->firstName), "Dana");
    EXPECT_EQ(text(*form->cvv), "999");
    EXPECT_EQ(text(*form->validDate), "08/28") << "no usable expiry: the month stays";

    // Cancelling only closes the scanner.
    touch().tap(find("CreditCardPopupView_scanButton"));
    settle();
    ASSERT_NE(page->presentedViewController(), nullptr);
    touch().tap(find("CardScanner_cancelButton"));
    settle();
    EXPECT_EQ(page->presentedViewController(), nullptr);
    EXPECT_EQ(text(*form->firstName), "Dana");
}

TEST_F(PaymentCardFormTest, OnlyAFullyValidFormGivesItsValues) {
    struct Form {
        const char* first;
        const char* last;
        const char* number;
        const char* cvv;
        const char* valid;
    };
    // The tests' clock reads January 2026: 01/26 is still good, 12/25 is over.
    const Form good{"Dana", "Levi", "4580458045804580", "123", "01/26"};
    ASSERT_TRUE(open());
    const auto fill = [&](const Form& values) {
        form->firstName->setText(std::string(values.first));
        form->lastName->setText(std::string(values.last));
        form->creditCardNumber->setText(std::string(values.number));
        form->cvv->setText(std::string(values.cvv));
        form->validDate->setText(std::string(values.valid));
    };
    const struct {
        Form values;
        ui::MaterialLikeTextField* refused;
    } cases[] = {
        {{"  ", "Levi", "4580458045804580", "123", "12/99"}, form->firstName.get()},
        {{"Dana", "", "4580458045804580", "123", "12/99"}, form->lastName.get()},
        {{"Dana", "Levi", "4580458045804581", "123", "12/99"}, form->creditCardNumber.get()},  // check digit
        {{"Dana", "Levi", "42", "123", "12/99"}, form->creditCardNumber.get()},
        {{"Dana", "Levi", "4580458045804580", "12", "12/99"}, form->cvv.get()},
        {{"Dana", "Levi", "4580458045804580", "123", "13/99"}, form->validDate.get()},
        {{"Dana", "Levi", "4580458045804580", "123", "12/25"}, form->validDate.get()},
        {{"Dana", "Levi", "4580458045804580", "123", ""}, form->validDate.get()},
    };
    for (const auto& c : cases) {
        fill(c.values);
        EXPECT_FALSE(form->validatedValues().has_value()) << c.values.first << c.values.number << c.values.valid;
        for (const auto& field : form->textFields) {
            if (field.get() == form->passportId.get()) continue;
            EXPECT_EQ(field->isShowingError(), field.get() == c.refused) << field->placeholder().value_or("");
        }
    }
    fill(good);
    const auto values = form->validatedValues();
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->firstName, "Dana");
    EXPECT_EQ(values->cardNumber, "4580458045804580");
    EXPECT_EQ(values->expirationDate, "01/26");
    for (const auto& field : form->textFields) EXPECT_FALSE(field->isShowingError());
}

TEST_F(PaymentCardFormTest, TheFormReadsInHebrew) {
    speak("he");
    ASSERT_TRUE(open(kStoredCard));
    EXPECT_EQ(form->firstName->placeholder(), "\u05E9\u05DD \u05E4\u05E8\u05D8\u05D9");
    // The first of each pair sits on the right.
    EXPECT_GT(form->firstName->frame().minX(), form->lastName->frame().minX());
    EXPECT_EQ(text(*form->creditCardNumber), "XXXX XXXX XXXX 4242");
}

// ---- The payment-card view ------------------------------------------------------------------

class CreditCardViewTest : public test::BrenmoorScreenTest {};

TEST_F(CreditCardViewTest, ALaidOutCardKeepsOneOfEachLabelAndFollowsItsFrame) {
    auto card = ui::View::make<CreditCardView>(ui::Rect{30, 200, 300, 190});
    card->updateData("XXXX XXXX XXXX 4242", "Dana Levi", "Visa");
    EXPECT_EQ(card->cardID, -1);
    card->layoutIfNeeded();
    ASSERT_NE(card->creditCardNumberLabel(), nullptr);
    ASSERT_NE(card->creditCardNameLabel(), nullptr);
    const auto* number = card->creditCardNumberLabel().get();
    EXPECT_EQ(number->text(), "XXXX XXXX XXXX 4242");
    EXPECT_EQ(card->creditCardNameLabel()->text(), "Dana Levi");
    EXPECT_EQ(number->textColor(), ui::Color::white());
    EXPECT_EQ(number->textAlignment(), ui::TextAlignment::center);
    EXPECT_TRUE(number->adjustsFontSizeToFitWidth());
    // Padding 0 on a 2x screen: the number spans the width, 55 high and centred; the holder
    // starts at the left edge right under it, half as wide and 20 high.
    EXPECT_EQ(number->frame(), (ui::Rect{0, 95 - 27.5, 300, 55}));
    EXPECT_EQ(card->creditCardNameLabel()->frame(), (ui::Rect{0, 95 + 27.5, 150, 20}));
    EXPECT_EQ(card->backgroundImageView()->frame(), (ui::Rect{0, 0, 300, 190}));
    EXPECT_EQ(card->backgroundImageView()->layer().cornerRadius(), 18);
    EXPECT_TRUE(card->backgroundImageView()->layer().masksToBounds());

    card->setFrame({0, 0, 200, 120});
    card->padding = 10;
    card->layoutIfNeeded();
    EXPECT_EQ(card->creditCardNumberLabel().get(), number);
    EXPECT_EQ(card->subviews().size(), 3u);
    EXPECT_EQ(number->frame(), (ui::Rect{10, 60 - 27.5, 180, 55}));
    EXPECT_EQ(card->creditCardNameLabel()->frame(), (ui::Rect{20, 60 + 27.5 + 40, 90, 20}));
}

TEST_F(CreditCardViewTest, OnTheSmallestPhonesTheLabelsKeepTheirPointHeights) {
    useDevice(ui::DeviceProfile::compact());
    auto card = ui::View::make<CreditCardView>(ui::Rect{0, 0, 300, 190});
    card->layoutIfNeeded();
    EXPECT_EQ(card->creditCardNumberLabel()->frame().height(), 45);
    EXPECT_EQ(card->creditCardNameLabel()->frame().height(), 16);
}

TEST_F(CreditCardViewTest, AnotherPaymentMeansIsAFramedWhiteCardAroundItsPicture) {
    auto card = ui::View::make<CreditCardView>(ui::Rect{0, 0, 200, 120});
    card->isCreditCard = false;
    card->layoutIfNeeded();
    EXPECT_EQ(card->creditCardNumberLabel(), nullptr);
    EXPECT_EQ(card->backgroundColor(), ui::Color::white());
    EXPECT_EQ(card->layer().cornerRadius(), 20);
    EXPECT_EQ(card->layer().borderWidth(), 4);
    ASSERT_NE(card->paymeanTypeImage(), nullptr);
    EXPECT_EQ(card->paymeanTypeImage()->frame(), (ui::Rect{25, 15, 150, 90}));
    EXPECT_EQ(card->paymeanTypeImage()->contentMode(), ui::ContentMode::scaleAspectFit);
    EXPECT_FALSE(card->paymeanTypeImage()->isUserInteractionEnabled());
}

}  // namespace
}  // namespace kartova
