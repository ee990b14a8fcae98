// The Brenmoor shopper's record as the SDK's screens read it: the memberships and favourite stores
// the synchronisations write into the variant's own lists reach the shelf's title and the
// checkout's store choice, whose choice goes back to the server at the next synchronisation.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/user/BrenmoorUser.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "demobackend/TestBackend.hpp"
#include "foundation/Device.hpp"
#include "kartova/signin/tests/BrenmoorPhone.hpp"
#include "kartova/checkout/popups/PurchaseStoresPopupView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/views/TableView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

class BrenmoorUserRecordRoadTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        test::useBrenmoorPhone(backend->apiURL());
        catalog_generator::CatalogSpec spec;
        spec.products = 40;
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        ShelfViewControllerDataManager::resetShared();
        const auto catalogue = db::Database::open();
        ASSERT_NE(catalogue, nullptr);
        catalogue->write([&] {
            for (const auto& [id, name] : {std::pair{"A", "Centrum"}, std::pair{"B", "Noord"}}) {
                catalogue->create("Store", {{"storeId", id}, {"storeName", name}}, db::UpdatePolicy::modified);
            }
        });
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        account = *backend->state().createUser("noa@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
    }

    /// The user JSON the backend would send for the shopper now.
    Json userJson() {
        const auto profile = backend->state().user(account)->data.value("profile", Json::object());
        return Json{{"userId", account},
                    {"firstName", "Noa"},
                    {"favoriteStores", profile.value("favoriteStores", Json::array())},
                    {"storeId", profile.value("active", Json::object()).value("store", std::string())}};
    }

    std::string serverActiveStore() {
        const auto profile = backend->state().user(account)->data.value("profile", Json::object());
        return profile.value("active", Json::object()).value("store", std::string());
    }

    std::size_t makeActiveRequests() {
        std::size_t count = 0;
        for (const auto& r : backend->requests()) {
            if (r.method == "PUT" && r.path.starts_with("/api/profile/appdata")) ++count;
        }
        return count;
    }

    bool eventually(const std::function<bool()>& predicate) {
        return runUntil([&] {
            Manager::getLocalDB()->refresh();
            return predicate();
        }, 30);
    }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::int64_t account = 0;
};

TEST_F(BrenmoorUserRecordRoadTest, TheShelfTitleShowsThePointsOfTheMembershipTheSyncWrote) {
    // The shopper as the user JSON makes them, then a membership as the server reports it.
    BrenmoorUser::parse(userJson());
    ASSERT_TRUE(Manager::DBGetCurrentUser(false));
    ASSERT_TRUE(UserMemberShip::Sync(Json{{"uc_membership_id", 31}, {"points", 120}, {"has_club_card", true},
                                         {"is_member", true}, {"cardNumber", "4000"}},
                                    -1));
    const auto user = BrenmoorUser::from(Manager::DBGetCurrentUser(false));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->brenmoorUserMemberShips().count(), 1u) << "the variant's list holds it";
    EXPECT_EQ(user->kartovaUserMemberShips().count(), 0u) << "the generic list is not used";
    // The SDK's view of the same record finds it too.
    EXPECT_TRUE(Manager::DBGetCurrentUser(false)->getMemberShipMemberCardID(31));

    auto shelf = std::make_shared<ShelfViewController>();
    shelf->alreadySet = true;
    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, std::vector<std::string>{"100000", "100001"}), false);
    show(shelf);
    settle();
    ASSERT_TRUE(shelf->userCityLabel);
    EXPECT_EQ(shelf->userCityLabel->text(), "120pt") << "the points, not the first name";

    // A second sync of the same card updates it in place; the title follows on the next refresh.
    ASSERT_TRUE(UserMemberShip::Sync(Json{{"uc_membership_id", 31}, {"points", 0}, {"has_club_card", true}}, -1));
    EXPECT_EQ(user->brenmoorUserMemberShips().count(), 1u);
    shelf->updateCityNameAtTitle();
    EXPECT_EQ(shelf->userCityLabel->text(), "0pt");
}

