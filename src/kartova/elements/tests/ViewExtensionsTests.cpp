#include "kartova/elements/extensions/LayoutExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"

#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/TabBarController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/TextField.hpp"

namespace kartova {
namespace {

using ui::Color;

class ViewLooksTest : public test::ResourceTest {
protected:
    std::shared_ptr<ui::View> view = ui::View::make<ui::View>(ui::Rect{0, 0, 100, 40});
};

TEST_F(ViewLooksTest, ShadowPresets) {
    const double screenScale = ui::Screen::main().scale();
    for (int i = 0; i <= static_cast<int>(ShadowType::creditCardTwo); ++i) {
        const auto type = static_cast<ShadowType>(i);
        ViewExtensions::dropShadow(*view, type);
        const auto& layer = view->layer();
        EXPECT_FALSE(layer.masksToBounds()) << toString(type);
        const bool rasterizes = type != ShadowType::none && type != ShadowType::top;
        EXPECT_EQ(layer.shouldRasterize(), rasterizes) << toString(type);
        EXPECT_EQ(layer.rasterizationScale(), screenScale) << toString(type);
    }
    ViewExtensions::dropShadow(*view, ShadowType::none);
    EXPECT_EQ(view->layer().shadowOpacity(), 0);
    ViewExtensions::dropShadow(*view, ShadowType::lightBottom);
    EXPECT_FLOAT_EQ(static_cast<float>(view->layer().shadowOpacity()), 0.16f);
    EXPECT_EQ(view->layer().shadowOffset(), (ui::Size{0, 3}));
    EXPECT_EQ(view->layer().shadowRadius(), 6);
    ViewExtensions::dropShadow(*view, ShadowType::creditCard);
    EXPECT_EQ(view->layer().shadowColor(), Color::white());
    EXPECT_EQ(view->layer().shadowOffset(), (ui::Size{0, -1}));
}

TEST_F(ViewLooksTest, PlatformCardShadowFallsBackPerValue) {
    ViewExtensions::dropShadow(*view, ShadowType::platformCard);
    EXPECT_EQ(view->layer().shadowColor(), Color::black());
    EXPECT_FLOAT_EQ(static_cast<float>(view->layer().shadowOpacity()), 0.5f);
    EXPECT_EQ(view->layer().shadowOffset(), (ui::Size{0, 0}));
    EXPECT_EQ(view->layer().shadowRadius(), 8);

    test::writeDocument(ResourceDirectories::themes, "Cards", R"({"Cards": {"Shadow": {
        "Radius": "abc", "Color": "#FF0000", "OffsetX": "2", "OffsetY": "-3.5", "Opacity": "much"}}})");
    ResourceManager::shared().registerAndAddTheme("Cards", 0, true);
    ViewExtensions::addPlatformCardShadow(*view);
    EXPECT_EQ(view->layer().shadowRadius(), 8);
    EXPECT_FLOAT_EQ(static_cast<float>(view->layer().shadowOpacity()), 0.5f);
    EXPECT_EQ(view->layer().shadowColor(), Color::redColor());
    EXPECT_EQ(view->layer().shadowOffset(), (ui::Size{2, -3.5}));
}

TEST_F(ViewLooksTest, CornersCardAndLine) {
    ViewExtensions::roundCorners(*view);
    EXPECT_EQ(view->layer().cornerRadius(), 20);
    EXPECT_TRUE(view->layer().masksToBounds());
    ViewExtensions::roundCorners(*view, 2);
    EXPECT_EQ(view->layer().cornerRadius(), 20);
    ViewExtensions::roundCorners(*view, 0.5);
    EXPECT_EQ(view->layer().cornerRadius(), 10);
    ViewExtensions::roundCorners(*view, -1);
    EXPECT_EQ(view->layer().cornerRadius(), 0);
    ViewExtensions::roundCorners(*view, std::nan(""));
    EXPECT_EQ(view->layer().cornerRadius(), 0);

    ViewExtensions::setCardView(*view, 12, 4, {0, 2}, 0.3f, Color::black());
    EXPECT_EQ(view->layer().cornerRadius(), 12);
    EXPECT_FALSE(view->layer().masksToBounds());  // the card's shadow must show
    EXPECT_TRUE(view->layer().borderColor().isClear());
    EXPECT_TRUE(view->layer().shouldRasterize());

    view->layer().addSublayer(ui::Layer::create());
    ViewExtensions::addLine(*view, {0, 0}, {100, 0}, Color::redColor());
    auto line = std::dynamic_pointer_cast<ui::ShapeLayer>(view->layer().sublayers().front());
    ASSERT_TRUE(line);  // under the other sublayers
    EXPECT_EQ(line->lineWidth(), 1);
    EXPECT_EQ(line->strokeColor(), Color::redColor());
}

