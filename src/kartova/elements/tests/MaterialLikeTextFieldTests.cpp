#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

using AnimationType = ui::MaterialLikeTextField::AnimationType;

class MaterialLikeTextFieldTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<ui::MaterialLikeTextField> makeField() {
        auto made = MaterialLikeTextFields::make({20, 200, 280, 50});
        made->setPlaceholder("Email");
        made->setBorderActiveColor(ui::Color::blueColor());
        made->setBorderInactiveColor(ui::Color::gray());
        made->setAnimationCompletionHandler([this](AnimationType type) { animations.push_back(type); });
        window().addSubview(made);
        settle();
        return made;
    }
    double errorLineWidth() const { return field->errorBorderLayer()->frame().width(); }
    double activeLineWidth() const { return field->activeBorderLayer()->frame().width(); }
    bool errorShown() const { return field->errorLabel().alpha() == 1 && errorLineWidth() == field->frame().width(); }
    bool errorHidden() const { return field->errorLabel().alpha() == 0 && errorLineWidth() == 0; }

    std::shared_ptr<ui::MaterialLikeTextField> field;
    std::vector<AnimationType> animations;
};

TEST_F(MaterialLikeTextFieldTest, AnErrorStaysThroughRedrawsUntilEditingStarts) {
    field = makeField();
    field->showError("");
    settle();
    EXPECT_EQ(field->errorLabel().text(), "Error") << "a blank text shows the language's error text";
    EXPECT_TRUE(errorShown());
    EXPECT_EQ(animations, std::vector<AnimationType>{AnimationType::textEntry});

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a redraw", [&] { field->setNeedsDisplay(); }},
        {"a new size", [&] { field->setFrame({20, 200, 300, 60}); }},
        {"a new border colour", [&] { field->setBorderActiveColor(ui::Color::greenColor()); }},
        {"a new error colour", [&] { field->setErrorColor(ui::Color::black()); }},
        {"a filled text set in code", [&] { field->setText("dana@example.com"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto draws = field->drawCount();
        step.change();
        settle();
        EXPECT_TRUE(errorShown());
        if (std::string(step.name) == "a redraw" || std::string(step.name) == "a new size") {
            EXPECT_GT(field->drawCount(), draws) << "the field did draw again";
        }
    }
    EXPECT_EQ(field->errorLabel().textColor(), ui::Color::black());

    touch().tap(*field);
    ASSERT_TRUE(field->isEditing());
    settle();
    EXPECT_TRUE(errorHidden()) << "editing is the answer to the error";
    EXPECT_EQ(activeLineWidth(), 300);
}

// An error's words are shown whole, however long the one shown before was.
TEST_F(MaterialLikeTextFieldTest, ALongerErrorIsShownWhole) {
    field = makeField();
    field->showError("");
    settle();
    ASSERT_EQ(field->errorLabel().text(), "Error");
    const std::string longer = "Please enter a valid e-mail address";
    field->showError(longer);
    settle();
    const auto& label = field->errorLabel();
    EXPECT_EQ(label.text(), longer);
    EXPECT_GE(label.frame().width(), ui::currentTextMeasurer()->width(longer, label.font()) - 0.5) << "the error is cut";
    field->setNeedsDisplay();
    settle();
    EXPECT_GE(label.frame().width(), ui::currentTextMeasurer()->width(longer, label.font()) - 0.5) << "cut by a redraw";
    EXPECT_EQ(label.frame().minY(), 50 - 10 + 5);
}

TEST_F(MaterialLikeTextFieldTest, AnErrorCanBeClearedAndItsTextFollowsTheSettings) {
    field = makeField();
    field->showError("Wrong email", ui::Font::boldSystem(12));
    settle();
    EXPECT_EQ(field->errorLabel().text(), "Wrong email");
    EXPECT_EQ(field->errorLabel().font(), ui::Font::boldSystem(12));
    EXPECT_EQ(field->errorLabel().textColor(), ui::Color::redColor());
    const ui::Rect placed = field->errorLabel().frame();
    EXPECT_EQ(placed.minX(), 0);
    EXPECT_EQ(placed.minY(), 50 - 10 + 5) << "under the placeholder's inset frame, 5 points down";

    field->hideError();
    settle();
    EXPECT_TRUE(errorHidden());

    field->setErrorText("Needed");
    field->setErrorColor(ui::Color::black());
    EXPECT_EQ(field->errorLabel().text(), "Needed");
    EXPECT_EQ(field->errorLabel().textColor(), ui::Color::black());
    settle();
    EXPECT_TRUE(errorHidden()) << "new settings do not show the error";
}

TEST_F(MaterialLikeTextFieldTest, ThePlaceholderFloatsWhileEditingOrFilled) {
    field = makeField();
    auto& placeholder = field->placeholderLabel();
    const ui::Rect resting = placeholder.frame();
    EXPECT_EQ(resting.minY(), 25) << "half the text rectangle's height";
    EXPECT_EQ(resting.minX(), 0);
    EXPECT_EQ(placeholder.textColor(), ui::Color::fromHex("#9e9e9e"));
    EXPECT_EQ(placeholder.font().pointSize, field->font().pointSize * 0.8);
    EXPECT_EQ(field->textLabel().text(), "") << "the field draws no placeholder of its own";
    EXPECT_EQ(activeLineWidth(), 0);
    EXPECT_EQ(field->inactiveBorderLayer()->frame(), (ui::Rect{0, 49, 280, 1}));

    touch().tap(*field);
    settle();
    const ui::Point floated = field->activePlaceholderPoint();
    EXPECT_EQ(floated, (ui::Point{0, 25 - resting.height() - 10}));
    EXPECT_EQ(placeholder.frame().origin, floated);
    EXPECT_EQ(activeLineWidth(), 280);

    ASSERT_FALSE(animations.empty());
    EXPECT_EQ(animations.front(), AnimationType::textEntry);
    keyboard().type("dana");
    animations.clear();
    keyboard().dismiss();
    settle();
    EXPECT_EQ(placeholder.frame().origin, floated) << "a filled field keeps it floated";
    EXPECT_EQ(activeLineWidth(), 0);
    EXPECT_TRUE(animations.empty()) << "no animation for the filled end of editing";

    field->setText(" \n ");
    settle();
    EXPECT_EQ(placeholder.frame(), resting) << "blank text counts as empty";
    EXPECT_EQ(animations, std::vector<AnimationType>{AnimationType::textDisplay});

    field->setText("dana");
    settle();
    EXPECT_EQ(placeholder.frame().origin, floated) << "a filled text set in code floats it";
    EXPECT_EQ(activeLineWidth(), 0) << "but the line widens only while editing";
}

TEST_F(MaterialLikeTextFieldTest, ThePlaceholderFollowsTheAlignment) {
    struct Case {
        ui::TextAlignment alignment;
        bool hebrew;
    };
    for (const Case c : {Case{ui::TextAlignment::center, false}, Case{ui::TextAlignment::right, false},
                         Case{ui::TextAlignment::natural, true}, Case{ui::TextAlignment::left, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.alignment)) + (c.hebrew ? " he" : " en"));
        if (c.hebrew) speak("he");
        field = makeField();
        if (c.hebrew) field->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
        field->setTextAlignment(c.alignment);
        field->setPlaceholder("Email");
        const double width = field->placeholderLabel().frame().width();
        double expected = 0;
        if (c.alignment == ui::TextAlignment::center) expected = 140 - width / 2;
        if (c.alignment == ui::TextAlignment::right || c.alignment == ui::TextAlignment::natural) expected = 280 - width;
        EXPECT_DOUBLE_EQ(field->placeholderLabel().frame().minX(), expected);
        if (c.hebrew) {
            field->showError("");
            settle();
            EXPECT_EQ(field->errorLabel().text(), "שגיאה");
            EXPECT_DOUBLE_EQ(field->errorLabel().frame().maxX(), 280) << "the error sits at the right edge";
        }
        field->removeFromSuperview();
        speak("en");
    }
}

TEST_F(MaterialLikeTextFieldTest, OnlyAFieldInASuperviewWatchesItsEditing) {
    field = makeField();
    const ui::Rect resting = field->placeholderLabel().frame();
    auto began = [&] {
        foundation::NotificationCenter::defaultCenter().post(ui::TextField::textDidBeginEditingNotification,
                                                             static_cast<const ui::TextField*>(field.get()));
        settle();
    };
    field->removeFromSuperview();
    began();
    EXPECT_EQ(field->placeholderLabel().frame(), resting) << "no longer watching";
    window().addSubview(field);
    began();
    EXPECT_EQ(field->placeholderLabel().frame().origin, field->activePlaceholderPoint());
    EXPECT_EQ(ui::MaterialLikeTextField::animationTypeFromRaw(1), AnimationType::textDisplay);
    EXPECT_EQ(ui::MaterialLikeTextField::animationTypeFromRaw(2), std::nullopt);
}

}  // namespace
}  // namespace kartova
