#include "UiTest.hpp"

#include "foundation/Log.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/LayoutGuide.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kartova::ui {
namespace {

using test::UiTest;

// A view with a fixed intrinsic size, like a label with its text.
class SizedView : public View {
public:
    explicit SizedView(Size size) : size_(size) {}
    Size intrinsicContentSize() const override { return size_; }
    void setSize(Size size) {
        size_ = size;
        invalidateIntrinsicContentSize();
    }

private:
    Size size_;
};

std::shared_ptr<View> constrained(View& parent, std::shared_ptr<View> view = View::make()) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(view);
    return view;
}

class LayoutConstraintTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        previousSink_ = foundation::setLogSink([this](foundation::LogLevel, std::string_view m) { logs.emplace_back(m); });
        container = View::make(Rect{0, 0, 320, 480});
    }
    void TearDown() override {
        foundation::setLogSink(previousSink_);
        UiTest::TearDown();
    }

    std::shared_ptr<View> container;
    std::vector<std::string> logs;

private:
    foundation::LogSink previousSink_;
};

TEST_F(LayoutConstraintTest, AnchorsPlaceAViewInItsSuperview) {
    auto bar = constrained(*container);
    LayoutConstraint::activate({bar->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 10),
                                bar->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -10),
                                bar->topAnchor().constraintEqualTo(container->topAnchor(), 20),
                                bar->heightAnchor().constraintEqualToConstant(44)});
    container->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), (Rect{10, 20, 300, 44}));
    EXPECT_EQ(container->constraints().size(), 3u);  // the height lives on the bar itself
    EXPECT_EQ(bar->constraints().size(), 1u);

    container->setFrame({0, 0, 200, 300});  // follows the superview's new size
    container->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), (Rect{10, 20, 180, 44}));
}

