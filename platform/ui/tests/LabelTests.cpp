#include "UiTest.hpp"

#include "ui/testkit/RecordingGraphicsContext.hpp"
#include "ui/text/Label.hpp"

namespace kartova::ui {
namespace {

class LabelTest : public test::UiTest {
protected:
    std::shared_ptr<Label> label(std::string text, Rect frame = {0, 0, 100, 20}) {
        auto l = View::make<Label>(frame);
        l->setFont(Font::system(10));
        l->setText(std::move(text));
        return l;
    }

    RecordingGraphicsContext::TextCall drawn(Label& l) {
        RecordingGraphicsContext context;
        GraphicsContextScope scope(context);
        l.draw(l.bounds());
        EXPECT_EQ(context.texts.size(), 1u);
        return context.texts.empty() ? RecordingGraphicsContext::TextCall{} : context.texts.front();
    }
};

TEST_F(LabelTest, DefaultsFillOnlyWhatRunsLeaveUnset) {
    auto l = label("");
    AttributedString text("ab");
    TextAttributes red;
    red.foregroundColor = Color::redColor();
    text.addAttributes(red, {1, 1});
    l->setAttributedText(text);
    l->setTextColor(Color::blueColor());
    l->setShadowColor(Color::black());

    const auto effective = l->effectiveAttributedText();
    EXPECT_EQ(effective.attributesAt(0).foregroundColor, Color::blueColor());
    EXPECT_EQ(effective.attributesAt(1).foregroundColor, Color::redColor());
    EXPECT_EQ(effective.attributesAt(1).font, Font::system(10));
    EXPECT_EQ(effective.attributesAt(1).shadow->offset, (Size{0, -1}));
    // The label's own attributed text is left as given.
    EXPECT_FALSE(l->attributedText().attributesAt(0).font.has_value());

    l->setText("plain");
    EXPECT_EQ(l->attributedText().runs().size(), 1u);
    EXPECT_TRUE(l->attributedText().runs()[0].attributes.empty());
}

TEST_F(LabelTest, SizesRoundUpAndFollowLineSettings) {
    auto l = label("Hello world");
    EXPECT_EQ(l->intrinsicContentSize(), (Size{55, 12}));
    l->setFont(Font::system(11));  // 60.5 x 13.2
    EXPECT_EQ(l->intrinsicContentSize(), (Size{61, 14}));
    l->setFont(Font::system(10));

    EXPECT_EQ(l->sizeThatFits({40, 0}), (Size{40, 12}));  // one line, truncated
    l->setNumberOfLines(0);
    EXPECT_EQ(l->sizeThatFits({40, 0}), (Size{25, 24}));
    EXPECT_EQ(l->intrinsicContentSize(), (Size{55, 12}));
    l->setPreferredMaxLayoutWidth(40);
    EXPECT_EQ(l->intrinsicContentSize(), (Size{25, 24}));

    // Alignment moves the text inside the bounds, not its size.
    l->setTextAlignment(TextAlignment::center);
    EXPECT_EQ(l->sizeThatFits({40, 0}), (Size{25, 24}));
    EXPECT_EQ(l->textRectForBounds({0, 0, 100, 100}, 0), (Rect{0, 0, 55, 12}));

    EXPECT_EQ(label("")->intrinsicContentSize(), (Size{0, 0}));
}

TEST_F(LabelTest, DrawsWithItsSettingsAndShrinksToFit) {
    auto l = label("Hello", {0, 0, 20, 12});
    l->setTextAlignment(TextAlignment::center);
    auto call = drawn(*l);
    EXPECT_EQ(call.rect, (Rect{0, 0, 20, 12}));
    EXPECT_EQ(call.style.font.pointSize, 10);
    EXPECT_EQ(call.style.alignment, TextAlignment::center);
    EXPECT_EQ(call.text.string(), "Hello");
    EXPECT_EQ(l->currentLayout().lines()[0].text, "Hel\u2026");

    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumScaleFactor(0.5);
    EXPECT_DOUBLE_EQ(l->effectiveFontSize(), 8);
    call = drawn(*l);
    EXPECT_EQ(call.style.font.pointSize, 8);
    EXPECT_EQ(call.text.attributesAt(0).font->pointSize, 8);
    EXPECT_FALSE(l->currentLayout().isTruncated());

    l->setMinimumScaleFactor(0.9);
    EXPECT_DOUBLE_EQ(l->effectiveFontSize(), 9);
}

// Padding the way screens do it: a larger text rect for sizing, an inset one for drawing.
class PaddedLabel : public Label {
public:
    using Label::Label;
    static constexpr EdgeInsets kPad{2, 4, 2, 4};
    Rect textRectForBounds(const Rect& bounds, int lines) const override {
        const Rect inner = Label::textRectForBounds(bounds.inset(kPad), lines);
        return {inner.origin.x - 4, inner.origin.y - 2, inner.size.width + 8, inner.size.height + 4};
    }
    void drawTextInRect(const Rect& rect) override { Label::drawTextInRect(rect.inset(kPad)); }
};

TEST_F(LabelTest, SubclassesOverrideTheTextRectAndDrawing) {
    auto l = View::make<PaddedLabel>(Rect{0, 0, 100, 20});
    l->setFont(Font::system(10));
    l->setText("Hi");
    EXPECT_EQ(l->intrinsicContentSize(), (Size{18, 16}));
    l->sizeToFit();
    EXPECT_EQ(l->frame().size, (Size{18, 16}));
    EXPECT_EQ(drawn(*l).rect, (Rect{4, 2, 10, 12}));
}

}  // namespace
}  // namespace kartova::ui
