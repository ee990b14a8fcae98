// The touch that pops back to the smart shelf from a screen above it, and the show request it
// leaves for the next turn: on the main thread each reads the tiles it shows and walks no more
// of the catalogue than the first rows (no sort or count of every product), and the shelf shows
// every available product by rank, as it did when it read them all.
#include "kartova/shelf/tests/ShelfScreenTest.hpp"

#include "kartova/customization/KartovaService.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/shelf/BackButtonManager.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/RecordReads.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

// Enough products that a walk over all of them (a sort takes about ten steps a product, a count
// about four) stands out from the tiles' records and the first rows.
constexpr int kProducts = 4000;

class SmartShelfTouch : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = kProducts;
        db::Database::deleteFiles(root() / "large.kdb");
        catalog_generator::writeDatabase(catalog_generator::generate(spec), root() / "large.kdb");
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

    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "the smart shelf was shown before" : "first in the launch");
        ShelfViewControllerDataManager::resetShared();
        auto shelf = std::make_shared<ShelfViewController>();
        auto stack = std::make_shared<ui::NavigationController>(shelf);
        show(stack);
        settle();
        if (shownBefore) {
            stack->pushViewController(std::make_shared<ui::ViewController>(), false);
            settle();
            KartovaService::main().showSmartShelf(false);
            settle();
        }
        stack->pushViewController(std::make_shared<ui::ViewController>(), false);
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
        // Loading those records takes steps too, but fewer than walking every product.
        EXPECT_LT(touch.steps, 3 * expected.size()) << "the touch";
        EXPECT_LT(request.steps, 3 * expected.size()) << "the show request";
    }
}

}  // namespace
}  // namespace kartova::test