TEST_F(LayoutConstraintTest, AttributesRelationsMultipliersAndPriorities) {
    using A = LayoutAttribute;
    using R = LayoutRelation;
    struct Case {
        const char* name;
        std::function<LayoutConstraints(View* v, View* c)> build;
        Rect frame;
    };
    const auto make = [](View* a, A aa, R r, View* b, A ba, double m, double k, float p = LayoutPriority::required) {
        auto c = LayoutConstraint::make(a, aa, r, b, ba, m, k);
        c->setPriority(p);
        return c;
    };
    const std::vector<Case> cases = {
        {"half the width, centred",
         [&](View* v, View* c) {
             return LayoutConstraints{make(v, A::width, R::equal, c, A::width, 0.5, 0),
                                      make(v, A::centerX, R::equal, c, A::centerX, 1, 0),
                                      make(v, A::centerY, R::equal, c, A::centerY, 1, 0),
                                      make(v, A::height, R::equal, nullptr, A::notAnAttribute, 1, 40)};
         },
         {80, 220, 160, 40}},
        {"left and right with a bottom inset",
         [&](View* v, View* c) {
             return LayoutConstraints{make(v, A::left, R::equal, c, A::left, 1, 5),
                                      make(v, A::right, R::equal, c, A::right, 1, -15),
                                      make(v, A::bottom, R::equal, c, A::bottom, 1, -30),
                                      make(v, A::top, R::equal, c, A::centerY, 1, 0)};
         },
         {5, 240, 300, 210}},
        {"a maximum width wins over a weaker wish",
         [&](View* v, View* c) {
             return LayoutConstraints{make(v, A::width, R::lessThanOrEqual, nullptr, A::notAnAttribute, 1, 100),
                                      make(v, A::width, R::equal, c, A::width, 1, 0, LayoutPriority::defaultHigh),
                                      make(v, A::left, R::equal, c, A::left, 1, 0), make(v, A::top, R::equal, c, A::top, 1, 0),
                                      make(v, A::height, R::greaterThanOrEqual, nullptr, A::notAnAttribute, 1, 10)};
         },
         {0, 0, 100, 10}},
        {"the stronger of two wishes",
         [&](View* v, View* c) {
             return LayoutConstraints{make(v, A::width, R::equal, nullptr, A::notAnAttribute, 1, 50, 250),
                                      make(v, A::width, R::equal, nullptr, A::notAnAttribute, 1, 70, 251),
                                      make(v, A::leading, R::equal, c, A::leading, 1, 0),
                                      make(v, A::top, R::equal, c, A::top, 1, 0),
                                      make(v, A::height, R::equal, v, A::width, 2, 0)};
         },
         {0, 0, 70, 140}},
        {"a minimum distance from the bottom",
         [&](View* v, View* c) {
             return LayoutConstraints{make(c, A::bottom, R::greaterThanOrEqual, v, A::bottom, 1, 100),
                                      make(v, A::top, R::equal, c, A::top, 1, 400, 500),
                                      make(v, A::height, R::equal, nullptr, A::notAnAttribute, 1, 20),
                                      make(v, A::width, R::equal, nullptr, A::notAnAttribute, 1, 20),
                                      make(v, A::left, R::equal, c, A::left, 1, 0)};
         },
         {0, 360, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = View::make(Rect{0, 0, 320, 480});
        auto v = constrained(*host);
        LayoutConstraint::activate(c.build(v.get(), host.get()));
        host->layoutIfNeeded();
        EXPECT_EQ(v->frame(), c.frame);
        EXPECT_TRUE(logs.empty());
    }
}

TEST_F(LayoutConstraintTest, LeadingAndTrailingFlipRightToLeft) {
    const auto build = [&](bool rtl) {
        auto host = View::make(Rect{0, 0, 320, 100});
        if (rtl) host->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
        auto inner = View::make(Rect{0, 0, 320, 100});  // inherits the direction
        host->addSubview(inner);
        auto a = constrained(*inner);
        auto b = constrained(*inner);
        auto fixed = constrained(*inner);
        LayoutConstraint::activate({a->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 10),
                                    a->widthAnchor().constraintEqualToConstant(100),
                                    b->leadingAnchor().constraintEqualTo(a->trailingAnchor(), 8),
                                    b->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -20),
                                    fixed->leftAnchor().constraintEqualTo(inner->leftAnchor(), 10),
                                    fixed->widthAnchor().constraintEqualToConstant(30)});
        for (auto& v : {a, b, fixed}) {
            LayoutConstraint::activate({v->topAnchor().constraintEqualTo(inner->topAnchor()),
                                        v->heightAnchor().constraintEqualToConstant(10)});
        }
        host->layoutIfNeeded();
        return std::vector<double>{a->frame().minX(), b->frame().minX(), b->frame().width(), fixed->frame().minX()};
    };
    EXPECT_EQ(build(false), (std::vector<double>{10, 118, 182, 10}));
    EXPECT_EQ(build(true), (std::vector<double>{210, 20, 182, 10}));
}

