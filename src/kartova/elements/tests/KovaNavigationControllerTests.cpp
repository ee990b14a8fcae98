#include "kartova/elements/base/KovaNavigationController.hpp"

#include "support/ScreenTest.hpp"
#include "ui/controllers/WindowRoot.hpp"

namespace kartova {
namespace {

class KovaNavigationControllerTest : public test::ScreenTest {};

TEST_F(KovaNavigationControllerTest, DirectionalPushesSetTheDirectionOfTheirOwnStackOnly) {
    auto root = std::make_shared<ui::ViewController>();
    auto navigation = std::make_shared<KovaNavigationController>(root);
    EXPECT_EQ(navigation->animate(), KovaNavigationController::AnimationDirection::fromLeft);
    ui::setRootViewController(window(), navigation);
    settle();

    using Direction = KovaNavigationController::AnimationDirection;
    ui::ViewController* top = root.get();
    for (auto direction : {Direction::fromBottom, Direction::fromRight, Direction::fromTop, Direction::fromLeft}) {
        SCOPED_TRACE(toString(direction));
        auto next = std::make_shared<ui::ViewController>();
        KovaNavigationController::pushWithDirection(*top, next, direction);
        settle();
        EXPECT_EQ(navigation->animate(), direction);
        EXPECT_EQ(navigation->topViewController(), next.get());
        top = next.get();
    }

    // A plain navigation controller still pushes; nothing to record.
    auto plainRoot = std::make_shared<ui::ViewController>();
    auto plain = std::make_shared<ui::NavigationController>(plainRoot);
    ui::setRootViewController(window(), plain);
    settle();
    auto next = std::make_shared<ui::ViewController>();
    KovaNavigationController::pushWithDirection(*plainRoot, next, Direction::fromBottom);
    settle();
    EXPECT_EQ(plain->topViewController(), next.get());
}

}  // namespace
}  // namespace kartova
