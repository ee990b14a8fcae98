#include "UiTest.hpp"

#include "foundation/Log.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/VisualFormat.hpp"
#include "ui/views/View.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using test::UiTest;

class VisualFormatTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        container = View::make(Rect{0, 0, 200, 100});
        a = View::make();
        b = View::make();
        for (auto& v : {a, b}) {
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
            container->addSubview(v);
        }
        views = {{"a", a}, {"b", b}};
    }

    std::shared_ptr<View> container, a, b;
    VisualFormatViews views;
};

TEST_F(VisualFormatTest, BordersOnEachEdge) {
    struct Case {
        const char* edge;
        const char* first;
        const char* second;
        Rect frame;
    };
    const std::vector<Case> cases = {
        {"top", "V:|-(0)-[top(==thickness)]", "H:|-(0)-[top]-(0)-|", {0, 0, 200, 2}},
        {"left", "H:|-(0)-[left(==thickness)]", "V:|-(0)-[left]-(0)-|", {0, 0, 2, 100}},
        {"right", "H:[right(==thickness)]-(0)-|", "V:|-(0)-[right]-(0)-|", {198, 0, 2, 100}},
        {"bottom", "V:[bottom(==thickness)]-(0)-|", "H:|-(0)-[bottom]-(0)-|", {0, 98, 200, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        auto host = View::make(Rect{0, 0, 200, 100});
        auto border = View::make();
        border->setTranslatesAutoresizingMaskIntoConstraints(false);
        host->addSubview(border);
        const VisualFormatViews named{{c.edge, border}};
        auto first = constraintsWithVisualFormat(c.first, {{"thickness", 2}}, named);
        auto second = constraintsWithVisualFormat(c.second, {}, named);
        EXPECT_EQ(first.size(), 2u);
        EXPECT_EQ(second.size(), 2u);
        host->addConstraints(first);
        host->addConstraints(second);
        host->layoutIfNeeded();
        EXPECT_EQ(border->frame(), c.frame);
    }
}

TEST_F(VisualFormatTest, ParsesConnectionsPredicatesAndPriorities) {
    const auto result = parseVisualFormat("H:|-8-[a(>=40@750)]-[b(==a)]-(>=0,<=50)-|", {}, views);
    ASSERT_TRUE(result.error.empty()) << result.error;
    struct Expected {
        View* first;
        LayoutAttribute firstAttribute;
        LayoutRelation relation;
        View* second;
        LayoutAttribute secondAttribute;
        double constant;
        float priority;
    };
    using A = LayoutAttribute;
    using R = LayoutRelation;
    const std::vector<Expected> expected = {
        {a.get(), A::leading, R::equal, container.get(), A::leading, 8, 1000},
        {a.get(), A::width, R::greaterThanOrEqual, nullptr, A::notAnAttribute, 40, 750},
        {b.get(), A::leading, R::equal, a.get(), A::trailing, 8, 1000},
        {b.get(), A::width, R::equal, a.get(), A::width, 0, 1000},
        {container.get(), A::trailing, R::greaterThanOrEqual, b.get(), A::trailing, 0, 1000},
        {container.get(), A::trailing, R::lessThanOrEqual, b.get(), A::trailing, 50, 1000},
    };
    ASSERT_EQ(result.constraints.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = *result.constraints[i];
        const auto& e = expected[i];
        EXPECT_EQ(c.firstItem().view, e.first);
        EXPECT_EQ(c.firstAttribute(), e.firstAttribute);
        EXPECT_EQ(c.relation(), e.relation);
        EXPECT_EQ(c.secondItem().view, e.second);
        EXPECT_EQ(c.secondAttribute(), e.secondAttribute);
        EXPECT_EQ(c.constant(), e.constant);
        EXPECT_EQ(c.priority(), e.priority);
        EXPECT_FALSE(c.isActive());
    }
}

TEST_F(VisualFormatTest, StandardSpacingTouchingViewsAndTheVerticalAxis) {
    LayoutConstraint::activate(constraintsWithVisualFormat("|-[a]-[b(==a)]-|", {}, views));
    LayoutConstraint::activate(constraintsWithVisualFormat("V:|[a(h)][b(==h)]", {{"h", 30}}, views));
    container->layoutIfNeeded();
    // 200 − 20 − 8 − 20 = 152 shared by two equal widths.
    EXPECT_EQ(a->frame(), (Rect{20, 0, 76, 30}));
    EXPECT_EQ(b->frame(), (Rect{104, 30, 76, 30}));
}

TEST_F(VisualFormatTest, ErrorsSayWhatAndWhere) {
    struct Case {
        const char* format;
        const char* message;
        std::size_t position;
    };
    const std::vector<Case> cases = {
        {"H:|-(0)-[missing]", "'missing' is not a key in the views dictionary", 9},
        {"V:[a(==nometric)]", "'nometric' is not a key in the metrics or views dictionary", 7},
        {"H:[a", "expected ']'", 4},
        {"H:|-(10-[a]", "expected ')' or ','", 7},
        {"H:[a]-10", "expected '-' after a spacing", 8},
        {"H:[a]x", "expected a view or '|'", 5},
        {"H:[a(==10@2000)]", "priorities run from 1 to 1000", 14},
        {"H:[a]-|-[b]", "unexpected text after the closing '|'", 7},
        {"", "expected a view", 0},
        {"H:[]", "expected a view name", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto result = parseVisualFormat(c.format, {}, views);
        EXPECT_TRUE(result.constraints.empty());
        EXPECT_EQ(result.error, std::string("Unable to parse constraint format: ") + c.message + " at position " +
                                    std::to_string(c.position) + " in \"" + c.format + "\"");
    }

    std::vector<std::string> logs;
    auto previous = foundation::setLogSink([&](foundation::LogLevel, std::string_view m) { logs.emplace_back(m); });
    auto orphan = View::make();
    EXPECT_TRUE(constraintsWithVisualFormat("|[orphan]", {}, {{"orphan", orphan}}).empty());
    foundation::setLogSink(previous);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("'|' needs the views to have a superview"), std::string::npos);
}

}  // namespace
}  // namespace kartova::ui
