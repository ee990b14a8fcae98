#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"

#include "support/KartovaTest.hpp"
#include "support/ScreenTest.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>

namespace kartova {
namespace {

using ui::Color;

class LabelExtensionsTest : public test::KartovaTest {};

std::vector<std::shared_ptr<ui::ShapeLayer>> strikeLayers(const ui::Label& label) {
    std::vector<std::shared_ptr<ui::ShapeLayer>> found;
    for (const auto& sublayer : label.layer().sublayers()) {
        auto shape = std::dynamic_pointer_cast<ui::ShapeLayer>(sublayer);
        if (shape && shape->name() == LabelExtensions::strikeLineName) found.push_back(shape);
    }
    return found;
}

TEST_F(LabelExtensionsTest, StrikeLineIsOneReusedLayer) {
    auto label = ui::View::make<ui::Label>(ui::Rect{0, 0, 200, 40});
    LabelExtensions::strike(*label, Color::redColor());
    EXPECT_TRUE(strikeLayers(*label).empty());  // no text, no line
    EXPECT_FALSE(LabelExtensions::boundingRectForCharacterRange(*label, {0, 1}));

    label->setText("12.90");
    label->setTextColor(Color::blueColor());
    LabelExtensions::strike(*label, Color::redColor());
    LabelExtensions::strike(*label);
    const auto layers = strikeLayers(*label);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->strokeColor(), Color::blueColor());  // the text colour without a given one
    EXPECT_EQ(layers[0]->lineWidth(), 0.75);
    ASSERT_TRUE(layers[0]->path());
    const auto box = layers[0]->path()->bounds();
    const auto text = *LabelExtensions::boundingRectForCharacterRange(*label, {0, 5});
    EXPECT_NEAR(box.size.width, label->sizeThatFits(label->bounds().size).width, 0.01);
    EXPECT_NEAR(box.size.height, text.size.height, 0.01);
    EXPECT_NEAR(box.midX(), 100, 0.01);  // centred on the label
}

// Letter spacing goes after every character but the last; a one-character text gets none, and a
// label without text is left alone.
TEST_F(LabelExtensionsTest, CharacterSpacingLeavesNoneAfterTheLastCharacter) {
    const auto kerned = [](const ui::Label& label) {
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        for (const auto& run : label.attributedText().runs()) {
            if (run.attributes.kern) {
                EXPECT_DOUBLE_EQ(*run.attributes.kern, -0.3);
                ranges.emplace_back(run.range.location, run.range.length);
            }
        }
        return ranges;
    };
    ui::Label hebrew;
    hebrew.setText(std::string("מספר נייד"));  // 9 characters, 17 bytes
    LabelExtensions::addCharacterSpacing(hebrew, -0.3);
    EXPECT_EQ(hebrew.text(), "מספר נייד");
    EXPECT_EQ(kerned(hebrew), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 8}}));

    ui::Label one;
    one.setText(std::string("A"));
    LabelExtensions::addCharacterSpacing(one, -0.3);
    EXPECT_TRUE(kerned(one).empty());
    EXPECT_EQ(one.text(), "A");

    ui::Label empty;
    const auto before = empty.attributedText();
    LabelExtensions::addCharacterSpacing(empty, -0.3);
    EXPECT_EQ(empty.attributedText(), before);
}

TEST_F(LabelExtensionsTest, FontFollowsTheHeight) {
    struct Case {
        std::string text;
        double height;
        double expected;
    };
    const Case cases[] = {{"", 40, 55}, {"Fresh", 1000, 99.5625}, {"Fresh", 0, 10.4375}};
    for (const auto& c : cases) {
        auto label = ui::View::make<LabelFontToHeightDependant>(ui::Rect{0, 0, 300, c.height});
        label->setText(c.text);
        label->layoutIfNeeded();
        label->setNeedsLayout();
        label->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(label->font().pointSize, c.expected) << c.text << " " << c.height;
    }
    // In between, the size lands where one line of text about fills the frame.
    auto label = ui::View::make<LabelFontToHeightDependant>(ui::Rect{0, 0, 300, 30});
    label->setText("Fresh");
    label->setNeedsLayout();
    label->layoutIfNeeded();
    EXPECT_NEAR(label->sizeThatFits({1000, 1000}).height, 30, 3);
}

