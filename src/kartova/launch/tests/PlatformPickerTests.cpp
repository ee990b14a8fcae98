// The platform picker against the demo backend on loopback: the backend's platforms as cards, the
// name filter as the shopper types, and what a choice leaves behind when it succeeds and when a
// step fails (never a platform id without its token and configuration).
#include "demobackend/TestBackend.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultAuthManager.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/launch/SelectPlatformViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kartova {
namespace {

// An auth manager whose token request is refused.
class RefusingAuthManager : public DefaultAuthManager {
public:
    void fetchKartovaToken(bool, Handler handler) override {
        ++requests;
        handler(false, KovaError(std::nullopt, "refused", 401));
    }
    int requests = 0;
};

class RefusingTokenLayer : public DefaultCustomizationLayer {
public:
    std::shared_ptr<AuthManagerProtocol> authManager() const override { return auth; }
    std::shared_ptr<RefusingAuthManager> auth = std::make_shared<RefusingAuthManager>();
};

class PlatformPickerTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        Constants::setURL_API(backend->apiURL());
        registerLaunchScreens(ui::ScreenRegistry::shared());
    }
    std::shared_ptr<SelectPlatformViewController> openPicker() {
        auto picker = show(std::make_shared<SelectPlatformViewController>());
        EXPECT_TRUE(waitFor([&] { return picker->allPlatformsArray.size() == 8; }));
        settle();
        return picker;
    }
    /// The names on the cards now shown, in their order.
    static std::vector<std::string> shownNames(SelectPlatformViewController& picker) {
        std::vector<std::string> names;
        auto& grid = *picker.collectionView;
        grid.layoutIfNeeded();
        for (long item = 0; item < grid.numberOfItems(0); ++item) {
            auto* card = dynamic_cast<CellPlatform*>(grid.cellForItem(ui::IndexPath::forItem(item, 0)));
            names.push_back(card && card->labelNameRetailer ? card->labelNameRetailer->text() : "?");
        }
        return names;
    }
    bool waitFor(const std::function<bool()>& predicate) {
        return runUntil([&] {
            advance(0.05);
            return predicate();
        }, 10);
    }
    /// The stored platform id; -999, the store's "no value", when none.
    static std::int64_t storedPlatformId() {
        return Manager::defaultsGetInt(Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
    }
    static bool hasToken() { return Manager::getKeychain().get("userToken").has_value(); }

    demo::TestBackend backend;
};