// A view of the other direction pinned between its superview's sides (a right-to-left label on a
// left-to-right page, written either way round) spans the page: both sides of each constraint
// read leading and trailing in the direction of the view the constraint lives on.
TEST_F(LayoutConstraintTest, LeadingAndTrailingReadTheDirectionWhereTheConstraintLives) {
    struct Case {
        const char* what;
        SemanticContentAttribute page;
        SemanticContentAttribute label;
        bool labelFirstOnTheTrailingSide;
        Rect frame;
    };
    using S = SemanticContentAttribute;
    const Case cases[] = {
        {"right-to-left label, left-to-right page", S::forceLeftToRight, S::forceRightToLeft, false, {16, 0, 288, 20}},
        {"the same written the other way round", S::forceLeftToRight, S::forceRightToLeft, true, {16, 0, 288, 20}},
        {"left-to-right label, right-to-left page", S::forceRightToLeft, S::forceLeftToRight, false, {16, 0, 288, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = View::make(Rect{0, 0, 320, 100});
        page->setSemanticContentAttribute(c.page);
        auto label = constrained(*page);
        label->setSemanticContentAttribute(c.label);
        LayoutConstraint::activate({
            label->leadingAnchor().constraintEqualTo(page->leadingAnchor(), 16),
            c.labelFirstOnTheTrailingSide ? label->trailingAnchor().constraintEqualTo(page->trailingAnchor(), -16)
                                          : page->trailingAnchor().constraintEqualTo(label->trailingAnchor(), 16),
            label->topAnchor().constraintEqualTo(page->topAnchor()),
            label->heightAnchor().constraintEqualToConstant(20),
        });
        page->layoutIfNeeded();
        EXPECT_EQ(label->frame(), c.frame);
    }
}

TEST_F(LayoutConstraintTest, IntrinsicSizesWithHuggingAndCompressionResistance) {
    // |-[a]-[b]-| across 300 points: the view that hugs less stretches.
    auto a = std::static_pointer_cast<SizedView>(constrained(*container, std::make_shared<SizedView>(Size{100, 20})));
    auto b = std::static_pointer_cast<SizedView>(constrained(*container, std::make_shared<SizedView>(Size{50, 30})));
    container->setFrame({0, 0, 300, 100});
    a->setContentHuggingPriority(251, LayoutConstraintAxis::horizontal);
    LayoutConstraint::activate({a->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
                                b->leadingAnchor().constraintEqualTo(a->trailingAnchor()),
                                b->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
                                a->topAnchor().constraintEqualTo(container->topAnchor()),
                                b->topAnchor().constraintEqualTo(container->topAnchor())});
    container->layoutIfNeeded();
    EXPECT_EQ(a->frame(), (Rect{0, 0, 100, 20}));
    EXPECT_EQ(b->frame(), (Rect{100, 0, 200, 30}));

    // Too little room: the view that resists compression less gives way.
    container->setFrame({0, 0, 120, 100});
    b->setContentCompressionResistancePriority(751, LayoutConstraintAxis::horizontal);
    container->layoutIfNeeded();
    EXPECT_EQ(a->frame().width(), 70);
    EXPECT_EQ(b->frame().width(), 50);

    // A new intrinsic size is picked up at the next layout.
    b->setSize({60, 30});
    container->layoutIfNeeded();
    EXPECT_EQ(a->frame().width(), 60);
    EXPECT_EQ(b->frame(), (Rect{60, 0, 60, 30}));
}

TEST_F(LayoutConstraintTest, ConstantChangesMoveViewsAndAnimateInsideABlock) {
    auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto root = View::make(Rect{0, 0, 375, 667});
    window->addSubview(root);
    auto panel = constrained(*root);
    auto position = panel->bottomAnchor().constraintEqualTo(root->bottomAnchor(), 0);
    LayoutConstraint::activate({position, panel->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                panel->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                panel->heightAnchor().constraintEqualToConstant(200)});
    drain();  // the layout pass of the turn
    EXPECT_EQ(panel->frame(), (Rect{0, 467, 375, 200}));

    position->setConstant(100);  // moved down, out of sight partly, at the next pass
    EXPECT_EQ(panel->frame().minY(), 467);
    drain();
    EXPECT_EQ(panel->frame().minY(), 567);

    bool finished = false;
    position->setConstant(-100);
    View::animate(
        0.4, 0, animationCurveLinear, [&] { root->layoutIfNeeded(); }, [&](bool f) { finished = f; });
    EXPECT_EQ(panel->frame().minY(), 367);  // the model at once
    advance(0.2);
    const Point mid = std::get<Point>(panel->layer().presentationValue("position"));
    EXPECT_NEAR(mid.y, (567 + 367) / 2.0 + 100, 1e-6);  // halfway, at the centre
    advance(0.3);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(std::get<Point>(panel->layer().presentationValue("position")).y, 467, 1e-6);
}

TEST_F(LayoutConstraintTest, ActivationInSetsAndTheActiveFlag) {
    auto v = constrained(*container);
    auto left = v->leftAnchor().constraintEqualTo(container->leftAnchor(), 12);
    auto top = v->topAnchor().constraintEqualTo(container->topAnchor(), 7);
    auto size = v->widthAnchor().constraintEqualToConstant(30);
    auto height = v->heightAnchor().constraintEqualTo(v->widthAnchor());
    left->setIdentifier("left");
    EXPECT_FALSE(left->isActive());
    LayoutConstraint::activate({left, top, size, height});
    EXPECT_TRUE(left->isActive() && top->isActive() && size->isActive() && height->isActive());
    EXPECT_EQ(left->installedOn(), container.get());
    EXPECT_EQ(size->installedOn(), v.get());
    container->layoutIfNeeded();
    EXPECT_EQ(v->frame(), (Rect{12, 7, 30, 30}));

    LayoutConstraint::deactivate({left, size});
    EXPECT_FALSE(left->isActive());
    EXPECT_EQ(container->constraints().size(), 1u);
    auto wider = v->widthAnchor().constraintEqualToConstant(50);
    auto right = v->rightAnchor().constraintEqualTo(container->rightAnchor(), -10);
    right->setActive(true);
    container->addConstraint(wider);
    container->layoutIfNeeded();
    EXPECT_EQ(v->frame(), (Rect{260, 7, 50, 50}));
    container->removeConstraint(right);  // installed on the container: removed
    EXPECT_FALSE(right->isActive());

    // Lowering an active required constraint's priority lets a stronger wish win.
    auto wish = v->widthAnchor().constraintEqualToConstant(80);
    wish->setPriority(LayoutPriority::defaultHigh);
    wish->setActive(true);
    container->layoutIfNeeded();
    EXPECT_EQ(v->frame().width(), 50);
    wider->setPriority(LayoutPriority::defaultLow);
    container->layoutIfNeeded();
    EXPECT_EQ(v->frame().width(), 80);
    EXPECT_FALSE(wider->isBroken());
    const std::string text = left->description();
    EXPECT_EQ(text.rfind("'left' View:", 0), 0u) << text;
    EXPECT_NE(text.find(".left == View:"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 10), ".left + 12") << text;
}

TEST_F(LayoutConstraintTest, UnsatisfiableRequiredConstraintsBreakTheLastOneWithALogLine) {
    auto v = constrained(*container);
    v->setAccessibilityIdentifier("box");
    auto narrow = v->widthAnchor().constraintEqualToConstant(100);
    auto wide = v->widthAnchor().constraintEqualToConstant(200);
    LayoutConstraint::activate({v->leftAnchor().constraintEqualTo(container->leftAnchor()),
                                v->topAnchor().constraintEqualTo(container->topAnchor()),
                                v->heightAnchor().constraintEqualToConstant(10), narrow, wide});
    container->layoutIfNeeded();
    EXPECT_EQ(v->frame().width(), 100);
    EXPECT_TRUE(wide->isBroken());
    EXPECT_FALSE(narrow->isBroken());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "Unable to simultaneously satisfy constraints; breaking box.width == 200");

    narrow->setActive(false);  // the broken one can hold now
    container->layoutIfNeeded();
    EXPECT_FALSE(wide->isBroken());
    EXPECT_EQ(v->frame().width(), 200);

    // A constant change that contradicts another required constraint breaks the changed one.
    auto cap = v->widthAnchor().constraintLessThanOrEqualToConstant(300);
    cap->setActive(true);
    wide->setConstant(400);
    container->layoutIfNeeded();
    EXPECT_TRUE(wide->isBroken());
    EXPECT_EQ(logs.size(), 2u);
    wide->setConstant(250);
    container->layoutIfNeeded();
    EXPECT_FALSE(wide->isBroken());
    EXPECT_EQ(v->frame().width(), 250);

    // A view that translates its frame conflicts with constraints on its size, as on the phone.
    auto framed = View::make(Rect{0, 0, 40, 40});
    container->addSubview(framed);
    auto framedWidth = framed->widthAnchor().constraintEqualToConstant(90);
    framedWidth->setActive(true);
    container->layoutIfNeeded();
    EXPECT_TRUE(framedWidth->isBroken());
    EXPECT_EQ(framed->frame(), (Rect{0, 0, 40, 40}));
}

TEST_F(LayoutConstraintTest, AConstraintBrokenAgainstAnEarlierFrameHoldsOnceTheFrameAllowsIt) {
    // A framed column laid out at zero width first, as a page is before its pager places it.
    auto column = View::make(Rect{0, 0, 0, 200});
    container->addSubview(column);
    auto box = constrained(*column);
    auto width = box->widthAnchor().constraintEqualToConstant(120);
    LayoutConstraint::activate({box->leftAnchor().constraintGreaterThanOrEqualTo(column->leftAnchor()),
                                box->rightAnchor().constraintLessThanOrEqualTo(column->rightAnchor()),
                                box->topAnchor().constraintEqualTo(column->topAnchor()),
                                box->heightAnchor().constraintEqualToConstant(10), width});
    container->layoutIfNeeded();
    EXPECT_TRUE(width->isBroken());
    EXPECT_EQ(box->frame().width(), 0);

    column->setFrame({0, 0, 300, 200});
    container->layoutIfNeeded();
    EXPECT_FALSE(width->isBroken());
    EXPECT_EQ(box->frame().width(), 120);
}

TEST_F(LayoutConstraintTest, LeavingTheSuperviewDeactivatesConstraintsThatReachOut) {
    auto card = constrained(*container);
    auto title = constrained(*card);
    auto outer = card->topAnchor().constraintEqualTo(container->topAnchor(), 10);
    auto inner = title->topAnchor().constraintEqualTo(card->topAnchor(), 5);
    LayoutConstraint::activate({outer, inner, card->leftAnchor().constraintEqualTo(container->leftAnchor()),
                                card->widthAnchor().constraintEqualToConstant(100),
                                card->heightAnchor().constraintEqualToConstant(100),
                                title->leftAnchor().constraintEqualTo(card->leftAnchor()),
                                title->widthAnchor().constraintEqualToConstant(20),
                                title->heightAnchor().constraintEqualToConstant(20)});
    container->layoutIfNeeded();
    EXPECT_EQ(title->frame(), (Rect{0, 5, 20, 20}));
    card->removeFromSuperview();
    EXPECT_FALSE(outer->isActive());
    EXPECT_TRUE(inner->isActive());

    // On its own the card keeps laying its title out.
    card->setFrame({0, 0, 100, 100});
    inner->setConstant(9);
    card->layoutIfNeeded();
    EXPECT_EQ(title->frame(), (Rect{0, 9, 20, 20}));

    // Back in a tree, its constraints join the new tree's engine.
    auto other = View::make(Rect{0, 0, 300, 300});
    card->setTranslatesAutoresizingMaskIntoConstraints(true);
    other->addSubview(card);
    inner->setConstant(11);
    other->layoutIfNeeded();
    EXPECT_EQ(title->frame(), (Rect{0, 11, 20, 20}));

    // Views that go away take their constraints with them.
    auto badgeTop = title->bottomAnchor().constraintEqualTo(card->bottomAnchor());
    badgeTop->setActive(true);
    other->layoutIfNeeded();
    card->removeFromSuperview();
    EXPECT_TRUE(inner->isActive());
    card.reset();
    title.reset();
    EXPECT_FALSE(inner->isActive());
    EXPECT_FALSE(badgeTop->isActive());
    other->layoutIfNeeded();
}

TEST_F(LayoutConstraintTest, CellsJoinAndLeaveALaidOutTree) {
    auto header = constrained(*container);
    LayoutConstraint::activate({header->topAnchor().constraintEqualTo(container->topAnchor()),
                                header->leftAnchor().constraintEqualTo(container->leftAnchor()),
                                header->rightAnchor().constraintEqualTo(container->rightAnchor()),
                                header->heightAnchor().constraintEqualToConstant(50)});
    container->layoutIfNeeded();
    auto marker = constrained(*container);
    LayoutConstraint::activate({marker->leftAnchor().constraintEqualTo(container->leftAnchor()),
                                marker->widthAnchor().constraintEqualToConstant(4),
                                marker->heightAnchor().constraintEqualToConstant(4)});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A cell placed by its frame, with its own constrained content, as table cells are.
        auto cell = View::make(Rect{0, 0, 100, 40});
        auto label = constrained(*cell);
        LayoutConstraint::activate({label->leftAnchor().constraintEqualTo(cell->leftAnchor(), 5),
                                    label->topAnchor().constraintEqualTo(cell->topAnchor(), 6),
                                    label->widthAnchor().constraintEqualToConstant(30),
                                    label->heightAnchor().constraintEqualToConstant(10)});
        container->addSubview(cell);
        cell->setFrame({0, 50 + 40.0 * round, 100, 40});
        auto follow = marker->topAnchor().constraintEqualTo(label->bottomAnchor(), 2);
        follow->setActive(true);
        container->layoutIfNeeded();
        EXPECT_EQ(label->frame(), (Rect{5, 6, 30, 10}));
        EXPECT_EQ(marker->frame().minY(), 50 + 40.0 * round + 18);
        cell->removeFromSuperview();
        EXPECT_FALSE(follow->isActive());
        EXPECT_EQ(cell->constraints().size(), 2u);  // its own content stays laid out
        container->layoutIfNeeded();
        EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 50}));
    }
    EXPECT_TRUE(logs.empty());
}

