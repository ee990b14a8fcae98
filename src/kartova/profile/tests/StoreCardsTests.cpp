// The favourite-store cards: the coordinates text, the store's map (none for a store the
// catalogue does not have), the check mark of the active store and the carousel page.
#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/profile/tests/MapCardTest.hpp"
#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"
#include "kartova/profile/ProfileCardScreens.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

TEST(StoreCardCoordinates, EachNumberIsItsShortestTextWithAFraction) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{32.5, "32.5"}, {34.75, "34.75"}, {32, "32.0"}, {0, "0.0"}, {-0.5, "-0.5"},
                 {0.1 + 0.2, "0.30000000000000004"}, {31.784600000000001, "31.7846"}};
    for (const auto& c : cases) EXPECT_EQ(KovaStoreCardCell::coordinateText(c.value), c.text);
}

class StoreCardsTest : public test::MapCardTest {
protected:
    void SetUp() override {
        MapCardTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        catalogue = kartova::test::openDatabase();
        ASSERT_NE(catalogue, nullptr);
        store("1", "Brenmoor Dizengoff", 32.0776, 34.7737);
        store("2", "Brenmoor Jaffa Road", 31.7846, 35.2141);
        store("3", "Brenmoor Dizengoff Square", 32.0776, 34.7737);  // the same corner as "1"
        store("4", "Brenmoor Round", 32, 35);
    }
    void TearDown() override {
        catalogue.reset();
        MapCardTest::TearDown();
    }
    void store(const std::string& id, const std::string& name, double latitude, double longitude) {
        catalogue->write([&] {
            catalogue->create("Store",
                              Json{{"storeId", id}, {"storeName", name}, {"storeIsActive", true},
                                   {"storeLatitude", latitude}, {"storeLongitude", longitude}},
                              db::UpdatePolicy::all);
        });
    }
    static FavoriteStore favourite(const std::string& storeId) {
        std::optional<FavoriteStore> made;
        localRealmWriterWithRealm([&](db::Database& database) {
            made = FavoriteStore(database.create("FavoriteStore", {{"favoriteStoreID", storeId}}, db::UpdatePolicy::all));
        });
        return *made;
    }
    static std::shared_ptr<AdditionalAddressCardFrameCell> card() {
        return ui::View::make<AdditionalAddressCardFrameCell>(ui::Rect{0, 0, 260, 240});
    }
    static CardCellParams params(const FavoriteStore& data, bool active) {
        return {{std::string(Constants::K_DATA), data}, {std::string(Constants::K_IS_ACTIVE), active}};
    }

    std::shared_ptr<db::Database> catalogue;
};

TEST_F(StoreCardsTest, TheCardShowsItsStoresNameAndMapAndAnswersItsCoordinates) {
    auto cell = card();
    EXPECT_EQ(cell->getAddressCoordinates(), "0.0 0.0");  // no store yet
    cell->setupCell(params(favourite("4"), false));
    EXPECT_EQ(cell->nameLabel->text(), "Brenmoor Round");
    EXPECT_EQ(cell->getAddressCoordinates(), "32.0 35.0");
    ASSERT_TRUE(waitForMap(*cell->snapShotImageView));
    EXPECT_EQ(cell->snapShotImageView->image()->size(), (ui::Size{256, 256}));
}

TEST_F(StoreCardsTest, AStoreTheCatalogueLacksKeepsThePlaceholderInsteadOfAMapOfZeroZero) {
    auto missing = card();
    missing->setupCell(params(favourite("999"), true));
    EXPECT_FALSE(missing->store);
    EXPECT_EQ(missing->nameLabel->text(), "");
    EXPECT_EQ(missing->getAddressCoordinates(), "0.0 0.0");
    // A map that was wrongly started would arrive before this one's.
    auto control = card();
    control->setupCell(params(favourite("2"), false));
    ASSERT_TRUE(waitForMap(*control->snapShotImageView));
    drain();
    EXPECT_TRUE(isPlaceholder(missing->snapShotImageView->image()));
    EXPECT_FALSE(std::filesystem::exists(foundation::FileLocations::caches() / "MapSnapshots" / "0.0_0.0.png"));
}

TEST_F(StoreCardsTest, StoresAtTheSameCornerShareOneMap) {
    auto first = card();
    first->setupCell(params(favourite("1"), false));
    ASSERT_TRUE(waitForMap(*first->snapShotImageView));
    auto second = card();
    second->setupCell(params(favourite("3"), false));
    EXPECT_EQ(second->snapShotImageView->image(), first->snapShotImageView->image());
    EXPECT_EQ(second->nameLabel->text(), "Brenmoor Dizengoff Square");
}