TEST_F(ViewLooksTest, BordersAndPinning) {
    EXPECT_TRUE(ViewExtensions::addBorder(*view, 0, Color::black(), 1).empty());
    const auto borders = ViewExtensions::addBorder(*view, edgeAll, Color::black(), 2);
    ASSERT_EQ(borders.size(), 4u);
    view->layoutIfNeeded();
    EXPECT_EQ(borders[0]->frame(), (ui::Rect{0, 0, 100, 2}));   // top
    EXPECT_EQ(borders[1]->frame(), (ui::Rect{0, 0, 2, 40}));    // left
    EXPECT_EQ(borders[2]->frame(), (ui::Rect{98, 0, 2, 40}));   // right
    EXPECT_EQ(borders[3]->frame(), (ui::Rect{0, 38, 100, 2}));  // bottom
    EXPECT_EQ(borders[3]->backgroundColor(), Color::black());

    auto container = ui::View::make<ui::View>(ui::Rect{0, 0, 200, 100});
    auto child = ui::View::make<ui::View>();
    ViewExtensions::addAsSubviewAndAlignByConstrains(child, *container, edgeAll, {10, 20, 30, 40});
    container->layoutIfNeeded();
    EXPECT_EQ(child->frame(), (ui::Rect{20, 10, 140, 60}));
}

// --- Animations and focus ---------------------------------------------------------------------

class ViewAnimationsTest : public test::KartovaTest {};

TEST_F(ViewAnimationsTest, ShakeEndsAfterItsRepeats) {
    auto view = ui::View::make<ui::View>(ui::Rect{0, 0, 100, 40});
    auto window = std::make_shared<ui::Window>();
    window->addSubview(view);
    window->makeKeyAndVisible();
    int completions = 0;
    ViewAnimations::shakeFor(*view, 3, [&] { ++completions; });
    EXPECT_TRUE(view->layer().animation("position"));
    advance(0.40);
    drain();
    EXPECT_EQ(completions, 0);
    advance(0.05);
    drain();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->center(), (ui::Point{50, 20}));  // the model position never moved
}

TEST_F(ViewAnimationsTest, TapLeavesTheIdentityTransform) {
    auto view = ui::View::make<ui::View>(ui::Rect{0, 0, 100, 40});
    bool finished = false;
    ViewAnimations::animateTap(*view, 0.1, 0.8, [&](bool) { finished = true; });
    EXPECT_TRUE(view->transform().isIdentity());
    advance(0.5);
    drain();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(view->transform().isIdentity());
}

