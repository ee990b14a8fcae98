#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/extensions/TransitionAnimators.hpp"

#include "support/KartovaTest.hpp"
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
    // In between, one line of text fits the frame.
    auto label = ui::View::make<LabelFontToHeightDependant>(ui::Rect{0, 0, 300, 30});
    label->setText("Fresh");
    label->setNeedsLayout();
    label->layoutIfNeeded();
    EXPECT_LE(label->sizeThatFits({1000, 1000}).height, 30);
    EXPECT_GT(label->font().pointSize, 15);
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
