#include "kartova/elements/widgets/PinCodeTextField.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

// Writes down what the field reports, in order.
class PinCodeRecorder : public PinCodeDelegate {
public:
    void pinCodeDidFillWithCode(const std::string& code) override { heard.push_back("fill " + code); }
    void pinCodeDidChangeWithCode(const std::optional<std::string>& code) override {
        heard.push_back("change " + code.value_or("<none>"));
    }
    std::vector<std::string> heard;
};

class PinCodeTextFieldTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        field = std::make_shared<PinCodeTextField>(ui::Rect{40, 200, 200, 40});
        recorder = std::make_shared<PinCodeRecorder>();
        field->setPinCodeDelegate(recorder);
        window().addSubview(field);
        settle();
    }
    void startEditing() {
        touch().tap(*field);
        ASSERT_TRUE(field->isEditing());
    }
    std::shared_ptr<PinCodeTextField> field;
    std::shared_ptr<PinCodeRecorder> recorder;
};

using Heard = std::vector<std::string>;

TEST_F(PinCodeTextFieldTest, OnlyDigitsGetInAndAFullCodeIsReportedOnce) {
    struct Case {
        const char* name;
        std::function<void(const ui::KeyboardDriver&)> input;
        std::string text;
        Heard heard;
    };
    const Case cases[] = {
        {"typed digit by digit", [](auto& k) { k.type("1234"); }, "1234",
         {"change 1", "change 12", "change 123", "change 1234", "fill 1234"}},
        {"a fifth digit", [](auto& k) { k.type("12345"); }, "1234",
         {"change 1", "change 12", "change 123", "change 1234", "fill 1234"}},
        {"letters typed", [](auto& k) { k.type("1a-2"); }, "12", {"change 1", "change 12"}},
        {"a longer paste", [](auto& k) { k.paste("987654"); }, "9876", {"change 9876", "fill 9876"}},
        {"a pasted code with separators", [](auto& k) { k.paste(" 98-76 "); }, "9876", {"change 9876", "fill 9876"}},
        {"a short paste", [](auto& k) { k.paste("4a2"); }, "42", {"change 42"}},
        {"a paste without digits", [](auto& k) { k.paste("code"); }, "", {}},
        {"deleting after the fill", [](auto& k) { k.paste("1234"); k.deleteBackward(); }, "123",
         {"change 1234", "fill 1234", "change 123"}},
        {"a paste into a full code", [](auto& k) { k.type("1234"); k.paste("56"); }, "1234",
         {"change 1", "change 12", "change 123", "change 1234", "fill 1234"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->heard.clear();
        startEditing();
        EXPECT_EQ(field->text(), "") << "editing starts from an empty field";
        c.input(keyboard());
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(recorder->heard, c.heard);
        keyboard().dismiss();
        settle();
    }
}

TEST_F(PinCodeTextFieldTest, ASixDigitFieldTakesSixAndTellsNoOneWithoutADelegate) {
    field->setDigitsNumber(6);
    startEditing();
    keyboard().paste("12345678");
    EXPECT_EQ(field->text(), "123456");
    EXPECT_EQ(recorder->heard, (Heard{"change 123456", "fill 123456"}));

    recorder.reset();
    EXPECT_EQ(field->pinCodeDelegate(), nullptr) << "the field does not keep its delegate alive";
    keyboard().deleteBackward();
    EXPECT_EQ(field->text(), "12345");
}

TEST_F(PinCodeTextFieldTest, DigitsAndDashesShareTheirCentres) {
    field->setFontWidthToDashWidthMultiplier(2.5);
    field->setFont(ui::Font::system(20));
    field->setNeedsLayout();
    field->layoutIfNeeded();
    const double f = field->fontWidth();
    ASSERT_GT(f, 0);
    EXPECT_EQ(f, std::round(ui::currentTextMeasurer()->width("1", ui::Font::system(20)) * 100) / 100);

    const double spacing = (200 - 4 * f - (2.5 * f - f)) / 3;
    EXPECT_DOUBLE_EQ(field->spacesBetweenNumbers(), spacing);
    const auto& dashes = field->shapeLayer()->lineDashPattern();
    ASSERT_EQ(dashes.size(), 2u);
    EXPECT_FLOAT_EQ(dashes[0], 2.5 * f);
    EXPECT_FLOAT_EQ(dashes[1], spacing - (2.5 * f - f));
    // Dash i starts at i × (dash + gap) and spans 2.5 f; digit i starts at the text rectangle's
    // offset plus i × (f + spacing): both centred at 1.25 f + i × (f + spacing).
    const double dashPeriod = dashes[0] + dashes[1];
    EXPECT_NEAR(dashPeriod, f + spacing, 1e-4);
    const ui::Rect text = field->textRectForBounds(field->bounds());
    EXPECT_EQ(text.minX(), std::floor((2.5 * f - f) / 2));
    EXPECT_EQ(text.width(), std::ceil((2.5 * f - f) / 2 + 300) - text.minX());

    // The typed code is kerned by the spacing, all but the last digit.
    startEditing();
    keyboard().type("42");
    ASSERT_TRUE(field->attributedText());
    const auto& runs = field->attributedText()->runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].attributes.kern, field->spacesBetweenNumbers());
    EXPECT_EQ(runs[0].range.length, 1u);
    EXPECT_FALSE(runs[1].attributes.kern);
    EXPECT_EQ(runs[1].attributes.font, ui::Font::system(20));
}

