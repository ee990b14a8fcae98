#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/elements/widgets/CreditCardLabel.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/elements/widgets/WidgetGalleryLabels.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "render/Renderer.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/RecordingGraphicsContext.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace kartova {
namespace {

const std::string kObject = "\xEF\xBF\xBC";  // U+FFFC

class LabelWidgetsTest : public test::BrenmoorScreenTest {
protected:
    static Promotion promotion(std::int64_t kind, const std::string& description) {
        Promotion p;
        p.set("promotionType", kind);
        p.set("promotionDescription", description);
        return p;
    }
    static std::vector<ui::TextAttachment> attachments(const ui::AttributedString& text) {
        std::vector<ui::TextAttachment> out;
        for (const auto& run : text.runs()) {
            if (run.attributes.attachment) out.push_back(*run.attributes.attachment);
        }
        return out;
    }
    static std::size_t count(const std::string& text, const std::string& piece) {
        std::size_t n = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
        return n;
    }
    template <typename T>
    std::shared_ptr<T> placed(const ui::Rect& frame) {
        auto view = ui::View::make<T>(frame);
        window().addSubview(view);
        drain();
        return view;
    }
};

// --- Inline images, promotions and comments ----------------------------------------------------

TEST_F(LabelWidgetsTest, ImagesAreSizedFromTheFontAndAppendedAfterTheText) {
    auto label = placed<MarqueeLabel>({20, 100, 300, 24});
    const auto dot = PromosLabel::getPromoImage(ui::Color::redColor());
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->size(), (ui::Size{8, 16}));
    struct Case {
        double fontSize;
        double height, width;
    };
    for (const Case c : {Case{15, 20, 10}, Case{14, 18, 9}}) {
        label->setFont(ui::Font::system(c.fontSize));
        label->setText("Sale");
        label->addImage(dot, 1.32f);
        const auto added = attachments(label->attributedText());
        ASSERT_EQ(added.size(), 1u);
        EXPECT_DOUBLE_EQ(added[0].bounds.height(), c.height);
        EXPECT_DOUBLE_EQ(added[0].bounds.width(), c.width);
        const double cap = ui::currentTextMeasurer()->metrics(ui::Font::system(c.fontSize)).capHeight;
        EXPECT_DOUBLE_EQ(added[0].bounds.minY(), std::round((cap - c.height) / 2)) << "centred on the capitals";
        EXPECT_EQ(label->text(), "Sale" + kObject) << "after the text, never before it";
        EXPECT_EQ(label->sublabel().attributedText(), label->attributedText());
    }
    const auto before = label->attributedText();
    label->addImage(nullptr, 1.0f);
    EXPECT_EQ(label->attributedText(), before);
}

TEST_F(LabelWidgetsTest, RemovingImagesLeavesThePlainTextWithoutReplacementCharacters) {
    auto label = placed<MarqueeLabel>({20, 100, 300, 24});
    label->setText("Cheese");
    label->addImage(PromosLabel::getPromoImage(ui::Color::blueColor()), 1.0f);
    ui::TextAttributes red;
    red.foregroundColor = ui::Color::redColor();
    label->addText(ui::AttributedString(" half price", red));
    label->addImage(PromosLabel::getPromoImage(ui::Color::blueColor()), 1.0f);
    ASSERT_EQ(count(label->text(), kObject), 2u);

    label->removeImage();
    EXPECT_EQ(label->text(), "Cheese half price");
    EXPECT_EQ(label->attributedText().runs().size(), 1u);
    EXPECT_TRUE(label->attributedText().runs()[0].attributes.empty()) << "formatting dropped";
    EXPECT_EQ(label->sublabel().text(), "Cheese half price");

    label->removeImage();
    EXPECT_EQ(label->text(), "Cheese half price") << "nothing to remove keeps the text";
}

