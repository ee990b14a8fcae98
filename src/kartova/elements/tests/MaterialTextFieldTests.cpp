// The address forms' material field: help-text mode, error font, keyboard language, lines that
// grow from the leading edge and the text rectangle beside a left view.
#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInputMode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kartova {
namespace {

class MaterialTextFieldTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<ui::MaterialTextField> makeField(bool rightToLeft = false) {
        auto made = MaterialLikeTextFields::makeMaterialTextField({20, 200, 280, 50});
        if (rightToLeft) made->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
        made->setPlaceholder("Street");
        made->setBorderActiveColor(ui::Color::blueColor());
        made->setBorderInactiveColor(ui::Color::gray());
        window().addSubview(made);
        settle();
        return made;
    }
};

TEST_F(MaterialTextFieldTest, RightToLeftThePlaceholderAndErrorSitRightAndTheLineGrowsFromTheRight) {
    speak("he");
    auto field = makeField(true);
    const auto text = field->textRectForBounds(field->bounds());
    auto& placeholder = field->placeholderLabel();
    EXPECT_DOUBLE_EQ(placeholder.frame().maxX(), text.maxX());
    EXPECT_EQ(field->errorLabel().text(), "שגיאה") << "the language's error text";
    EXPECT_EQ(field->errorLabel().textAlignment(), ui::TextAlignment::right);
    EXPECT_EQ(field->activeBorderLayer()->frame(), (ui::Rect{280, 48, 0, 2})) << "collapsed at the right edge";
    EXPECT_EQ(field->errorBorderLayer()->frame().minX(), 280);

    touch().tap(*field);
    settle();
    EXPECT_EQ(field->activeBorderLayer()->frame(), (ui::Rect{0, 48, 280, 2})) << "full width while editing";
    ASSERT_TRUE(keyboard().dismiss());
    settle();
    EXPECT_EQ(field->activeBorderLayer()->frame(), (ui::Rect{280, 48, 0, 2})) << "back to the right edge";

    field->setTextAlignment(ui::TextAlignment::center);
    field->setPlaceholder("Street");
    EXPECT_NEAR(placeholder.frame().midX(), text.midX(), 0.01) << "centred on the text rectangle";
}

// An error stands under the line, clear of it, on the side the text starts from: the right one
// in Hebrew, also after the field is drawn again.
TEST_F(MaterialTextFieldTest, TheErrorSitsUnderTheLineOnTheTextsSide) {
    struct Case {
        const char* language;
        bool rightToLeft;
        ui::TextAlignment alignment;
    };
    const Case cases[] = {{"en", false, ui::TextAlignment::left},
                          {"he", true, ui::TextAlignment::right},
                          {"he", true, ui::TextAlignment::natural}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + std::string(c.alignment == ui::TextAlignment::natural ? " natural" : ""));
        speak(c.language);
        auto field = makeField(c.rightToLeft);
        field->setTextAlignment(c.alignment);
        field->showError("Please fill in this field");
        field->setNeedsDisplay();
        settle();
        const auto& error = field->errorLabel();
        const auto text = field->textRectForBounds(field->bounds());
        const ui::Float lineBottom = field->bounds().height();
        EXPECT_GE(error.frame().minY(), lineBottom + 2) << "room between the line and the error";
        EXPECT_EQ(error.textAlignment(), c.rightToLeft ? ui::TextAlignment::right : ui::TextAlignment::left);
        if (c.rightToLeft) {
            EXPECT_DOUBLE_EQ(error.frame().maxX(), text.maxX());
        } else {
            EXPECT_DOUBLE_EQ(error.frame().minX(), text.minX());
        }
        field->removeFromSuperview();
    }
}

