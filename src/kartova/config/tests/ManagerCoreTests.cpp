#include "kartova/config/ManagerCore.hpp"
#include "kartova/customization/tests/RecordingEventsTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/config/OnboardingSeenFlag.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/Utilities.hpp"
#include "security/Keychain.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/views/View.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

constexpr auto kStatic = DataStorageIdentificators::staticData;

class ManagerCoreTest : public test::RecordingEventsTest {
protected:
    static std::size_t userRecords() {
        const auto database = Manager::getLocalDB();
        std::size_t total = 0;
        for (const auto* type : database->schema()) total += database->objects(type->className()).count();
        return total;
    }
    static void storeUserData() {
        ASSERT_TRUE(localRealmWriterWithRealm([](db::Database& db) {
            db.create("KartovaUser", Json{{"userID", 12}, {"profile", {{"externalId", "e-12"}}}});
        }));
        // The onboarding flag is the stored user's own.
        for (const auto& flag : {std::string("LaunchedBefore"), std::string("isMobileVerified"), onboardingSeenFlagKey()}) {
            Manager::defaultsSave(Json(true), flag, kStatic);
        }
        Manager::getKeychain().set("token-1", "userToken");
    }
};

TEST_F(ManagerCoreTest, PhoneNumberHelperKeepsDigitsAfterAPlus) {
    EXPECT_EQ(Manager::getPhoneNumberWithoutFormatWithPrefix(), "+");
    Manager::defaultsSave(Json("972-54 123 45 67"), "PhoneNumberWithCodeAndWithoutFormat", kStatic);
    EXPECT_EQ(Manager::getPhoneNumberWithoutFormatWithPrefix(), "+972541234567");
}

TEST_F(ManagerCoreTest, RemovingUserDataKeepsTheSessionUnlessAllIsRemoved) {
    storeUserData();
    ASSERT_GT(userRecords(), 0u);
    const std::string onboardingFlag = onboardingSeenFlagKey();

    Manager::removeUserData(false);
    EXPECT_EQ(userRecords(), 0u);
    for (const auto& flag : {std::string("LaunchedBefore"), std::string("isMobileVerified"), onboardingFlag}) {
        EXPECT_TRUE(Manager::defaultsGetBool(flag, kStatic, false)) << flag;
    }
    EXPECT_EQ(Manager::getKeychain().get("userToken"), "token-1");

    storeUserData();
    Manager::removeUserData(true);
    drain();
    EXPECT_EQ(userRecords(), 0u);
    for (const auto& flag : {std::string("LaunchedBefore"), std::string("isMobileVerified"), onboardingFlag}) {
        EXPECT_EQ(Manager::defaultsGetAny(flag, kStatic), Json(false)) << flag;
    }
    EXPECT_EQ(Manager::getKeychain().get("userToken"), std::nullopt);
}

TEST_F(ManagerCoreTest, ClearingTheCacheEmptiesDataAndWithAllTheCatalogueMarks) {
    Manager::defaultsSave(Json(3), "numberOfLaunches", DataStorageIdentificators::data);
    Manager::defaultsSave(Json("7"), "10042_dbLastVersion", DataStorageIdentificators::downloaded);
    Manager::defaultsSave(Json(true), "LaunchedBefore", kStatic);
    Utilities::urlSuffix("1", ImageSize::automatic, {"t"}, false, 1);
    ASSERT_TRUE(Utilities::imageSize());
    ContentManager::main().focusedContent = Content();

    Manager::clearAppCache(false);
    EXPECT_EQ(Manager::defaultsGetAny("numberOfLaunches", DataStorageIdentificators::data), std::nullopt);
    EXPECT_EQ(Manager::defaultsGetAny("10042_dbLastVersion", DataStorageIdentificators::downloaded), Json("7"));
    EXPECT_TRUE(Manager::defaultsGetBool("LaunchedBefore", kStatic, false));
    EXPECT_EQ(Utilities::imageSize(), std::nullopt);
    EXPECT_FALSE(ContentManager::main().focusedContent.has_value());

    Manager::clearAppCache(true);
    EXPECT_EQ(Manager::defaultsGetAny("10042_dbLastVersion", DataStorageIdentificators::downloaded), std::nullopt);
    EXPECT_TRUE(Manager::defaultsGetBool("LaunchedBefore", kStatic, false));
}

TEST_F(ManagerCoreTest, OnlyAChangedOfflineStatusIsReported) {
    Manager::defaultsSave(Json(true), Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform);
    EXPECT_FALSE(Manager::lastOfflineStatus());
    Manager::setLastOfflineStatus(false);
    EXPECT_TRUE(events().statusChanges.empty());

    Manager::setLastOfflineStatus(true);
    Manager::setLastOfflineStatus(true);
    ASSERT_EQ(events().statusChanges.size(), 1u);
    EXPECT_EQ(events().statusChanges[0], (Json{{"online", false}, {"overload", false}, {"maintenance", true}}));
    EXPECT_TRUE(Manager::lastOfflineStatus());

    Manager::setLastOfflineStatus(false);
    ASSERT_EQ(events().statusChanges.size(), 2u);
    EXPECT_EQ(events().statusChanges[1]["online"], true);
}

double alphaNow(const ui::View& view) {
    return view.layer().presentation()->opacity();
}

TEST_F(ManagerCoreTest, TapAnimationGrowsAndComesBack) {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 40});
    Manager::simulateTapAnimation(*view);
    EXPECT_EQ(view->transform(), ui::AffineTransform::scale(1.15, 1.15));
    advance(0.11);
    drain();
    EXPECT_EQ(view->transform(), ui::AffineTransform::identity());
}

TEST_F(ManagerCoreTest, RevealWipesFromTheLeftWhileFading) {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 200, 50});
    Manager::revealViewWithAnimation(*view, 1.0);
    EXPECT_EQ(view->alpha(), 1.0);  // the model value; the fade shows from 0
    auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(view->layer().mask());
    ASSERT_TRUE(mask);
    const auto wipe = std::dynamic_pointer_cast<ui::BasicAnimation>(mask->animation("animatePath"));
    ASSERT_TRUE(wipe);
    EXPECT_EQ(wipe->duration, 1.0);
    EXPECT_FALSE(wipe->removedOnCompletion);
    EXPECT_EQ(wipe->fillMode, ui::FillMode::forwards);
    EXPECT_EQ(std::get<ui::Path>(wipe->toValue), ui::Path::rect(view->bounds()));
    EXPECT_EQ(std::get<ui::Path>(wipe->fromValue), ui::Path::rect(ui::Rect{0, 0, 0, 50}));
    advance(2);
    drain();
    EXPECT_TRUE(mask->animation("animatePath"));  // kept when finished
}

TEST_F(ManagerCoreTest, RevealWithoutDurationShowsTheWholeViewWhileTheFadeRuns) {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 200, 50});
    Manager::revealViewWithAnimation(*view, 0);
    auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(view->layer().mask());
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->path(), ui::Path::rect(view->bounds()));
    EXPECT_FALSE(mask->animation("animatePath"));
    advance(0.4);
    EXPECT_GT(alphaNow(*view), 0.0);
    EXPECT_LT(alphaNow(*view), 1.0);
    advance(0.5);
    EXPECT_EQ(alphaNow(*view), 1.0);
}

}  // namespace
}  // namespace kartova