TEST_F(BrenmoorUserRecordRoadTest, ServerFavouritesAppearInTheCheckoutStoreChoiceWhoseChoiceReachesTheServerOnce) {
    backend->state().updateUser(account, [](demo::DemoUser& user) {
        user.data["profile"]["favoriteStores"] = Json{"A", "B"};
        user.data["profile"]["active"]["store"] = "A";
    });
    BrenmoorUser::parse(userJson());
    const auto stored = BrenmoorUser::from(Manager::DBGetCurrentUser(false));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->brenmoorUserFavoriteStores().count(), 2u);
    ASSERT_EQ(stored->getActiveFavoriteStore()->favoriteStoreID(), "A");

    // The checkout's store choice, as the checkout page hosts it.
    auto page = show(std::make_shared<ui::ViewController>());
    std::vector<std::string> chosen;
    PurchaseStoresPopupView::Host host;
    host.selectedStore = [&chosen](const FavoriteStore& store) { chosen.push_back(store.favoriteStoreID()); };
    auto popup = ui::View::make<PurchaseStoresPopupView>(ui::Rect{0, 0, 375, 240}, host, page.get());
    page->view().addSubview(popup);
    popup->popupWillOpen();
    settle();
    auto& stores = *popup->storesVC;
    std::vector<std::string> ids;
    for (const auto& store : stores.stores()) ids.push_back(store.favoriteStoreID());
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B"}));
    // The shopper brings Noord's card to the middle and taps it.
    auto& carousel = *stores.scalledCollection->collectionView;
    carousel.scrollToIndex(1, false, false, false);
    settle();
    auto* noord = dynamic_cast<AdditionalAddressCardFrameCell*>(carousel.cell(1).get());
    ASSERT_NE(noord, nullptr);
    EXPECT_EQ(noord->nameLabel->text(), "Noord");

    touch().tap(*noord);
    // The press animation, then half a second for the store to become the active one.
    settle(0.8);
    EXPECT_EQ(chosen, std::vector<std::string>{"B"});
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->getActiveFavoriteStore()->favoriteStoreID(), "B");
    EXPECT_EQ(stored->brenmoorUserFavoriteStores().count(), 2u) << "B was a favourite already";
    EXPECT_EQ(makeActiveRequests(), 0u) << "the choice goes at the next synchronisation";

    // The next user load: the server still has A active, the local choice of B goes to it.
    BrenmoorUser::parse(userJson());
    ASSERT_TRUE(eventually([&] { return serverActiveStore() == "B"; }));
    ASSERT_TRUE(eventually([&] { return !Manager::getLocalDB()->object<FavoriteStore>(db::Value(std::string("B")))->isUpdated(); }));
    BrenmoorUser::parse(userJson());
    drain();
    EXPECT_EQ(makeActiveRequests(), 1u);
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->getActiveFavoriteStore()->favoriteStoreID(), "B");
}

TEST_F(BrenmoorUserRecordRoadTest, TheFavouriteStoresOfTheUserLoadFillTheStoresPage) {
    backend->state().updateUser(account, [](demo::DemoUser& user) {
        user.data["profile"]["favoriteStores"] = Json{"A", "B", "gone"};
    });
    // The signed-in shopper's data, as the auth manager loads it.
    std::optional<bool> loaded;
    layer->apiCustomizationLayer()->profileAPILayer()->getUser(
        [&](bool success, std::optional<KartovaUser>, std::optional<PlatformError>) { loaded = success; });
    ASSERT_TRUE(runUntil([&] { return loaded.has_value(); }, 10));
    ASSERT_TRUE(*loaded);
    const auto user = BrenmoorUser::from(Manager::DBGetCurrentUser(false));
    ASSERT_TRUE(user) << "stored as the variant's user";
    std::vector<std::string> stored;
    for (const auto& store : user->getFavoriteStores()) stored.push_back(store.favoriteStoreID());
    EXPECT_EQ(stored, (std::vector<std::string>{"A", "B"})) << "a store the catalogue does not know stays out";
    EXPECT_FALSE(user->getActiveFavoriteStore()) << "the server names no active store";

    // The profile's stores page shows a card per favourite, with the store's name.
    auto page = std::make_shared<AdditionalAddressViewController>();
    show(page);
    settle();
    ASSERT_EQ(page->stores().size(), 2u);
    auto& carousel = *page->scalledCollection->collectionView;
    std::vector<std::string> names;
    for (int index = 0; index < 2; ++index) {
        carousel.scrollToIndex(index, false, false, false);
        settle();
        const auto* card = dynamic_cast<AdditionalAddressCardFrameCell*>(carousel.cell(index).get());
        ASSERT_NE(card, nullptr) << index;
        names.push_back(card->nameLabel->text());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Centrum", "Noord"}));

    // A second load changes nothing, and the server's own favourites are never sent back to it.
    loaded.reset();
    layer->apiCustomizationLayer()->profileAPILayer()->getUser(
        [&](bool success, std::optional<KartovaUser>, std::optional<PlatformError>) { loaded = success; });
    ASSERT_TRUE(runUntil([&] { return loaded.has_value(); }, 10));
    drain();
    EXPECT_EQ(user->getFavoriteStores().count(), 2u);
    for (const auto& request : backend->requests()) {
        EXPECT_FALSE(request.path.starts_with("/api/profile/store") || request.path.starts_with("/api/profile/appdata"))
            << request.method << " " << request.path;
    }
}

}  // namespace
}  // namespace kartova