// In a right-to-left language the shell turns labels right to left; the code still starts at
// the first dash instead of running past the field's right edge.
TEST_F(PinCodeTextFieldTest, InARightToLeftLanguageTheDigitsStillStartAtTheFirstDash) {
    ui::View::setAppearanceSemanticContentAttribute("Label", ui::SemanticContentAttribute::forceRightToLeft);
    const auto hebrew = std::make_shared<PinCodeTextField>(ui::Rect{40, 300, 200, 40});
    window().addSubview(hebrew);
    hebrew->setText("42");
    hebrew->layoutIfNeeded();
    const auto& label = hebrew->textLabel();
    EXPECT_EQ(label.effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::leftToRight);
    EXPECT_NE(label.layoutStyle(1).alignment, ui::TextAlignment::right);
    EXPECT_EQ(label.frame().minX(), hebrew->textRectForBounds(hebrew->bounds()).minX());
    ui::View::setAppearanceSemanticContentAttribute("Label", ui::SemanticContentAttribute::unspecified);
}

TEST_F(PinCodeTextFieldTest, ANarrowFieldsDashesTouchAndTheLineFollowsTheFrame) {
    const auto& shape = *field->shapeLayer();
    ASSERT_TRUE(shape.path());
    EXPECT_EQ(shape.strokeColor(), ui::Color::redColor());
    EXPECT_EQ(shape.lineWidth(), 1.0);
    field->setDashesColor(ui::Color::blueColor());
    field->setDashLineThick(1.2);
    EXPECT_EQ(shape.strokeColor(), ui::Color::blueColor());
    EXPECT_EQ(shape.lineWidth(), 1.2);

    field->setFontWidthToDashWidthMultiplier(4);
    field->setFrame({40, 200, 40, 40});
    field->layoutIfNeeded();
    ASSERT_LT(field->spacesBetweenNumbers() - 3 * field->fontWidth(), 0);
    EXPECT_EQ(shape.lineDashPattern()[1], 0) << "a negative gap becomes none";
    EXPECT_EQ(shape.path()->bounds(), (ui::Rect{0, 40, 40, 0})) << "along the bottom edge";
}

TEST_F(PinCodeTextFieldTest, AOneDigitFieldDrawsOneDash) {
    field->setDigitsNumber(1);
    EXPECT_EQ(field->spacesBetweenNumbers(), 0);
    const auto& dashes = field->shapeLayer()->lineDashPattern();
    EXPECT_GE(dashes[0] + dashes[1], 200) << "the gap runs past the edge";
    startEditing();
    keyboard().type("73");
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(recorder->heard, (Heard{"change 7", "fill 7"}));
}

}  // namespace
}  // namespace kartova
