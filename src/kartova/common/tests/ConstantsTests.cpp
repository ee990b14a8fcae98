#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/ImagesQueue.hpp"
#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/utsname.h>

namespace kartova {
namespace {

class ConstantsTest : public test::KartovaTest {};

TEST_F(ConstantsTest, ScreenStatesAreBuiltFromTheirRawValuesOnly) {
    struct Case {
        std::int64_t raw;
        bool shelf, transition, multiShelf, purchase;
    };
    for (const auto& c : std::vector<Case>{{-1, false, false, false, false},
                                           {0, true, true, true, true},
                                           {3, true, true, true, true},
                                           {4, true, true, true, false},
                                           {5, true, true, false, false},
                                           {8, true, true, false, false},
                                           {9, true, false, false, false},
                                           {11, true, false, false, false},
                                           {12, false, false, false, false},
                                           {200, false, true, false, false},
                                           {201, false, false, false, false}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(shelfViewControllerStateFromRawValue(c.raw).has_value(), c.shelf);
        EXPECT_EQ(shelfViewControllerTransitionStateFromRawValue(c.raw).has_value(), c.transition);
        EXPECT_EQ(multiShelfViewControllerTransitionStateFromRawValue(c.raw).has_value(), c.multiShelf);
        EXPECT_EQ(velmstadPurchaseCardControllerTransitionStateFromRawValue(c.raw).has_value(), c.purchase);
    }
    EXPECT_EQ(shelfViewControllerTransitionStateFromRawValue(200),
              ShelfViewControllerTransitionState::homePageSelectTransition);
    EXPECT_EQ(shelfViewControllerTransitionStateFromRawValue(3), ShelfViewControllerTransitionState::purchaseTransition);
    EXPECT_EQ(shelfViewControllerStateFromRawValue(11), ShelfViewControllerState::productInfoRichContentState);
    EXPECT_EQ(multiShelfViewControllerTransitionStateFromRawValue(3),
              MultiShelfViewControllerTransitionState::authentificationTransition);
    EXPECT_EQ(velmstadPurchaseCardControllerTransitionStateFromRawValue(2),
              VelmstadPurchaseCardControllerTransitionState::alternativeProducts);
}

TEST_F(ConstantsTest, ShelfStatesStartNormalAndAreResetBetweenRuns) {
    EXPECT_EQ(ShelfViewControllerStates::current(), ShelfViewControllerState::normalState);
    EXPECT_EQ(ShelfViewControllerStates::previous(), ShelfViewControllerState::normalState);
    ShelfViewControllerStates::previous() = ShelfViewControllerStates::current();
    ShelfViewControllerStates::current() = ShelfViewControllerState::cartViewState;
    EXPECT_EQ(ShelfViewControllerStates::current(), ShelfViewControllerState::cartViewState);
    foundation::resetSharedInstances();
    EXPECT_EQ(ShelfViewControllerStates::current(), ShelfViewControllerState::normalState);
}

TEST_F(ConstantsTest, CatalogueVersionKeysFollowTheApplicationIdOfEachRead) {
    test::installEmptySettingsBundle(makeTempDir("bundle"));
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    EXPECT_EQ(Constants::K_DataBaseBasedVersion(), "10042dbBasedVersion");
    EXPECT_EQ(Constants::K_DataBaseLastVersion(), "10042_dbLastVersion");
    EXPECT_EQ(Constants::K_InventoryLastVersion(), "10042inventoryLastVersion");
    ExtractedLogic::setPlatformID(PlatformId::unknown);
    Manager::defaultsSave(Json(53), "platformData.platform_id", DataStorageIdentificators::platform);
    EXPECT_EQ(Constants::K_DataBaseLastVersion(), "53_dbLastVersion");
    Manager::defaultsSave(Json(56), "platformData.platform_id", DataStorageIdentificators::platform);
    EXPECT_EQ(Constants::K_DataBaseBasedVersion(), "56dbBasedVersion");
}

TEST_F(ConstantsTest, SharedQueuesAreMadeOnceWithTheirLabels) {
    EXPECT_EQ(Constants::imagesQueue().label(), "imagesQueue");
    EXPECT_EQ(&Constants::imagesQueue(), &Constants::imagesQueue());
    // The catalogue's image look-ups run on this same queue, not on one of their own.
    EXPECT_EQ(&imagesQueue(), &Constants::imagesQueue());
    EXPECT_EQ(&Constants::eventsQueue(), &dispatch::DispatchQueue::global(dispatch::QoS::utility));
    EXPECT_EQ(&Constants::userInitiatedQueue(), &dispatch::DispatchQueue::global(dispatch::QoS::userInitiated));
    EXPECT_NE(&Constants::imagesQueue(), &Constants::calculateQueue());
}

TEST_F(ConstantsTest, DeviceIdentifierIsTheMachineCode) {
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(DeviceInfo::identifier(), std::string(system.machine));
    EXPECT_FALSE(DeviceInfo::identifier().empty());
}

}  // namespace
}  // namespace kartova
