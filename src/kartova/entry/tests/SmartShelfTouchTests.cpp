// The touch that pops back to the smart shelf from a screen above it, and the show request it
// leaves for the next turn: on the main thread each reads the tiles it shows and walks no more
// of the catalogue than the first rows, or the last ones where the strip starts at the end
// (right to left): no sort or count of every product. The shelf shows every available product by
// rank, as it did when it read them all.
#include "kartova/shelf/tests/ShelfScreenTest.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/RecordReads.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/app/Window.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

// Enough products that a walk over all of them (a sort takes about ten steps a product, a count
// about six) stands out from the tiles' records and the first rows.
constexpr int kProducts = 4000;

class SmartShelfTouch : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = kProducts;
        db::Database::deleteFiles(root() / "large.kdb");
        test::writeSharedCatalogue(spec, root() / "large.kdb");
        Manager::platformRealmConfigurator(root() / "large.kdb");
        ShelfViewControllerDataManager::resetShared();
        BackButtonManager::sharedInstance().reset();
        installStartUpHooks();
    }

    struct Cost {
        std::uint64_t records;
        std::uint64_t steps;
    };
    template <class F>
    static Cost costOf(F run) {
        const auto records = db::recordsReadOnThisThread();
        const auto steps = db::queryStepsOnThisThread();
        run();
        return {db::recordsReadOnThisThread() - records, db::queryStepsOnThisThread() - steps};
    }
};

TEST_F(SmartShelfTouch, TheTouchAndItsShowRequestReadTheFirstRowsAndShowEveryAvailableProductByRank) {
    // Read whole before any shelf is shown: every available product by rank.
    const auto expected = idsOf(Manager::DBGetPersonalShelf(false, std::nullopt));
    ASSERT_GT(expected.size(), static_cast<std::size_t>(kProducts / 2));

    // What the shelf went through before the touch.
    enum class Before { neverAppeared, appeared, smartShelfShown };
    struct Case {
        const char* name;
        bool rightToLeft;
        Before before;
    };
    const std::vector<Case> cases{
        {"the shelf's first appearance (under the first screen at launch)", false, Before::neverAppeared},
        {"the shelf appeared empty before", false, Before::appeared},
        {"the smart shelf was shown before", false, Before::smartShelfShown},
        {"the shelf's first appearance, right to left", true, Before::neverAppeared},
        {"the shelf appeared empty before, right to left", true, Before::appeared},
        {"the smart shelf was shown before, right to left", true, Before::smartShelfShown},
    };
    for (const auto& [name, rightToLeft, before] : cases) {
        SCOPED_TRACE(name);
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(rightToLeft), "kartovaRTLNB", DataStorageIdentificators::data);
        ShelfViewControllerDataManager::resetShared();
        auto shelf = std::make_shared<ShelfViewController>();
        auto stack = std::make_shared<ui::NavigationController>(shelf);
        if (before == Before::neverAppeared) {
            // The launch's second stage, off the main thread, before the first screen shows.
            bool loaded = false;
            Manager::loadStageTwo([&loaded] { loaded = true; });
            ASSERT_TRUE(runUntil([&loaded] { return loaded; }));
            stack->pushViewController(std::make_shared<ui::ViewController>(), false);
        }
        show(stack);
        settle();
        if (before == Before::smartShelfShown) {
            stack->pushViewController(std::make_shared<ui::ViewController>(), false);
            settle();
            KartovaService::main().showSmartShelf(false);
            settle();
        }
        if (before != Before::neverAppeared) stack->pushViewController(std::make_shared<ui::ViewController>(), false);
        settle();

        const auto touch = costOf([&] {
            KartovaService::main().showSmartShelf(false);
            window().layoutIfNeeded();
        });
        EXPECT_EQ(stack->visibleViewController(), shelf.get());
        const auto request = costOf([&] {
            dispatch::MainQueue::shared().drain();
            window().layoutIfNeeded();
        });
        settle();
        EXPECT_EQ(idsOf(shelf->dataManager.products), expected);

        // The tiles on screen and the labels of the centred product, not one per product.
        EXPECT_LT(touch.records, 300u);
        EXPECT_LT(request.records, 300u);
        // Loading those records takes steps too, but fewer than counting every product: the
        // launch counted the shelf off the main thread.
        EXPECT_LT(touch.steps, 4 * expected.size()) << "the touch";
        EXPECT_LT(request.steps, 4 * expected.size()) << "the show request";
    }
}

}  // namespace
}  // namespace kartova::test