TEST_F(LabelWidgetsTest, PromotionsShowADotPerThemedKindAndBounceInTheReadingDirection) {
    auto label = placed<PromosLabel>({20, 100, 120, 24});
    label->setFont(ui::Font::system(15));
    label->defaultSetup(ui::TextAlignment::natural);
    EXPECT_EQ(label->type(), MarqueeType::leftRight);
    EXPECT_EQ(label->fadeLength(), 5);
    EXPECT_EQ(label->trailingBuffer(), 40);
    EXPECT_EQ(label->speed(), MarqueeLabel::SpeedLimit::rate(40));

    // Kind 42 has no colour in the theme: its description shows without a dot.
    label->initPromos({promotion(1, "New price 9.90"), promotion(42, "Members only"), promotion(2, "2 for 15")});
    EXPECT_EQ(label->text(), kObject + " New price 9.90  " + " Members only  " + kObject + " 2 for 15  ");
    const auto dots = attachments(label->attributedText());
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_DOUBLE_EQ(dots[0].bounds.height(), 20);
    const auto theme = ThemeManager::listDict();
    const auto first = ThemeManager::UIColorBy("Shelf.ProductInfoView.PromotionCell.DotColors.1", theme.get());
    ASSERT_TRUE(first);
    const auto& image = *dots[0].image;
    const ui::Color centre = image.pixel(int(3 * image.scale()), int(8 * image.scale()));
    EXPECT_NEAR(centre.red, first->red, 0.02);
    EXPECT_NEAR(centre.green, first->green, 0.02);
    EXPECT_DOUBLE_EQ(image.pixel(int(7 * image.scale()), int(2 * image.scale())).alpha, 0) << "transparent around";
    EXPECT_TRUE(label->labelShouldScroll());

    const std::string shown = label->text();
    label->initPromos({});
    EXPECT_EQ(label->text(), shown) << "an empty list keeps what is shown";

    speak("he");
    auto hebrew = placed<PromosLabel>({20, 140, 120, 24});
    hebrew->defaultSetup(ui::TextAlignment::natural);
    hebrew->initPromos({promotion(3, "קנה 3 קבל 1 מתנה ועוד הרבה מבצעים")});
    drain();
    EXPECT_EQ(hebrew->type(), MarqueeType::rightLeft);
    EXPECT_GT(hebrew->awayOffset(), 0) << "starts right-aligned and moves right first";
}

TEST_F(LabelWidgetsTest, CommentsFollowTheirIconsAndLoop) {
    auto label = placed<CommentsLabel>({20, 100, 300, 24});
    label->setText("old");
    label->configure(ui::TextAlignment::natural);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->type(), MarqueeType::continuous);
    EXPECT_EQ(label->speed(), MarqueeLabel::SpeedLimit::rate(40));
    Comment first, second;
    first.set("text", std::string("No onions"));
    second.set("text", std::string("Slice thin"));
    label->add(first);
    label->add(second);
    EXPECT_EQ(label->text(), kObject + " No onions" + kObject + " Slice thin");
    const auto icons = attachments(label->attributedText());
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_TRUE(icons[0].image) << "the theme's comment icon";
    EXPECT_DOUBLE_EQ(icons[0].bounds.height(), std::round(label->font().pointSize));
}

// --- Attributed label ----------------------------------------------------------------------