// A screen laid out on its own before it joins a window (as a screen built ahead of its
// transition is) brings its solved constraints along: it must end where the same screen built in
// the window ends, and keep following changes, crossing constraints and moves afterwards.
TEST_F(LayoutConstraintTest, AScreenLaidOutAloneJoinsAWindowAsIfBuiltThere) {
    Screen::main().setProfile(DeviceProfile::tall());
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto page = View::make(Rect{0, 0, 375, 812});
    window->addSubview(page);
    auto header = constrained(*page);
    LayoutConstraint::activate({header->topAnchor().constraintEqualTo(page->topAnchor()),
                                header->leadingAnchor().constraintEqualTo(page->leadingAnchor()),
                                header->trailingAnchor().constraintEqualTo(page->trailingAnchor()),
                                header->heightAnchor().constraintEqualToConstant(60)});
    struct Built {
        std::shared_ptr<View> screen, title, button, badge, card, cardLabel;
        std::shared_ptr<LayoutConstraint> titleTop;
    };
    const auto build = [](bool rtl) {
        Built b;
        b.screen = View::make(Rect{0, 0, 375, 812});
        if (rtl) b.screen->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
        b.title = constrained(*b.screen, View::make<SizedView>(Size{120, 20}));
        b.button = constrained(*b.screen);
        b.badge = constrained(*b.screen, View::make<SizedView>(Size{30, 30}));
        // Placed by its frame, with constrained content of its own.
        b.card = View::make(Rect{20, 300, 200, 100});
        b.screen->addSubview(b.card);
        b.cardLabel = constrained(*b.card);
        b.titleTop = b.title->topAnchor().constraintEqualTo(b.screen->safeAreaLayoutGuide()->topAnchor(), 12);
        LayoutConstraint::activate(
            {b.titleTop, b.title->leadingAnchor().constraintEqualTo(b.screen->leadingAnchor(), 16),
             b.button->bottomAnchor().constraintEqualTo(b.screen->safeAreaLayoutGuide()->bottomAnchor(), -20),
             b.button->leadingAnchor().constraintEqualTo(b.screen->leadingAnchor(), 24),
             b.button->trailingAnchor().constraintEqualTo(b.screen->trailingAnchor(), -24),
             b.button->heightAnchor().constraintEqualToConstant(48),
             b.badge->leadingAnchor().constraintEqualTo(b.title->trailingAnchor(), 8),
             b.badge->centerYAnchor().constraintEqualTo(b.title->centerYAnchor()),
             b.cardLabel->leftAnchor().constraintEqualTo(b.card->leftAnchor(), 10),
             b.cardLabel->rightAnchor().constraintEqualTo(b.card->rightAnchor(), -10),
             b.cardLabel->centerYAnchor().constraintEqualTo(b.card->centerYAnchor()),
             b.cardLabel->heightAnchor().constraintEqualToConstant(18)});
        return b;
    };
    const auto frames = [](const Built& b) {
        return std::vector<Rect>{b.title->frame(), b.button->frame(), b.badge->frame(), b.cardLabel->frame()};
    };
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        Built direct = build(rtl);
        page->addSubview(direct.screen);
        drain();
        const auto expected = frames(direct);
        EXPECT_EQ(expected[1], (Rect{24, 812 - 34 - 20 - 48, 375 - 48, 48}));
        EXPECT_EQ(expected[0].minY(), 44 + 12);

        Built alone = build(rtl);
        alone.screen->layoutIfNeeded();
        EXPECT_EQ(alone.title->frame().minY(), 12);  // no safe area off screen
        // Slid in from the side, as a transition starts it.
        alone.screen->setFrame({-125, 0, 375, 812});
        page->addSubview(alone.screen);
        drain();
        EXPECT_EQ(frames(alone), expected);
        // The part off the window's edge is outside the safe area.
        EXPECT_EQ(alone.screen->safeAreaLayoutGuide()->layoutFrame(), (Rect{125, 44, 250, 812 - 44 - 34}));

        // A constraint reaching out of the screen, a constant change and the end of the slide.
        auto below = header->bottomAnchor().constraintLessThanOrEqualTo(alone.button->topAnchor(), -300);
        below->setActive(true);
        alone.titleTop->setConstant(30);
        direct.titleTop->setConstant(30);
        alone.screen->setFrame({0, 0, 375, 812});
        drain();
        EXPECT_EQ(frames(alone), frames(direct));
        EXPECT_EQ(alone.title->frame().minY(), 44 + 30);
        EXPECT_EQ(header->frame(), (Rect{0, 0, 375, 60}));

        // Leaving and joining again, laid out in between or not.
        alone.screen->removeFromSuperview();
        EXPECT_FALSE(below->isActive());
        page->addSubview(alone.screen);
        drain();
        EXPECT_EQ(frames(alone), frames(direct));
        alone.screen->removeFromSuperview();
        alone.screen->layoutIfNeeded();
        page->addSubview(alone.screen);
        drain();
        EXPECT_EQ(frames(alone), frames(direct));
        alone.screen->removeFromSuperview();
        direct.screen->removeFromSuperview();
    }
    EXPECT_TRUE(logs.empty());
    Screen::main().reset();
}