TEST_F(StoreCardsTest, TheSameRecordAgainOnlyMovesTheMarkAtOnce) {
    auto cell = card();
    const auto given = ui::Image::filled({20, 10}, {0, 0, 1, 1});
    auto withImage = params(favourite("2"), false);
    withImage[std::string(Constants::K_IMAGE)] = std::shared_ptr<const ui::Image>(given);
    cell->setupCell(withImage);
    EXPECT_EQ(cell->snapShotImageView->image(), given);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::empty);
    EXPECT_EQ(cell->checkMarkView->alpha(), 0) << "a store that is not the favourite shows no empty badge";

    cell->setupCell(params(*cell->favoriteStore, true));
    EXPECT_TRUE(cell->isActive);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::success);
    EXPECT_EQ(cell->checkMarkView->alpha(), 1);
    EXPECT_TRUE(cell->checkMarkView->layer().animationKeys().empty());
    EXPECT_EQ(cell->snapShotImageView->image(), given);  // no new map

    // Without a record the card keeps its store, name and picture.
    cell->setupCell({{std::string(Constants::K_IS_ACTIVE), false}});
    EXPECT_FALSE(cell->isActive);
    EXPECT_EQ(cell->nameLabel->text(), "Brenmoor Jaffa Road");
    EXPECT_EQ(cell->snapShotImageView->image(), given);
}

TEST_F(StoreCardsTest, ActivatingAnimatesTheMarkAndOnlyAnActiveCardCanBeDeactivated) {
    auto cell = card();
    cell->setupCell(params(favourite("1"), false));
    const auto colour = cell->nameLabel->textColor();
    const auto background = cell->containerView->backgroundColor();

    cell->setInactive();  // not active: nothing moves
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::empty);
    EXPECT_TRUE(cell->checkMarkView->layer().animationKeys().empty());

    cell->setActive();
    EXPECT_TRUE(cell->isActive);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::success);
    EXPECT_FALSE(cell->checkMarkView->layer().animationKeys().empty());  // the mark springs in
    settle();
    // Active and inactive differ only in the mark.
    EXPECT_EQ(cell->nameLabel->textColor(), colour);
    EXPECT_EQ(cell->containerView->backgroundColor(), background);

    cell->setInactive();
    EXPECT_FALSE(cell->isActive);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::empty);
    settle();
    EXPECT_EQ(cell->nameLabel->textColor(), colour);
    EXPECT_EQ(cell->checkMarkView->alpha(), 0) << "the badge goes with the mark";
}

TEST_F(StoreCardsTest, PaddingAndFramesFollowTheDevice) {
    expectFramesFollowTheDevice([] { return card(); }, [](const AdditionalAddressCardFrameCell& cell) {
        EXPECT_EQ(cell.containerView->layer().cornerRadius(), 16);  // a fifteenth of the height
    });
}

TEST_F(StoreCardsTest, TheNibCardStylesItsViewsAtEveryLayout) {
    AdditionalAddressCardCell::registerNib(ui::ScreenRegistry::shared());
    auto cell = ui::ScreenRegistry::shared().loadNib<AdditionalAddressCardCell>(AdditionalAddressCardCell::nibName);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->mapSnapshotImageVIew && cell->addressNameLabel && cell->checkMarkView);
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->layer().shadowRadius(), 2);
    EXPECT_EQ(cell->layer().shadowOffset(), (ui::Size{0.5, 1}));
    EXPECT_EQ(cell->mapSnapshotImageVIew->contentMode(), ui::ContentMode::scaleAspectFill);
    EXPECT_TRUE(cell->mapSnapshotImageVIew->layer().mask());
    EXPECT_EQ(cell->addressNameLabel->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(cell->backgroundColor(), ResourceManager::shared().UIColorBy(
                                           keys::theme::BottomCardViews::AddressCard::addressCardBackgroundColor));
}

TEST_F(StoreCardsTest, TheCarouselPageShowsTheFavouritesWithTheActiveOneChecked) {
    registerProfileCardScreens(ui::ScreenRegistry::shared());
    installFavouriteStoreSamples();
    auto screen = showRegistered("Profile/AdditionalAddressCardFrameCell");
    ASSERT_TRUE(screen);
    reloadProfileCardPage(*screen);
    settle();
    const auto cards = ui::finders::allOfType<AdditionalAddressCardFrameCell>(screen->view());
    ASSERT_GE(cards.size(), 3u);
    int checked = 0;
    for (auto* cell : cards) {
        ASSERT_TRUE(cell->store);
        if (cell->isActive) {
            ++checked;
            EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::success);
            EXPECT_EQ(cell->nameLabel->text(), "Brenmoor Jaffa Road");  // the second favourite
        }
        EXPECT_TRUE(waitForMap(*cell->snapShotImageView)) << cell->nameLabel->text();
    }
    EXPECT_EQ(checked, 1);
}

}  // namespace
}  // namespace kartova