TEST_F(PlatformPickerTest, TheFilterFindsNamesInAnyCaseAnywhereKeepingTheBackendsOrder) {
    const auto picker = openPicker();
    EXPECT_EQ(picker->searchField->alpha(), 1);
    EXPECT_EQ(shownNames(*picker), (std::vector<std::string>{"Brenmoor", "Velmstad", "Pastiel", "Merivane", "Dunholt", "Vantrel", "Pickorra", "Halvessa"}));
    touch().tap(picker->searchField->searchTextField());
    const struct {
        const char* typed;
        std::vector<std::string> shown;
    } cases[] = {
        {"E", {"Brenmoor", "Velmstad", "Pastiel", "Merivane", "Vantrel", "Halvessa"}},  // in the backend's order
        {"   ", {"Brenmoor", "Velmstad", "Pastiel", "Merivane", "Dunholt", "Vantrel", "Pickorra", "Halvessa"}},
        {"BREN", {"Brenmoor"}},
        {"mst", {"Velmstad"}},
        {"moor ", {}},  // a trailing space must match too
        {"zz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        keyboard().type(c.typed);
        EXPECT_EQ(shownNames(*picker), c.shown);
        keyboard().deleteBackward(static_cast<int>(std::string(c.typed).size()));
        EXPECT_EQ(shownNames(*picker).size(), 8u) << "an emptied filter shows them all again";
    }
}

TEST_F(PlatformPickerTest, ChoosingAReadyPlatformStoresItGetsATokenAndOpensTheSplash) {
    const auto picker = openPicker();
    auto& grid = *picker->collectionView;
    touch().tap(*grid.cellForItem(ui::IndexPath::forItem(0, 0)));
    EXPECT_FALSE(picker->view().isUserInteractionEnabled()) << "one choice at a time";
    const auto launch = CustomizationLayer::current()->launchManager();
    ASSERT_TRUE(waitFor([&] { return launch->currentAppState() == LaunchManagerProtocol::LaunchState::splashScreen; }));
    EXPECT_EQ(storedPlatformId(), 10042);
    EXPECT_TRUE(hasToken());
    EXPECT_TRUE(picker->view().isUserInteractionEnabled());
    EXPECT_FALSE(alerts().isShowing());
}

struct PickerFailureCase {
    const char* name;
    bool refuseToken;
    std::size_t item;  // Velmstad (1) has no configuration on the backend
};

class PlatformPickerFailureTest : public PlatformPickerTest, public ::testing::WithParamInterface<PickerFailureCase> {};

// Whichever step fails, nothing of the choice stays behind and the shopper can choose again.
TEST_P(PlatformPickerFailureTest, AFailedChoiceLeavesNoHalfChosenPlatform) {
    const auto& c = GetParam();
    std::shared_ptr<RefusingTokenLayer> refusing;
    if (c.refuseToken) {
        refusing = std::make_shared<RefusingTokenLayer>();
        CustomizationLayer::set(refusing);
    }
    const auto picker = openPicker();
    touch().tap(*picker->collectionView->cellForItem(ui::IndexPath::forItem(static_cast<long>(c.item), 0)));
    ASSERT_TRUE(waitFor([&] { return alerts().isShowing(); }));
    settle();
    EXPECT_EQ(storedPlatformId(), -999);
    EXPECT_FALSE(hasToken());
    EXPECT_TRUE(picker->view().isUserInteractionEnabled());
    EXPECT_NE(CustomizationLayer::current()->launchManager()->currentAppState(),
              LaunchManagerProtocol::LaunchState::splashScreen);
    EXPECT_TRUE(alerts().tap(ResourceManager::shared().LocalizedStringBy("Login.SelectPlatformScreen.NotReadyAlertOk")));
    settle();
    EXPECT_EQ(shownNames(*picker).size(), 8u) << "the list stays for another choice";
    if (refusing) {
        EXPECT_EQ(refusing->auth->requests, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, PlatformPickerFailureTest,
                         ::testing::Values(PickerFailureCase{"TokenRefused", true, 0},
                                           PickerFailureCase{"NoConfiguration", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backend with a single platform leaves nothing to choose.
class SinglePlatformPicker : public SelectPlatformViewController {
protected:
    void requestPlatforms() override {
        // Answers as the backend does: after the screen is built.
        dispatch::MainQueue::shared().async([this] {
            PlatformPreview only;
            only.setPlatformId(55);
            only.setPlatformName(std::string("Velmstad"));
            platformsArrived({only});
        });
    }
};

// The backend's first platform stands at the leading edge of the first row: on the left in
// English, on the right in Hebrew, its neighbour beside it in the reading order.
TEST_F(PlatformPickerTest, TheCardsFollowTheLanguagesReadingOrder) {
    for (const bool hebrew : {false, true}) {
        SCOPED_TRACE(hebrew ? "he" : "en");
        speak(hebrew ? "he" : "en");
        const auto picker = openPicker();
        auto& grid = *picker->collectionView;
        grid.layoutIfNeeded();
        const auto* first = grid.cellForItem(ui::IndexPath::forItem(0, 0));
        const auto* second = grid.cellForItem(ui::IndexPath::forItem(1, 0));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->frame().minY(), second->frame().minY()) << "one row";
        const auto width = grid.bounds().width();
        if (hebrew) {
            EXPECT_GT(first->frame().minX(), second->frame().minX());
            EXPECT_DOUBLE_EQ(first->frame().maxX(), width - 8) << "the right inset";
        } else {
            EXPECT_LT(first->frame().minX(), second->frame().minX());
            EXPECT_DOUBLE_EQ(first->frame().minX(), 8) << "the left inset";
        }
    }
}

TEST_F(PlatformPickerTest, TheSearchFieldAsksForAStoreNameAndItsGlassLeadsInTheLanguagesDirection) {
    const struct {
        const char* language;
        const char* placeholder;
        bool rightToLeft;
    } cases[] = {{"en", "Search by store name", false}, {"he", "\u05D7\u05D9\u05E4\u05D5\u05E9 \u05DC\u05E4\u05D9 \u05E9\u05DD \u05D4\u05E8\u05E9\u05EA", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        const auto picker = openPicker();
        auto& bar = *picker->searchField;
        bar.layoutIfNeeded();
        EXPECT_EQ(bar.placeholder(), std::optional<std::string>(c.placeholder));
        auto& field = bar.searchTextField();
        field.layoutIfNeeded();
        const auto& glass = field.leftView();
        ASSERT_TRUE(glass);
        const auto at = glass->frame();
        if (c.rightToLeft) {
            EXPECT_GT(at.minX(), field.bounds().midX()) << "at the right end, where the text starts";
            EXPECT_EQ(glass->transform().a, -1) << "its handle mirrored";
        } else {
            EXPECT_LT(at.maxX(), field.bounds().midX());
            EXPECT_EQ(glass->transform().a, 1);
        }
    }
}

TEST_F(PlatformPickerTest, ASinglePlatformIsChosenWithoutTheShopper) {
    const auto picker = show(std::make_shared<SinglePlatformPicker>());
    ASSERT_TRUE(waitFor([&] { return alerts().isShowing(); })) << "chosen, and not ready on this backend";
    EXPECT_EQ(picker->searchField->alpha(), 0) << "no filter to show";
}

TEST_F(PlatformPickerTest, AsRootTheGridStartsBelowTheSearchBarPushedBelowTheTopBarToo) {
    const auto root = openPicker();
    const auto status = KovaViewController::statusBarHeight();
    EXPECT_EQ(root->collectionView->frame().minY(), status + 52);
    EXPECT_EQ(root->backBtn, nullptr);
    EXPECT_EQ(root->collectionView->collectionViewLayout(), root->flowLayout);
    EXPECT_EQ(root->flowLayout->itemSize().width, device().screenSize.width / 2 - 16);

    auto pushed = std::make_shared<SelectPlatformViewController>();
    show(std::make_shared<ui::ViewController>(), Container::navigation);
    navigation()->pushViewController(pushed, false);
    settle();
    EXPECT_EQ(pushed->collectionView->frame().minY(), status + 96);
    ASSERT_NE(pushed->backBtn, nullptr);
    touch().tap(*pushed->backBtn);
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace kartova
