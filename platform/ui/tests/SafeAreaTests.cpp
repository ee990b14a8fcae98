#include "UiTest.hpp"

#include "ui/app/Window.hpp"

#include <vector>

namespace kartova::ui {
namespace {

class InsetsWatcher : public View {
public:
    using View::View;
    void safeAreaInsetsDidChange() override { seen.push_back(safeAreaInsets()); }
    std::vector<EdgeInsets> seen;
};

class SafeAreaTest : public test::UiTest {};

TEST_F(SafeAreaTest, ChangesAreReportedOnceEachWhenTheyHappen) {
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto view = View::make<InsetsWatcher>(Rect{0, 0, 375, 100});

    // Entering the window under the 20-point status bar.
    window->addSubview(view);
    ASSERT_EQ(view->seen.size(), 1u);
    EXPECT_EQ(view->seen[0], (EdgeInsets{20, 0, 0, 0}));
    drain();
    EXPECT_EQ(view->seen.size(), 1u);

    // Moved clear of it and laid out: insets gone.
    view->setFrame({0, 100, 375, 50});
    drain();
    ASSERT_EQ(view->seen.size(), 2u);
    EXPECT_EQ(view->seen[1], EdgeInsets{});

    // A layout pass with nothing changed says nothing.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->seen.size(), 2u);

    // Over the status bar again, then out of the window.
    view->setFrame({0, 10, 375, 60});
    view->layoutIfNeeded();
    ASSERT_EQ(view->seen.size(), 3u);
    EXPECT_EQ(view->seen[2], (EdgeInsets{10, 0, 0, 0}));
    view->removeFromSuperview();
    ASSERT_EQ(view->seen.size(), 4u);
    EXPECT_EQ(view->seen[3], EdgeInsets{});
}

}  // namespace
}  // namespace kartova::ui
