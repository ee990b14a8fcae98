#include "ShelfScreenTest.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "ui/controls/Button.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ShelfFilterButtonTest : public test::ShelfScreenTest {
protected:
    void TearDown() override {
        ExtractedLogic::setPlatformID(platform_);
        test::ShelfScreenTest::TearDown();
    }

private:
    PlatformId platform_ = ExtractedLogic::platformID();
};

// The filter button's look follows the shelf on screen: usable on a category's shelf, dimmed
// and untouchable on the root or the smart shelf, hidden where the platform has no filters.
TEST_F(ShelfFilterButtonTest, TheLookFollowsTheShownShelf) {
    const std::vector<std::string> ids{"100000", "100001", "100002"};
    auto shelf = showShelf(ids);
    const auto bar = shelf->shelfBottomBar();
    ASSERT_TRUE(bar && bar->filterButton);
    auto& button = *bar->filterButton;
    const auto root = Manager::DBGetRootCategory().categoryId();
    struct Case {
        const char* name;
        PlatformId platform;
        ShelfProviderType type;
        std::optional<std::string> categoryId;
        bool hidden;
        double alpha;
        bool touchable;
    };
    const std::vector<Case> cases = {
        {"a category's shelf", PlatformId::velmstad, ShelfProviderType::Category, "c1-1", false, 1, true},
        {"the root category", PlatformId::velmstad, ShelfProviderType::Category, root, false, 0.2, false},
        {"the smart shelf", PlatformId::velmstad, ShelfProviderType::SmartShelf, std::nullopt, false, 0.2, false},
        {"a platform without filters", PlatformId::brenmoor, ShelfProviderType::Category, "c1-1", true, 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractedLogic::setPlatformID(c.platform);
        shelf->dataManager.setProducts(shelf->createShelfProvider(c.type, ids, c.categoryId), false);
        button.setHidden(false);
        button.setAlpha(0.5);
        button.setUserInteractionEnabled(true);
        shelf->filterButtonStates();
        drain();
        EXPECT_EQ(button.isHidden(), c.hidden);
        EXPECT_DOUBLE_EQ(button.alpha(), c.alpha);
        EXPECT_EQ(button.isUserInteractionEnabled(), c.touchable);
    }
}

}  // namespace
}  // namespace kartova
