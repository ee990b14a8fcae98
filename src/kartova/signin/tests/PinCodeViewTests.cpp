// The SMS code entry's layout and its normal and error looks.
#include "kartova/elements/widgets/PinCodeTextField.hpp"
#include "kartova/signin/PinCodeView.hpp"
#include "support/KartovaTest.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class PinCodeViewTest : public test::KartovaTest {
protected:
    std::shared_ptr<PinCodeView> pin = ui::View::make<PinCodeView>(ui::Rect{0, 0, 200, 100});
    PinCodeTextField& field() { return *pin->pinCodeTextField(); }
    ui::Label& message() { return *pin->messageLabel(); }
};

TEST_F(PinCodeViewTest, TheCodeOverTheMessage) {
    pin->layoutIfNeeded();
    EXPECT_EQ(field().frame(), (ui::Rect{0, 0, 200, 58}));
    EXPECT_EQ(message().frame(), (ui::Rect{0, 75, 200, 25}));
    EXPECT_EQ(message().textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(pin->digitsNumber(), 4);
    pin->setDigitsNumber(6);
    EXPECT_EQ(field().digitsNumber(), 6);
}

TEST_F(PinCodeViewTest, TheErrorLookAndBack) {
    pin->digitsColor = ui::Color::blueColor();
    pin->setMessageText(std::string("Wrong code"));
    pin->changeStateTo(PinCodeState::error);
    // No error colours set: red dashes, the field's default digits colour.
    EXPECT_EQ(field().dashesColor(), ui::Color::redColor());
    EXPECT_EQ(field().textColor(), ui::Color::black());
    EXPECT_EQ(message().alpha(), 1);
    EXPECT_EQ(message().text(), "Wrong code");

    pin->changeStateTo(PinCodeState::normal);
    EXPECT_EQ(field().dashesColor(), ui::Color::black());
    EXPECT_EQ(field().textColor(), ui::Color::blueColor());
    EXPECT_EQ(message().alpha(), 0);

    // Colours set later show at once in the look on screen.
    pin->setDashesColor(ui::Color::greenColor());
    EXPECT_EQ(field().dashesColor(), ui::Color::greenColor());
    pin->setDashesErrorColor(std::nullopt);
    pin->digitsErrorColor = ui::Color::gray();
    pin->changeStateTo(PinCodeState::error);
    EXPECT_EQ(field().dashesColor(), ui::Color::redColor());
    EXPECT_EQ(field().textColor(), ui::Color::gray());
}

TEST_F(PinCodeViewTest, TheLookOnScreenIsNotAppliedAgain) {
    pin->changeStateTo(PinCodeState::error);
    field().setDashesColor(ui::Color::blueColor());
    pin->changeStateTo(PinCodeState::error);
    EXPECT_EQ(field().dashesColor(), ui::Color::blueColor());
    pin->setMessageText(std::nullopt);
    EXPECT_EQ(message().text(), "");
}

TEST_F(PinCodeViewTest, ClearEmptiesTheCode) {
    field().setText("12");
    EXPECT_EQ(pin->text(), "12");
    pin->clear();
    EXPECT_EQ(pin->text(), "");
}

}  // namespace
}  // namespace kartova