TEST_F(MaterialTextFieldTest, AHelpTextSpansTheFieldFromTheStartOfEditingOn) {
    auto field = makeField();
    field->isAlwaysShowingErrorLabelAsInfoText = true;
    field->setErrorText("Street and number, as on your door");
    field->setNeedsDisplay();
    settle();
    auto& help = field->errorLabel();
    EXPECT_EQ(help.alpha(), 0) << "not before the shopper edits";
    EXPECT_EQ(help.frame().minX(), 0);
    EXPECT_EQ(help.frame().width(), 280);

    touch().tap(*field);
    settle();
    EXPECT_EQ(help.alpha(), 1);
    ASSERT_TRUE(keyboard().dismiss());
    field->setNeedsDisplay();
    settle();
    EXPECT_EQ(help.alpha(), 1) << "it stays after editing ends";
    EXPECT_EQ(help.text(), "Street and number, as on your door");
    EXPECT_EQ(field->errorBorderLayer()->frame().width(), 0) << "no error line for a help text";

    // Outside help-text mode editing hides the label.
    auto plain = makeField();
    touch().tap(*plain);
    settle();
    EXPECT_EQ(plain->errorLabel().alpha(), 0);
}

TEST_F(MaterialTextFieldTest, TheErrorFontIsItsOwnOrAShareOfTheFieldsFromTheNextDraw) {
    auto field = makeField();
    field->setFont(ui::Font::system(20));
    settle();
    EXPECT_DOUBLE_EQ(field->errorLabel().font().pointSize, 15) << "three quarters of the field's";
    field->setErrorFontScale(0.5);
    settle();
    EXPECT_DOUBLE_EQ(field->errorLabel().font().pointSize, 10);
    field->setErrorFont(ui::Font::system(9));
    settle();
    EXPECT_DOUBLE_EQ(field->errorLabel().font().pointSize, 9);
    field->setErrorText("");
    settle();
    EXPECT_EQ(field->errorLabel().text(), "") << "an empty error text shows an empty label";
    field->setErrorColor(ui::Color::black());
    field->setErrorText("Which street?");
    EXPECT_EQ(field->errorLabel().text(), "Which street?");
    EXPECT_EQ(field->errorLabel().textColor(), ui::Color::black());
}

TEST_F(MaterialTextFieldTest, TheTextKeepsClearOfTheLineAndOfAnOddLeftView) {
    auto field = makeField();
    struct Case {
        double leftHeight;
        double down;
    };
    for (const auto c : {Case{0, 1}, Case{20, 1}, Case{21, 1.5}}) {
        SCOPED_TRACE(c.leftHeight);
        if (c.leftHeight > 0) {
            auto left = ui::View::make<ui::View>(ui::Rect{0, 0, 20, c.leftHeight});
            field->setLeftView(left);
            field->setLeftViewMode(ui::TextFieldViewMode::always);
        }
        const auto platform = field->ui::TextField::textRectForBounds(field->bounds());
        const auto text = field->textRectForBounds(field->bounds());
        EXPECT_DOUBLE_EQ(text.minY() - platform.minY(), c.down);
        EXPECT_EQ(text.width(), platform.width());
        EXPECT_EQ(field->editingRectForBounds(field->bounds()), text);
        EXPECT_DOUBLE_EQ(field->placeholderRectForBounds(field->bounds()).minY(), text.minY() + 1);
    }
}

TEST_F(MaterialTextFieldTest, TheKeyboardIsTheFirstInstalledOneOfItsLanguage) {
    ui::TextInputMode::setActiveInputModes({{"en-US"}, {"he-IL"}, {"he-IL@sw=Hebrew-QWERTY"}});
    auto field = makeField();
    EXPECT_EQ(field->textInputMode(), std::nullopt) << "no language: the system's choice";
    field->languageCode = "he";
    EXPECT_EQ(field->textInputMode(), ui::TextInputMode{"he-IL"});
    field->languageCode = "ar";
    EXPECT_EQ(field->textInputMode(), std::nullopt) << "none installed: the system's choice";
}

}  // namespace
}  // namespace kartova