// A screen laid out alone hands its solved layout to the window's engine only once it is in the
// window, and its appearance runs before that: a child it drops then (after the window was laid
// out again), or a broken constraint it replaces, must be gone from what it hands over, not used
// after it was freed.
TEST_F(LayoutConstraintTest, WhatAJoiningScreenDropsAsItAppearsIsNotHandedOver) {
    class AppearingView : public View {
    public:
        using View::View;
        std::function<void()> onAppear;
        void didMoveToWindow() override {
            if (window() && onAppear) std::exchange(onAppear, nullptr)();
        }
    };
    for (const bool dropsChild : {true, false}) {
        SCOPED_TRACE(dropsChild ? "a child removed and freed" : "a broken constraint replaced");
        auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        auto header = constrained(*window);
        LayoutConstraint::activate({header->topAnchor().constraintEqualTo(window->topAnchor()),
                                    header->leadingAnchor().constraintEqualTo(window->leadingAnchor()),
                                    header->widthAnchor().constraintEqualToConstant(320),
                                    header->heightAnchor().constraintEqualToConstant(44)});
        window->layoutIfNeeded();
        auto screen = View::make<AppearingView>(Rect{0, 0, 320, 480});
        auto title = constrained(*screen);
        auto titleLabel = constrained(*title, View::make<SizedView>(Size{80, 20}));
        auto side = constrained(*screen);
        auto broken = side->heightAnchor().constraintEqualToConstant(60);
        LayoutConstraint::activate({title->topAnchor().constraintEqualTo(screen->topAnchor(), 10),
                                    title->leadingAnchor().constraintEqualTo(screen->leadingAnchor(), 10),
                                    titleLabel->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
                                    titleLabel->topAnchor().constraintEqualTo(title->topAnchor()),
                                    title->widthAnchor().constraintEqualTo(titleLabel->widthAnchor()),
                                    title->heightAnchor().constraintEqualTo(titleLabel->heightAnchor()),
                                    side->topAnchor().constraintEqualTo(screen->topAnchor(), 40),
                                    side->leadingAnchor().constraintEqualTo(screen->leadingAnchor(), 10),
                                    side->widthAnchor().constraintEqualToConstant(50),
                                    side->heightAnchor().constraintEqualToConstant(40), broken});
        screen->layoutIfNeeded();
        ASSERT_TRUE(broken->isBroken());
        std::weak_ptr<View> dropped = title;
        std::weak_ptr<LayoutConstraint> replaced = broken;
        screen->onAppear = [&] {
            if (dropsChild) {
                // The window's tree laid out from scratch while the screen is in it.
                header->setContentHuggingPriority(LayoutPriority::defaultHigh, LayoutConstraintAxis::horizontal);
                window->layoutIfNeeded();
                title->removeFromSuperview();
                title.reset();
                titleLabel.reset();
            } else {
                broken->setActive(false);
                broken.reset();
                side->heightAnchor().constraintGreaterThanOrEqualToConstant(30)->setActive(true);
            }
        };
        window->addSubview(screen);
        EXPECT_FALSE(screen->onAppear);
        EXPECT_TRUE(dropsChild ? dropped.expired() : replaced.expired());
        drain();
        EXPECT_EQ(side->frame(), (Rect{10, 40, 50, 40}));
        if (!dropsChild) {
            EXPECT_EQ(title->frame(), (Rect{10, 10, 80, 20}));
        }
        EXPECT_EQ(screen->subviews().size(), dropsChild ? 1u : 2u);
        EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 44}));
        screen->removeFromSuperview();
    }
}