TEST_F(LabelExtensionsTest, ButtonUnderlineAndPlacement) {
    auto button = ui::View::make<ui::Button>(ui::Rect{0, 0, 120, 40});
    ButtonExtensions::underline(*button);
    EXPECT_FALSE(button->attributedTitleForState(ui::controlStateNormal));
    button->setTitle("Crème 😀", ui::controlStateNormal);
    ButtonExtensions::underline(*button);
    const auto styled = button->attributedTitleForState(ui::controlStateNormal);
    ASSERT_TRUE(styled);
    for (std::size_t i = 0; i < styled->length(); ++i) {
        EXPECT_EQ(styled->attributesAt(i).underlineStyle, ui::UnderlineStyle::single) << i;
    }

    const auto image = ui::Image::filled({20, 10}, Color::redColor(), 1);
    ButtonExtensions::set(*button, image, "Go", ButtonExtensions::TitlePosition::right, 8, ui::controlStateNormal);
    EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{}));
    EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{0, 0, 0, -8}));
    EXPECT_EQ(button->titleForState(ui::controlStateNormal), "Go");

    const auto [title, imageInsets] =
        ButtonExtensions::arrange({30, 12}, {0, 0, 20, 10}, ButtonExtensions::TitlePosition::top, 4);
    EXPECT_EQ(title, (ui::EdgeInsets{-26, -20, 0, 0}));
    EXPECT_EQ(imageInsets, (ui::EdgeInsets{0, 0, 0, -30}));
    const auto left = ButtonExtensions::arrange({30, 12}, {0, 0, 20, 10}, ButtonExtensions::TitlePosition::left, 4);
    EXPECT_EQ(left.first, (ui::EdgeInsets{0, -40, 0, 0}));
    EXPECT_EQ(left.second, (ui::EdgeInsets{0, 0, 0, -64}));

    auto plain = ui::View::make<ui::Button>(ui::Rect{0, 0, 40, 40});
    ButtonExtensions::changeImageAnimated(*plain, "Some.Image");
    EXPECT_FALSE(plain->imageView().image());  // no image yet: unchanged
}

TEST_F(LabelExtensionsTest, PageDotsOutlinedAndOnlyTheCurrentFilled) {
    auto dots = ui::View::make<ui::PageControl>(ui::Rect{0, 0, 120, 20});
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    dots->layoutIfNeeded();
    ButtonExtensions::updateFillAndBorderColorForDots(*dots, Color::redColor(), Color::black(), 1);
    ASSERT_EQ(dots->dots().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& dot = *dots->dots()[i];
        EXPECT_EQ(dot.backgroundColor(), i == 1 ? Color::redColor() : Color::clear()) << i;
        EXPECT_EQ(dot.layer().borderColor(), Color::black());
        EXPECT_EQ(dot.layer().cornerRadius(), dot.frame().size.height / 2);
    }
}

// --- Transitions --------------------------------------------------------------------------------

class TransitionTest : public test::KartovaTest {
protected:
    std::shared_ptr<ui::TransitionContext> context(bool interactive = false) {
        ui::TransitionContext::Setup setup;
        setup.container = container;
        setup.from = from;
        setup.to = to;
        setup.fromView = from->view().shared_from_this();
        setup.toView = to->view().shared_from_this();
        setup.fromInitial = setup.fromFinal = setup.toFinal = {0, 0, 375, 667};
        setup.onComplete = [this](bool done) { completed.push_back(done); };
        auto made = std::make_shared<ui::TransitionContext>(std::move(setup));
        made->setInteractive(interactive);
        return made;
    }
    std::shared_ptr<ui::View> container = ui::View::make<ui::View>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> from = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::ViewController> to = std::make_shared<ui::ViewController>();
    std::vector<bool> completed;

    void SetUp() override {
        KartovaTest::SetUp();
        from->view().setFrame({0, 0, 375, 667});
        container->addSubview(from->view().shared_from_this());
    }
};

TEST_F(TransitionTest, DefaultSlideComesFromTheLeft) {
    TransitionAnimator animator;
    EXPECT_EQ(animator.transitionDuration(nullptr), 0.3);
    auto ctx = context();
    animator.animateTransition(*ctx);
    EXPECT_EQ(to->view().layer().presentation()->frame().origin.x, -375);
    EXPECT_EQ(to->view().frame().origin.x, 0);
    EXPECT_EQ(from->view().frame().origin.x, 375);
    EXPECT_EQ(from->view().alpha(), 0.5);
    advance(0.31);
    drain();
    EXPECT_EQ(completed, (std::vector<bool>{true}));
    EXPECT_EQ(from->view().alpha(), 1.0);
}

TEST_F(TransitionTest, PopFromTheRightEntersFromTheLeft) {
    TransitionAnimator animator;
    animator.type = TransitionAnimator::Options::pop;
    animator.direction = TransitionAnimator::AnimationDirection::fromRight;
    auto ctx = context();
    animator.animateTransition(*ctx);
    EXPECT_EQ(to->view().layer().presentation()->frame().origin.x, -375);
    EXPECT_EQ(from->view().frame().origin.x, 375);
}