TEST_F(ViewAnimationsTest, KeyboardCheckRunsTheActionOnceAtTheRightTime) {
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    auto form = ui::View::make<ui::View>(ui::Rect{0, 0, 300, 300});
    window->addSubview(form);
    auto first = ui::View::make<ui::TextField>(ui::Rect{0, 0, 100, 30});
    auto second = ui::View::make<ui::TextField>(ui::Rect{0, 40, 100, 30});
    form->addSubview(first);
    form->addSubview(second);

    int runs = 0;
    ViewAnimations::check(*form, {}, false, 0.3, [&] { ++runs; });
    EXPECT_EQ(runs, 1);  // nothing focused: at once

    ViewAnimations::check(*form, {}, true, 0.3, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    advance(0.31);
    drain();
    EXPECT_EQ(runs, 2);  // the alternative condition waits even with no focus

    ASSERT_TRUE(second->becomeFirstResponder());
    ViewAnimations::check(*form, {first.get(), second.get()}, false, 0.3, [&] { ++runs; });
    EXPECT_FALSE(second->isFirstResponder());  // the keyboard is asked to go
    EXPECT_EQ(runs, 2);
    advance(0.31);
    drain();
    EXPECT_EQ(runs, 3);

    ASSERT_TRUE(first->becomeFirstResponder());
    ViewAnimations::check(*form, {first.get()}, false, 0.3, nullptr);  // only ends editing
    EXPECT_FALSE(first->isFirstResponder());
}

TEST_F(ViewAnimationsTest, FocusBelowAView) {
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    auto root = ui::View::make<ui::View>(ui::Rect{0, 0, 300, 300});
    window->addSubview(root);
    auto a = ui::View::make<ui::View>();
    auto b = ui::View::make<ui::View>();
    a->addSubview(ui::View::make<ui::View>());
    root->addSubview(a);
    root->addSubview(b);
    auto level2 = ui::View::make<ui::View>();
    auto level3 = ui::View::make<ui::View>();
    auto field = ui::View::make<ui::TextField>(ui::Rect{0, 0, 100, 30});
    b->addSubview(level2);
    level2->addSubview(level3);
    level3->addSubview(field);
    EXPECT_FALSE(ViewAnimations::isSubviewsFirstResponder(*root));
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(ViewAnimations::isSubviewsFirstResponder(*root));
    EXPECT_FALSE(ViewAnimations::isSubviewsFirstResponder(*field));  // not the view itself
    EXPECT_FALSE(ViewAnimations::isSubviewsFirstResponder(*a));
}

// --- Constraints, look-ups and taps -----------------------------------------------------------

TEST_F(ViewAnimationsTest, ChangedMultiplierReplacesTheConstraint) {
    auto container = ui::View::make<ui::View>(ui::Rect{0, 0, 200, 100});
    auto child = ui::View::make<ui::View>();
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(child);
    auto width = ui::LayoutConstraint::make(child.get(), ui::LayoutAttribute::width, ui::LayoutRelation::equal,
                                            container.get(), ui::LayoutAttribute::width, 1, 10);
    width->setPriority(750);
    width->setIdentifier("width");
    width->setActive(true);
    const auto replaced = LayoutExtensions::changeMultiplier(width, 0.5);
    EXPECT_FALSE(width->isActive());
    EXPECT_TRUE(replaced->isActive());
    EXPECT_EQ(replaced->multiplier(), 0.5);
    EXPECT_EQ(replaced->constant(), 10);
    EXPECT_EQ(replaced->priority(), 750);
    EXPECT_EQ(replaced->identifier(), "");
}

class Shelf : public ui::ViewController {};
class SpecialShelf : public Shelf {};

TEST_F(ViewAnimationsTest, ScreenLookUps) {
    EXPECT_EQ(getTopViewController(nullptr), nullptr);
    auto tabs = std::make_shared<ui::TabBarController>();
    EXPECT_EQ(getTopViewController(tabs.get()), tabs.get());  // nothing selected, nothing presented

    auto window = std::make_shared<ui::Window>();
    auto plain = std::make_shared<ui::ViewController>();
    auto lower = std::make_shared<SpecialShelf>();
    auto upper = std::make_shared<Shelf>();
    auto navigation = std::make_shared<ui::NavigationController>(plain);
    navigation->pushViewController(lower, false);
    navigation->pushViewController(upper, false);
    ui::setRootViewController(*window, navigation);
    window->makeKeyAndVisible();
    drain();
    EXPECT_EQ(firstInStack<Shelf>(*navigation), lower.get());
    EXPECT_EQ(firstInStack<ui::TabBarController>(*navigation), nullptr);
    EXPECT_EQ(getTopViewController(navigation.get()), upper.get());
    EXPECT_EQ(getVisibleViewControllerFrom(navigation.get()), upper.get());

    auto alert = ui::AlertController::make("Title", "Message", ui::AlertController::Style::alert);
    upper->present(alert, false);
    drain();
    EXPECT_EQ(topViewController(*window), alert.get());
    EXPECT_EQ(getTopViewController(navigation.get()), alert.get());
    EXPECT_EQ(getVisibleViewControllerFrom(navigation.get()), alert.get());
}

TEST_F(ViewAnimationsTest, BlockTapRunsItsClosure) {
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    auto target = ui::View::make<ui::View>(ui::Rect{10, 10, 100, 100});
    target->setUserInteractionEnabled(false);
    window->addSubview(target);
    int taps = 0;
    const auto tap = BlockTap::attach(*target, [&](BlockTap&) { ++taps; });
    EXPECT_TRUE(target->isUserInteractionEnabled());
    ui::TouchDriver touch(window);
    touch.tap(*target);
    drain();
    EXPECT_EQ(taps, 1);
    tap->setTapAction(nullptr);
    touch.tap(*target);
    drain();
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace kartova