TEST_F(LabelWidgetsTest, AlignmentOffsetsMirrorRightToLeftAndNeverGoNegative) {
    const ui::Size view{100, 50}, text{40, 20};
    struct Case {
        ContentAlignment alignment;
        ui::Point ltr, rtl;
    };
    const std::vector<Case> cases{
        {ContentAlignment::center, {30, 15}, {30, 15}},   {ContentAlignment::top, {30, 0}, {30, 0}},
        {ContentAlignment::bottom, {30, 30}, {30, 30}},   {ContentAlignment::left, {0, 15}, {60, 15}},
        {ContentAlignment::right, {60, 15}, {0, 15}},     {ContentAlignment::topLeft, {0, 0}, {60, 0}},
        {ContentAlignment::topRight, {60, 0}, {0, 0}},    {ContentAlignment::bottomLeft, {0, 30}, {60, 30}},
        {ContentAlignment::bottomRight, {60, 30}, {0, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(alignOffset(c.alignment, view, text), c.ltr) << int(c.alignment);
        EXPECT_EQ(alignOffset(c.alignment, {10, 10}, text), (ui::Point{0, 0})) << "overflow, " << int(c.alignment);
    }
    speak("he");
    for (const auto& c : cases) EXPECT_EQ(alignOffset(c.alignment, view, text), c.rtl) << int(c.alignment);

    for (int raw = 0; raw <= 8; ++raw) EXPECT_EQ(contentAlignmentFromRaw(raw), ContentAlignment(raw));
    EXPECT_FALSE(contentAlignmentFromRaw(9));
    EXPECT_FALSE(contentAlignmentFromRaw(-1));
}

TEST_F(LabelWidgetsTest, AttributedLabelDefaultsFillOnlyWhatTheTextLeavesOpen) {
    auto label = std::make_shared<AttributedLabel>(ui::Rect{0, 0, 200, 60});
    ui::TextAttributes red;
    red.foregroundColor = ui::Color::redColor();
    red.font = ui::Font::system(30);
    ui::AttributedString text("12", red);
    text.append(ui::AttributedString(" items"));
    label->setAttributedText(text);
    label->setTextColor(ui::Color::blueColor());
    label->setFont(ui::Font::system(12));
    const auto drawn = label->textToDraw();
    EXPECT_EQ(drawn.attributesAt(0).foregroundColor, ui::Color::redColor());
    EXPECT_EQ(drawn.attributesAt(0).font, ui::Font::system(30));
    EXPECT_EQ(drawn.attributesAt(4).foregroundColor, ui::Color::blueColor());
    EXPECT_EQ(drawn.attributesAt(4).font, ui::Font::system(12));

    label->setText(std::string("plain"));
    EXPECT_EQ(label->attributedText()->runs()[0].attributes, ui::TextAttributes{}) << "setting text drops attributes";
    label->setText(std::nullopt);
    EXPECT_FALSE(label->attributedText());
}

TEST_F(LabelWidgetsTest, AttributedLabelDrawsAtItsAlignmentAndMeasuresItsText) {
    auto label = std::make_shared<AttributedLabel>(ui::Rect{5, 7, 200, 60});
    ui::RecordingGraphicsContext empty;
    {
        ui::GraphicsContextScope scope(empty);
        label->draw(label->bounds());
    }
    EXPECT_TRUE(empty.texts.empty()) << "no text, nothing drawn";
    EXPECT_EQ(label->sizeThatFits({50, 50}), label->ui::View::sizeThatFits({50, 50}));

    label->setText(std::string("Basket"));
    const ui::Rect used = label->usedRect({200, 60});
    ASSERT_GT(used.width(), 10);
    EXPECT_EQ(used.width(), std::ceil(used.width()));
    struct Case {
        ContentAlignment alignment;
        bool hebrew;
        ui::Point origin;
    };
    const double dx = 200 - used.width(), dy = 60 - used.height();
    const std::vector<Case> cases{{ContentAlignment::left, false, {0, dy / 2}},
                                  {ContentAlignment::bottomRight, false, {dx, dy}},
                                  {ContentAlignment::left, true, {dx, dy / 2}},
                                  {ContentAlignment::topRight, true, {0, 0}}};
    for (const auto& c : cases) {
        if (c.hebrew) speak("he");
        label->setContentAlignment(c.alignment);
        ui::RecordingGraphicsContext context;
        {
            ui::GraphicsContextScope scope(context);
            label->draw(label->bounds());
        }
        ASSERT_EQ(context.texts.size(), 1u);
        EXPECT_EQ(context.texts[0].rect.origin, c.origin) << int(c.alignment) << (c.hebrew ? " he" : "");
    }

    label->sizeToFit();
    EXPECT_EQ(label->frame().origin, (ui::Point{5, 7}));
    EXPECT_EQ(label->frame().size, used.size);
}

TEST_F(LabelWidgetsTest, AttributedLabelRedrawAskedOffTheMainThreadHappensOnIt) {
    auto label = std::make_shared<AttributedLabel>(ui::Rect{0, 0, 100, 20});
    const int before = label->displayRequests();
    std::thread([label] { label->setNeedsDisplay(); }).join();
    EXPECT_EQ(label->displayRequests(), before) << "not from the other thread";
    drain();
    EXPECT_EQ(label->displayRequests(), before + 1) << "carried to the main queue, not dropped";
}

// --- Card-number label ------------------------------------------------------------------------

TEST_F(LabelWidgetsTest, CardNumberGlyphsCutTheGradientOut) {
    struct Case {
        const char* text;
        int lines;
        bool shows;
        bool shrinks;
    };
    const std::vector<Case> cases{{"", 1, false, false},
                                  {"08/29", 0, true, false},
                                  {"4580 1234", 1, true, false},
                                  {"4580 1234 5678 9012 3456 7890 1234", 1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto card = std::make_shared<CreditCardLabel>(ui::Rect{0, 0, 160, 40});
        card->label()->setFont(ui::Font::system(24));
        card->setNumberOfLines(c.lines);
        card->setText(c.text);
        card->layoutIfNeeded();
        EXPECT_EQ(card->containerView()->maskView(), card->label()) << "the text masks the container";
        const auto image = render::renderView(*card, {.scale = 1});
        ASSERT_TRUE(image);
        int covered = 0, grey = 0;
        for (int y = 0; y < image->pixelHeight(); ++y) {
            for (int x = 0; x < image->pixelWidth(); ++x) {
                const ui::Color p = image->pixel(x, y);
                if (p.alpha > 0.5) ++covered;
                if (p.alpha > 0.9 && p.red > 0.6 && std::abs(p.red - p.green) < 0.02) ++grey;
            }
        }
        EXPECT_EQ(covered > 0, c.shows) << "only the glyphs show the gradient";
        if (c.shows) {
            EXPECT_GT(grey, 0) << "glyphs filled with the white-and-grey stripes";
            EXPECT_LT(covered, 160 * 40 / 2);
        }
        EXPECT_EQ(card->label()->effectiveFontSize() < 24, c.shrinks) << "the font shrinks until the text fits";
        EXPECT_FALSE(card->label()->currentLayout().isTruncated());
    }

    // Labels of a right-to-left language lay their lines out right to left; a card number
    // keeps its groups in the order printed on the card.
    ui::View::setAppearanceSemanticContentAttribute("Label", ui::SemanticContentAttribute::forceRightToLeft);
    {
        auto number = std::make_shared<CreditCardLabel>(ui::Rect{0, 0, 240, 40});
        number->setText("4580 \u2022\u2022\u2022\u2022 1234");
        number->layoutIfNeeded();
        EXPECT_EQ(number->label()->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::leftToRight);
        ui::RecordingGraphicsContext context;
        {
            ui::GraphicsContextScope scope(context);
            number->label()->drawTextInRect(number->label()->bounds());
        }
        ASSERT_EQ(context.texts.size(), 1u);
        EXPECT_FALSE(context.texts[0].style.rightToLeft) << "the groups are drawn in their own order";
    }
    ui::View::setAppearanceSemanticContentAttribute("Label", ui::SemanticContentAttribute::unspecified);

    auto card = std::make_shared<CreditCardLabel>(ui::Rect{0, 0, 160, 40});
    card->setFrame({0, 0, 240, 60});
    card->layoutIfNeeded();
    const ui::Rect bounds{0, 0, 240, 60};
    EXPECT_EQ(card->gradientLayer()->frame(), bounds);
    EXPECT_EQ(card->label()->frame(), bounds);
    EXPECT_EQ(card->containerView()->frame(), bounds) << "all three follow the new size";
}

// --- Linked and aligned labels ----------------------------------------------------------------

TEST_F(LabelWidgetsTest, PressingALinkHighlightsItAndReleasingOpensIt) {
    auto label = placed<LinkedLabel>({20, 100, 300, 24});
    EXPECT_TRUE(label->isUserInteractionEnabled());
    // Without a text touches do nothing.
    touch().longPress(*label, 0.2);
    drain();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    label->setTintColor(ui::Color::blueColor());
    const std::string text = "Read the terms first";
    label->setAttributedString(ui::AttributedString(text));
    label->addLink({9, 5}, "https://example.com/terms");
    label->sizeToFit();
    drain();
    const ui::Rect terms = label->currentLayout().boundingRectForRange({9, 5});
    ASSERT_FALSE(terms.isNull());
    const ui::Point onLink = label->convertPointTo(terms.center(), nullptr);

    auto finger = touch().down(onLink);
    touch().wait(0.1);
    ASSERT_TRUE(label->selectedLinkRange());
    EXPECT_EQ(label->attributedString()->attributesAt(10).foregroundColor, ui::Color::blueColor().withAlpha(0.5));
    EXPECT_FALSE(label->attributedString()->attributesAt(2).foregroundColor) << "only the link lights up";
    touch().up(finger);
    drain();
    EXPECT_EQ(label->attributedString()->attributesAt(10).foregroundColor, ui::Color::blueColor());
    EXPECT_EQ(ui::Application::shared().openedURLs(), (std::vector<std::string>{"https://example.com/terms"}));
    EXPECT_FALSE(label->selectedLinkRange()) << "a release ends the press";

    const ui::Rect read = label->currentLayout().boundingRectForRange({0, 4});
    touch().longPress(label->convertPointTo(read.center(), nullptr), 0.2);
    drain();
    EXPECT_EQ(label->attributedString()->attributesAt(1).foregroundColor, ui::Color::blueColor())
        << "a release off any link tints the whole text";
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u) << "and opens nothing";

    label->addLink({0, 4}, "not an address");
    touch().longPress(label->convertPointTo(read.center(), nullptr), 0.2);
    drain();
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u) << "an invalid address is not opened";
}

// Link addresses come from server texts: only web addresses are handed to the system.
TEST_F(LabelWidgetsTest, OnlyWebAddressesAreOpened) {
    auto label = placed<LinkedLabel>({20, 100, 300, 24});
    label->setAttributedString(ui::AttributedString("Read the terms first"));
    label->sizeToFit();
    drain();
    const ui::Point onLink = label->convertPointTo(label->currentLayout().boundingRectForRange({9, 5}).center(), nullptr);
    struct Case {
        const char* address;
        bool opens;
    };
    for (const auto& c : {Case{"https://example.com/terms", true}, Case{"http://example.com", true},
                          Case{"HTTPS://EXAMPLE.COM/T", true}, Case{"tel:+31201234567", false},
                          Case{"mailto:shop@example.com", false}, Case{"brenmoor://basket/clear", false},
                          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                          Case{"https://", false}, Case{"https:example.com", false},
                          Case{"https://example.com/a b", false}}) {
        SCOPED_TRACE(c.address);
        const auto before = ui::Application::shared().openedURLs().size();
        label->addLink({9, 5}, c.address);
        touch().longPress(onLink, 0.2);
        drain();
        const auto& opened = ui::Application::shared().openedURLs();
        ASSERT_EQ(opened.size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(opened.back(), c.address);
        }
    }
}

TEST_F(LabelWidgetsTest, AlignedLabelsDrawAtTheirEdgeFromXZero) {
    struct Case {
        bool bottom;
        ui::Rect rect;
        const char* text;
    };
    for (const Case c : {Case{false, {8, 10, 120, 100}, "Top"}, Case{true, {8, 10, 120, 100}, "Bottom"},
                         Case{true, {8, 10, 120, 30}, "One\nTwo\nThree\nFour\nFive"},
                         Case{false, {8, 10, 120, 30}, "One\nTwo\nThree\nFour\nFive"}}) {
        std::shared_ptr<ui::Label> label;
        if (c.bottom) {
            label = std::make_shared<BottomAlignedLabel>(ui::Rect{0, 0, 140, 120});
        } else {
            label = std::make_shared<TopAlignedLabel>(ui::Rect{0, 0, 140, 120});
        }
        label->setNumberOfLines(0);
        label->setText(c.text);
        const double height = label->sizeThatFits(c.rect.size).height;
        ui::RecordingGraphicsContext context;
        {
            ui::GraphicsContextScope scope(context);
            label->drawTextInRect(c.rect);
        }
        ASSERT_EQ(context.texts.size(), 1u) << c.text;
        const ui::Rect drawn = context.texts[0].rect;
        EXPECT_EQ(drawn.minX(), 0) << c.text;
        EXPECT_DOUBLE_EQ(drawn.height(), height) << c.text;
        EXPECT_DOUBLE_EQ(drawn.minY(), c.bottom ? c.rect.maxY() - height : 0) << c.text;
    }
}

// --- Gallery ------------------------------------------------------------------------------------

TEST_F(LabelWidgetsTest, GalleryShowsEveryLabelInEnglishAndHebrew) {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasScreen("Elements", "WidgetGallery.Labels")) registerLabelGallery(registry);
    for (const char* language : {"en", "he"}) {
        speak(language);
        auto screen = showRegistered("Elements/WidgetGallery.Labels");
        ASSERT_TRUE(screen);
        settle(1);
        const auto& outlets = screen->outlets();
        auto title = outlets.get<MarqueeLabel>("titleMarquee");
        ASSERT_TRUE(title);
        EXPECT_TRUE(title->labelShouldScroll()) << "the title is too long for its bar";
        EXPECT_FALSE(title->awayFromHome()) << "the title is drawn at its start, not mid-scroll";
        auto promos = outlets.get<PromosLabel>("promosLabel");
        ASSERT_TRUE(promos);
        EXPECT_EQ(attachments(promos->attributedText()).size(), 3u);
        EXPECT_TRUE(outlets.get<CommentsLabel>("commentsLabel"));
        EXPECT_TRUE(outlets.get<AttributedLabel>("attributedLabel"));
        EXPECT_TRUE(outlets.get<CreditCardLabel>("cardNumber"));
        EXPECT_TRUE(outlets.get<LinkedLabel>("linkedLabel"));
        // Each text starts at its reading side: the title's first word and the plain labels'
        // lines at the right edge in Hebrew, at the left in English.
        const bool rtl = std::string(language) == "he";
        const auto waiting = title->sublabel().frame();
        if (rtl) {
            EXPECT_NEAR(waiting.maxX(), title->bounds().width(), 1.0) << "the title waits with its start at the right";
        } else {
            EXPECT_NEAR(waiting.minX(), 0, 1.0);
        }
        for (const char* name : {"linkedLabel", "topLabel", "bottomLabel"}) {
            SCOPED_TRACE(name);
            auto label = outlets.get<ui::Label>(name);
            ASSERT_TRUE(label);
            const auto lines = label->currentLayout().lines();
            ASSERT_FALSE(lines.empty());
            for (const auto& line : lines) {
                if (rtl) {
                    EXPECT_NEAR(line.rect.maxX(), label->bounds().width(), 1.0);
                } else {
                    EXPECT_NEAR(line.rect.minX(), 0, 1.0);
                }
            }
        }
        png(std::string("widget-gallery-labels-") + language);
    }
}

}  // namespace
}  // namespace kartova