TEST_F(LayoutConstraintTest, SafeAreaAndTopLayoutGuides) {
    Screen::main().setProfile(DeviceProfile::tall());
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto root = View::make(Rect{0, 0, 375, 812});
    window->addSubview(root);
    auto button = constrained(*root);
    auto banner = constrained(*root);
    LayoutConstraint::activate({button->bottomAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->bottomAnchor(), -40),
                                button->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                button->widthAnchor().constraintEqualTo(root->widthAnchor(), 0.33),
                                button->heightAnchor().constraintEqualToConstant(45),
                                banner->topAnchor().constraintEqualTo(root->topLayoutGuide()->bottomAnchor()),
                                banner->leftAnchor().constraintEqualTo(root->leftAnchor()),
                                banner->rightAnchor().constraintEqualTo(root->rightAnchor()),
                                banner->heightAnchor().constraintEqualToConstant(24)});
    drain();
    EXPECT_EQ(button->frame().maxY(), 812 - 34 - 40);
    EXPECT_NEAR(button->frame().width(), 375 * 0.33, 1e-6);
    EXPECT_NEAR(button->frame().midX(), 187.5, 1e-6);
    EXPECT_EQ(banner->frame(), (Rect{0, 44, 375, 24}));
    EXPECT_EQ(root->safeAreaLayoutGuide()->layoutFrame(), (Rect{0, 44, 375, 812 - 44 - 34}));
    EXPECT_EQ(root->topLayoutGuide()->length(), 44);
    Screen::main().reset();
}