TEST_F(TransitionTest, PresentAndDismissThePanorama) {
    PresentAnimator present;
    EXPECT_EQ(present.transitionDuration(nullptr), 0.75);
    auto ctx = context();
    present.animateTransition(*ctx);
    EXPECT_EQ(to->view().superview(), container.get());
    EXPECT_EQ(to->view().frame(), (ui::Rect{0, 0, 375, 667}));
    advance(0.8);
    drain();
    EXPECT_EQ(completed, (std::vector<bool>{true}));

    DismissAnimator dismiss;
    auto back = context();
    dismiss.animateTransition(*back);
    const auto screen = ui::Screen::main().bounds().size;
    EXPECT_EQ(from->view().frame(), (ui::Rect{0, screen.height, screen.width, screen.height}));
    const auto& stack = container->subviews();
    const auto position = [&](const ui::View& view) {
        return std::find_if(stack.begin(), stack.end(), [&](const auto& v) { return v.get() == &view; }) - stack.begin();
    };
    EXPECT_LT(position(to->view()), position(from->view()));  // the arriving screen waits underneath
    advance(0.8);
    drain();
    EXPECT_EQ(completed, (std::vector<bool>{true, true}));
}

TEST_F(TransitionTest, CancelledDismissalCompletesAsNotDone) {
    DismissAnimator dismiss;
    Interactor interactor;
    EXPECT_FALSE(interactor.hasStarted);
    auto ctx = context(true);
    interactor.startInteractiveTransition(*ctx);
    dismiss.animateTransition(*ctx);
    interactor.updateInteractiveTransition(0.3);
    interactor.cancelInteractiveTransition();
    advance(1);
    drain();
    EXPECT_EQ(completed, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

// How the decorations look together on a screen: a card with a struck price, a bordered box,
// a button with its title under the image and outlined page dots.
class DecorationsScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "DecorationsScreen"; }
    void viewDidLoad() override {
        view().setBackgroundColor(ui::Color::white());
        card = ui::View::make<ui::View>(ui::Rect{20, 60, 335, 120});
        card->setBackgroundColor(ui::Color::white());
        ViewExtensions::setCardView(*card, 12, 6, {0, 3}, 0.3f, ui::Color::black());
        view().addSubview(card);
        price = ui::View::make<ui::Label>(ui::Rect{20, 30, 295, 60});
        price->setText("12.90");
        price->setFont(ui::Font::system(40));
        price->setTextAlignment(ui::TextAlignment::center);
        card->addSubview(price);
        LabelExtensions::strike(*price, ui::Color::redColor());

        box = ui::View::make<ui::View>(ui::Rect{20, 210, 160, 80});
        view().addSubview(box);
        ViewExtensions::addBorder(*box, edgeAll, ui::Color::systemBlue(), 3);

        button = ui::View::make<ui::Button>(ui::Rect{200, 200, 150, 100});
        button->setTitleColor(ui::Color::black(), ui::controlStateNormal);
        ButtonExtensions::set(*button, ui::Image::filled({40, 40}, ui::Color::greenColor(), 2), "Fresh",
                              ButtonExtensions::TitlePosition::bottom, 6, ui::controlStateNormal);
        view().addSubview(button);

        dots = ui::View::make<ui::PageControl>(ui::Rect{20, 320, 335, 30});
        dots->setNumberOfPages(4);
        dots->setCurrentPage(2);
        view().addSubview(dots);
        dots->layoutIfNeeded();
        ButtonExtensions::updateFillAndBorderColorForDots(*dots, ui::Color::systemBlue(), ui::Color::darkGray(), 1);
    }
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::Label> price;
    std::shared_ptr<ui::View> box;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::PageControl> dots;
};

class DecorationsLookTest : public test::ScreenTest {};

TEST_F(DecorationsLookTest, DrawsCardStrikeBordersAndDots) {
    auto screen = show(std::make_shared<DecorationsScreen>());
    settle();
    png("extension-decorations");
    const auto picture = snapshot();
    const double scale = picture->scale();
    const auto at = [&](double x, double y) {
        return picture->pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    // The strike line crosses the middle of the price.
    const auto middle = screen->price->convertPointTo({147.5, 30}, nullptr);
    bool red = false;
    for (int dx = -3; dx <= 3 && !red; ++dx) {
        const auto c = at(middle.x + dx, middle.y);
        red = c.red > 0.8 && c.green < 0.4 && c.blue < 0.4;
    }
    EXPECT_TRUE(red);
    // The left border of the box is drawn, its middle is not.
    EXPECT_TRUE(ui::nearlyEqual(at(21, 250), ui::Color::systemBlue(), 0.05));
    EXPECT_TRUE(ui::nearlyEqual(at(100, 250), ui::Color::white(), 0.05));
}

}  // namespace
}  // namespace kartova