TEST_F(LayoutConstraintTest, AutoresizingMasksKeepWorkingBesideConstraints) {
    auto flexible = View::make(Rect{10, 10, 300, 50});
    flexible->setAutoresizingMask(flexibleWidth | flexibleBottomMargin);
    container->addSubview(flexible);
    auto tag = constrained(*container);
    tag->setAutoresizingMask(flexibleLeftMargin);  // ignored: constraints place it
    LayoutConstraint::activate({tag->trailingAnchor().constraintEqualTo(flexible->trailingAnchor()),
                                tag->topAnchor().constraintEqualTo(flexible->bottomAnchor(), 4),
                                tag->widthAnchor().constraintEqualToConstant(40),
                                tag->heightAnchor().constraintEqualToConstant(20)});
    container->layoutIfNeeded();
    EXPECT_EQ(tag->frame(), (Rect{270, 64, 40, 20}));
    container->setFrame({0, 0, 220, 480});
    container->layoutIfNeeded();
    EXPECT_EQ(flexible->frame(), (Rect{10, 10, 200, 50}));
    EXPECT_EQ(tag->frame(), (Rect{170, 64, 40, 20}));
}

TEST_F(LayoutConstraintTest, ConstraintsWithoutACommonAncestorStayInactive) {
    auto a = View::make();
    auto b = View::make();
    auto c = a->leftAnchor().constraintEqualTo(b->leftAnchor());
    c->setActive(true);
    EXPECT_FALSE(c->isActive());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("without a common ancestor"), std::string::npos);
}

}  // namespace
}  // namespace kartova::ui
