// The stacked shelves as a shopper meets them: opened from the real shelf's multi-shelf button
// over the generated catalogue with its root (rows from stage two), scrolled, searched by voice,
// filtered, and left through the jump button or a tapped tile back to the shelf.
#include "CatalogGenerator.hpp"

#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/EmptyLoadingView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageScreens.hpp"
#include "kartova/shelfparts/MultiShelfCollectionViewCell.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfTableViewCell.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/search/ShelfVoiceButton.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "kartova/util/Reachability.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "net/Reachability.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Property.hpp"
#include "support/LoopbackServer.hpp"
#include "support/SharedCatalogue.hpp"
#include "speech/AudioEngine.hpp"
#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

/// The scroll reports of the stacked shelves and the screen names, as the event manager gets them.
class MultiShelfEvents : public KovaEventManager {
public:
    void shelvesVerticalScroll(const Json& data) override { vertical.push_back(data); }
    void shelvesHorizontalScroll(const Json& data) override { horizontal.push_back(data); }
    std::vector<Json> vertical;
    std::vector<Json> horizontal;
};

class MultiShelfEventsLayer : public DefaultCustomizationLayer {
public:
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<MultiShelfEvents> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<MultiShelfEvents> manager_;
    };
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return slot_; }
    /// A guest's way to sign in, when the test gives one: the SDK's walk-through.
    std::shared_ptr<ui::ViewController> customViewControllerForAnonymousToRegister() override {
        if (!guestSignIn) return nullptr;
        return ui::ScreenRegistry::shared().instantiateViewController("KartovaMain", "LoginViewController");
    }
    std::shared_ptr<MultiShelfEvents> events = std::make_shared<MultiShelfEvents>();
    bool guestSignIn = false;

private:
    std::shared_ptr<Events> slot_ = std::make_shared<Events>(events);
};

class MultiShelfScreenTest : public BrenmoorScreenTest {
protected:
    // One catalogue for the suite: 120 products under six departments of three rows each.
    static void SetUpTestSuite() {
        catalog_generator::CatalogSpec spec;
        spec.products = 120;
        spec.variantsPerProduct = 1;
        spec.rootCategory = true;
        catalogue_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("multishelf-screen-" + std::to_string(::getpid()) + ".kdb"));
        test::writeSharedCatalogue(spec, *catalogue_);
    }
    static void TearDownTestSuite() {
        std::filesystem::remove(*catalogue_);
        delete catalogue_;
        catalogue_ = nullptr;
    }

    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<MultiShelfEventsLayer>();
        CustomizationLayer::set(layer);
        names = std::make_shared<analyticstest::ScreenNameRecorder>();
        KovaEventManager::current()->setDelegate(names);
        const auto file = root() / "catalogue.kdb";
        std::filesystem::copy_file(*catalogue_, file);
        Manager::platformRealmConfigurator(file);
        ShelfViewControllerDataManager::resetShared();
        registerShelfScreens(ui::ScreenRegistry::shared());
        registerHomePageScreens(ui::ScreenRegistry::shared());
        // As start-up wires them: stage two's rows, and the shelf's products by position.
        MultiShelfHelper::installStageTwoAssembly();
        catalogServices().shelfProductAt = [](std::int64_t index) -> std::optional<Product> {
            const auto& data = ShelfViewControllerDataManager::shared();
            if (index < 0 || index >= data.itemsCount()) return std::nullopt;
            auto found = data.getProduct(index);
            if (!found.isManaged()) return std::nullopt;
            return found;
        };
        bool loaded = false;
        Manager::loadStageTwo([&loaded] { loaded = true; });
        ASSERT_TRUE(runUntil([&loaded] { return loaded; }));
        ASSERT_EQ(rows(), 18);
    }

    static long rows() { return static_cast<long>(MultiShelfHelper::platformCategories().size()); }
    static long rowOf(const std::string& categoryId) {
        const auto& list = MultiShelfHelper::platformCategories();
        const auto at = std::find_if(list.begin(), list.end(), [&](const Categories& c) { return c.categoryId() == categoryId; });
        return at == list.end() ? -1 : static_cast<long>(at - list.begin());
    }

    // The shelf on a category's products, centred on the second, in a navigation stack.
    std::shared_ptr<ShelfViewController> shelfOn(const std::string& categoryId) {
        const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId));
        EXPECT_TRUE(category);
        auto made = std::make_shared<ShelfViewController>();
        made->alreadySet = true;
        made->dataManager.setProducts(made->createShelfProvider(ShelfProviderType::Category, category->getAvailableProductsPromoFirstIds()),
                                      false);
        show(made, Container::navigation);
        settle();
        if (const auto strip = made->shelfView.lock()) {
            strip->scrollToIndex(1, false, false, 0.3);
            settle();
        }
        return made;
    }

    // Opens the stacked shelves with the shelf's multi-shelf button.
    /// The products of the department `id`, promoted first; none when it is not there.
    static std::vector<std::string> departmentProducts(const std::string& id) {
        const auto department = Manager::DBGetCategoryByPrimaryKey(db::Value(id));
        EXPECT_TRUE(department) << id;
        return department ? department->getAvailableProductsPromoFirstIds() : std::vector<std::string>{};
    }

    MultiShelfViewController* open() {
        touch().tap(*shelf->multiShelfButton);
        settle(1.5);
        return dynamic_cast<MultiShelfViewController*>(navigation()->topViewController());
    }

    MultiShelfTableViewCell* centredRow(MultiShelfViewController& multi) {
        const auto& centre = MultiShelfHelper::centerCellIndexPath();
        return centre ? dynamic_cast<MultiShelfTableViewCell*>(multi.tableView->cellForRow(*centre)) : nullptr;
    }

    // The product in the middle of a row's strip.
    static std::string middleProduct(MultiShelfTableViewCell& row) {
        const auto b = row.collectionView->bounds();
        const auto item = row.collectionView->indexPathForItem({b.midX(), b.midY()});
        return item ? row.prds()[static_cast<std::size_t>(item->item)] : std::string("none");
    }

    // How far the row's top sits below the table's top.
    static double rowTopInTable(MultiShelfViewController& multi, long row) {
        return multi.tableView->rectForRow(ui::IndexPath::forRow(row, 0)).origin.y - multi.tableView->contentOffset().y;
    }

    // The network as the user block reads it before it acts.
    void goOnline(test::LoopbackServer& server) {
        auto reachability = net::Reachability::create("127.0.0.1", {.port = server.port(), .probeInterval = 3600});
        Reachability::useManager(reachability);
        (void)Reachability::isReachable();
        reachability->forceStatus(net::Reachability::Status::reachable);
        drain();
    }

    static inline std::filesystem::path* catalogue_ = nullptr;
    std::shared_ptr<MultiShelfEventsLayer> layer;
    std::shared_ptr<analyticstest::ScreenNameRecorder> names;
    std::shared_ptr<ShelfViewController> shelf;
};

// From the shelf's button: every row category, 100 times over; the shelf's category anchored in
// the fifth copy in the middle, its strip centred on the shelf's product, its name as the title.
TEST_F(MultiShelfScreenTest, OpensFromTheShelfOnItsCategoryAndProduct) {
    shelf = shelfOn("c2-1");
    const auto focused = shelf->getCentralProductID();
    const auto categoryId = Manager::DBGetRelatedCategoryForProductInShelf(1);
    ASSERT_EQ(categoryId, "c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi) << "the stacked shelves are on top";
    EXPECT_EQ(multi->tableView->numberOfRows(0), 100 * rows());
    const long expected = MultiShelfHelper::anchoredRow(rowOf(categoryId), rows());
    ASSERT_TRUE(MultiShelfHelper::centerCellIndexPath());
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), expected);
    EXPECT_NEAR(rowTopInTable(*multi, expected), 1.5 * MultiShelfHelper::multiShelfCellHeight(), 1) << "in the middle";
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->categoryID, categoryId);
    EXPECT_EQ(middleProduct(*row), focused);
    const auto name = Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId))->categoryName();
    EXPECT_EQ(multi->titleLabel->text(), name);
    EXPECT_EQ(std::count(names->names.begin(), names->names.end(), "Shelves screen"), 1);
    // Only the centred row carries the test identifiers.
    EXPECT_EQ(row->categyNameLabel->accessibilityIdentifier(), "MultiShelfTableViewCell_title");
    for (auto* cell : multi->tableView->visibleCells()) {
        auto* other = dynamic_cast<MultiShelfTableViewCell*>(cell);
        if (other && other != row) {
            EXPECT_EQ(other->categyNameLabel->accessibilityIdentifier(), "");
        }
    }
}

// The centred row's tiles are bound while the transition from the shelf runs: the shelf's
// centred product and its neighbours carry their transition ids, every other tile none; once the
// screen is shown, a tile bound again carries none.
TEST_F(MultiShelfScreenTest, TilesBoundDuringTheTransitionCarryTheirIdsAndLaterOnesNone) {
    shelf = shelfOn("c2-1");
    const auto focused = shelf->getCentralProductID();
    auto* multi = open();
    ASSERT_TRUE(multi);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    const auto targets = MultiShelfHelper::catToProdTarget().find(row->categoryID);
    ASSERT_NE(targets, MultiShelfHelper::catToProdTarget().end());
    EXPECT_EQ(targets->second.centerProduct, focused);
    const std::map<std::string, std::string> expected{{targets->second.centerProduct, "ShelfCenterImage"},
                                                      {targets->second.leftProduct, "ShelfLeftImage"},
                                                      {targets->second.rightProduct, "ShelfRightImage"}};
    const auto idsOfTiles = [&] {
        std::map<std::string, std::string> ids;
        for (auto* cell : row->collectionView->visibleCells()) {
            auto* tile = dynamic_cast<MultiShelfCollectionViewCell*>(cell);
            if (!tile || !tile->productView || !tile->productView->imageView || tile->prdID == emptyStringID) continue;
            ids[tile->prdID] = ui::sharedElementId(*tile->productView->imageView);
        }
        return ids;
    };
    EXPECT_FALSE(MultiShelfHelper::isHeroEnabled()) << "off once the screen is shown";
    int withId = 0;
    for (const auto& [product, id] : idsOfTiles()) {
        SCOPED_TRACE(product);
        const auto found = expected.find(product);
        EXPECT_EQ(id, found == expected.end() ? std::string() : found->second);
        withId += id.empty() ? 0 : 1;
    }
    EXPECT_GE(withId, 2) << "the centred product and a neighbour";

    row->collectionView->reloadData();
    row->collectionView->layoutIfNeeded();
    const auto again = idsOfTiles();
    ASSERT_FALSE(again.empty());
    for (const auto& [product, id] : again) {
        SCOPED_TRACE(product);
        EXPECT_EQ(id, "");
    }
}

// A vertical drag always ends with one row snapped into the middle; its category becomes the
// title and the scroll is reported with its direction.
TEST_F(MultiShelfScreenTest, VerticalDragsSnapARowIntoTheMiddleAndReportTheirDirection) {
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    const double h = MultiShelfHelper::multiShelfCellHeight();
    const auto middle = ui::TouchDriver::centerOf(*multi->tableView);
    const long start = MultiShelfHelper::centerCellIndexPath()->row();
    touch().pan(middle, {middle.x, middle.y - 1.3 * h}, 0.6, 0.2);
    settle(5);
    ASSERT_EQ(layer->events->vertical.size(), 1u);
    const long down = MultiShelfHelper::centerCellIndexPath()->row();
    EXPECT_GT(down, start);
    EXPECT_NEAR(rowTopInTable(*multi, down), 1.5 * h, 1);
    const auto& category = MultiShelfHelper::platformCategories()[static_cast<std::size_t>(MultiShelfHelper::rowIndex(down, rows()))];
    EXPECT_EQ(multi->titleLabel->text(), category.categoryName());
    EXPECT_EQ(layer->events->vertical[0]["scroll_type"], "down");
    EXPECT_EQ(layer->events->vertical[0]["category_id"], category.categoryId());
    EXPECT_EQ(layer->events->vertical[0]["category_name"], category.categoryName());

    touch().pan(middle, {middle.x, middle.y + 2.4 * h}, 0.6, 0.2);
    settle(5);
    ASSERT_EQ(layer->events->vertical.size(), 2u);
    EXPECT_LT(MultiShelfHelper::centerCellIndexPath()->row(), down);
    EXPECT_EQ(layer->events->vertical[1]["scroll_type"], "up");
    EXPECT_NEAR(rowTopInTable(*multi, MultiShelfHelper::centerCellIndexPath()->row()), 1.5 * h, 1);
}

// A tapped tile of a row above the middle: the table brings that row to the middle, and the
// screen goes back to the shelf on that row and product.
TEST_F(MultiShelfScreenTest, ATappedTileOfAnotherRowTakesTheShelfToIt) {
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    const long centre = MultiShelfHelper::centerCellIndexPath()->row();
    auto* above = dynamic_cast<MultiShelfTableViewCell*>(multi->tableView->cellForRow(ui::IndexPath::forRow(centre - 1, 0)));
    ASSERT_TRUE(above);
    const auto tapped = middleProduct(*above);
    const auto categoryId = above->categoryID;
    const auto b = above->collectionView->bounds();
    const auto point = above->collectionView->convertPointTo({b.midX(), b.midY()}, nullptr);
    touch().tap(point);
    settle(2);
    EXPECT_EQ(navigation()->topViewController(), shelf.get()) << "back on the shelf";
    EXPECT_EQ(shelf->currentCategoryID, categoryId);
    EXPECT_EQ(shelf->getCentralProductID(), tapped);
    EXPECT_TRUE(shelf->view().isUserInteractionEnabled());
}

// Leaving the stacked shelves through the jump button binds the shelf strip's tiles with the
// transition on: each tile's picture starts loading in the turn that binds it, so the shared
// picture has its address when the pop's transition begins (bound outside a transition, the
// address is looked up on the catalogue's queue first).
TEST_F(MultiShelfScreenTest, TheShelfStripsTilesBoundForTheTransitionStartTheirPicturesAtOnce) {
    shelf = shelfOn("c1-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    // Down to another department's first row, so that the strip takes products it has not shown.
    const double buttonHeight = multi->multiShelfButton->frame().size.height;
    const double step = (multi->view().frame().size.height - LayoutConstants::navigationBarHeight() - buttonHeight) / 6;
    const auto from = ui::TouchDriver::centerOf(*multi->multiShelfButton);
    touch().pan(from, {from.x, from.y - (2 * step + buttonHeight / 2 - multi->multiShelfButtonLift() + step / 2)}, 0.5, 0.1);
    settle(1.5);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->categoryID, "c3-1");
    const auto rowProducts = row->prds();
    const auto strip = shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    // The button's tap, read before the main queue turns again: the strip holds the row's
    // products, bound while the transition is on.
    multi->multiShelfButton->sendActionsForControlEvents(ui::touchUpInside);
    ASSERT_TRUE(MultiShelfHelper::isHeroEnabled());
    const int centre = strip->centerProductIndex;
    int bound = 0;
    for (int i = centre - 1; i <= centre + 1; ++i) {
        const auto tile = strip->viewFor(i);
        if (!tile || tile->prdID == emptyStringID) continue;
        SCOPED_TRACE(tile->prdID);
        EXPECT_NE(std::find(rowProducts.begin(), rowProducts.end(), tile->prdID), rowProducts.end()) << "one of the row's";
        EXPECT_EQ(tile->downloadImageID, tile->prdID) << "its picture is already on its way";
        ++bound;
    }
    EXPECT_EQ(bound, 3) << "the centre and both neighbours";
    settle(2);
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_FALSE(MultiShelfHelper::isHeroEnabled());
}

// The jump button dragged up by whole department steps moves the table to each department's
// first row; the next drag counts on from where the last one ended.
TEST_F(MultiShelfScreenTest, DraggingTheJumpButtonJumpsBetweenDepartments) {
    shelf = shelfOn("c1-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    const auto& departments = MultiShelfHelper::depth1Categories();
    ASSERT_EQ(departments.size(), 6u);
    const double buttonHeight = multi->multiShelfButton->frame().size.height;
    const double step = (multi->view().frame().size.height - LayoutConstants::navigationBarHeight() - buttonHeight) / 6;
    const auto drag = [&](double steps) {
        const auto from = ui::TouchDriver::centerOf(*multi->multiShelfButton);
        const double rise = steps * step + buttonHeight / 2 - multi->multiShelfButtonLift() + step / 2;
        touch().pan(from, {from.x, from.y - rise}, 0.5, 0.1);
        settle(1.5);
    };
    drag(2);
    EXPECT_EQ(multi->previousCategoryIndex(), 2);
    EXPECT_EQ(multi->dynamicLabel->text(), departments[2].categoryName());
    const long n = rows();
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), MultiShelfHelper::anchoredRow(rowOf("c3-1"), n))
        << "the department's own first row";
    EXPECT_NEAR(multi->multiShelfButtonLift(), MultiShelfHelper::multiShelfButtonToBottomBar, 0.5) << "back at rest";
    EXPECT_EQ(multi->titleLabel->text(), Manager::DBGetCategoryByPrimaryKey(db::Value("c3-1"))->categoryName());
    drag(1);
    EXPECT_EQ(multi->previousCategoryIndex(), 3);
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), MultiShelfHelper::anchoredRow(rowOf("c4-1"), n));
}

// The rows' tiles count what the active basket holds.
TEST_F(MultiShelfScreenTest, RowTilesShowTheActiveBasketsCounts) {
    shelf = shelfOn("c2-1");
    const auto focused = shelf->getCentralProductID();
    db::Object made;
    localRealmWriterWithRealm([&](db::Database& database) {
        made = database.create("Cart",
                               {{"uniqLocalId", std::int64_t{1}}, {"cartId", std::int64_t{-1}}, {"permissionId", "owner"},
                                {"status", "cart"}, {"name", "Basket"}, {"createdAt", "2026-01-01T00:00:01Z"}},
                               db::UpdatePolicy::modified);
    });
    const Cart basket(made);
    ActivationService::current()->setActive(basket);
    CartsManager::current()->addCartProduct(focused, basket, 3);
    settle(0.5);
    auto* multi = open();
    ASSERT_TRUE(multi);
    ASSERT_TRUE(multi->currentBasket);
    EXPECT_EQ(multi->currentBasket->uniqLocalId(), 1);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    bool seen = false;
    for (auto* cell : row->collectionView->visibleCells()) {
        auto* tile = dynamic_cast<MultiShelfCollectionViewCell*>(cell);
        if (!tile) continue;
        if (tile->prdID == focused) {
            seen = true;
            EXPECT_EQ(tile->productView->countLabel->text(), "3");
        } else if (tile->prdID == "-999") {
            EXPECT_EQ(tile->productView->countLabel->text(), "");
        }
    }
    EXPECT_TRUE(seen);
}

// With filter support the filter button shows instead of the voice button; it switches the rows
// to those with products in a promotion and back, and leaving the screen switches it off.
TEST_F(MultiShelfScreenTest, TheFilterButtonSwitchesToPromotionsAndBack) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Stage2_Filter_Support, DataStorageIdentificators::platform);
    Manager::defaultsSave(Json(true), Platform::Modules::K_Stage2_Microphone_Support, DataStorageIdentificators::platform);
    std::vector<std::string> withPromotions;
    for (const auto& category : MultiShelfHelper::allCategories()) {
        if (!category.getPromoProductsIds(false).empty()) withPromotions.push_back(category.categoryId());
    }
    ASSERT_FALSE(withPromotions.empty());
    ASSERT_LT(withPromotions.size(), 18u);
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    EXPECT_FALSE(multi->multiShelfRightButton->isHidden());
    EXPECT_TRUE(multi->voiceButtonView->isHidden());
    EXPECT_FALSE(multi->speechRecognitonManager) << "no speech engine beside the filter";
    touch().tap(*multi->multiShelfRightButton);
    settle();
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::promotion);
    EXPECT_EQ(rows(), static_cast<long>(withPromotions.size()));
    EXPECT_EQ(multi->tableView->numberOfRows(0), 100 * rows());
    touch().tap(*multi->multiShelfRightButton);
    settle();
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::regularPromotions);
    EXPECT_EQ(rows(), 18);

    touch().tap(*multi->multiShelfRightButton);
    settle();
    ASSERT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::promotion);
    touch().tap(*multi->multiShelfButton);
    settle(1.5);
    ASSERT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::regularPromotions) << "the filter is off after leaving";
    EXPECT_EQ(rows(), 18);
}

// Nothing on promotion: the filter keeps the configured rows, and a category the screen had
// inserted for a focus goes again; the table is reloaded on them, so the row in the middle still
// shows the category the title names.
TEST_F(MultiShelfScreenTest, TheFilterWithNothingOnPromotionReloadsTheConfiguredRows) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Stage2_Filter_Support, DataStorageIdentificators::platform);
    {
        auto catalogue = db::Database::open();
        ASSERT_TRUE(catalogue);
        const auto promoted = catalogue->objects<Product>().filter("anyVariantPromoted == true");
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < promoted.count(); ++i) ids.push_back(promoted[i].productId());
        ASSERT_FALSE(ids.empty());
        catalogue->write([&] {
            for (const auto& id : ids) {
                catalogue->create("Product", {{"productId", id}, {"anyVariantPromoted", false}}, db::UpdatePolicy::modified);
            }
        });
    }
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    // A department is no row: focusing it inserts it in the middle of the list.
    const auto products = departmentProducts("c2");
    ASSERT_FALSE(products.empty());
    multi->scrollToTarget(products.front(), "c2", false);
    settle();
    ASSERT_EQ(rows(), 19);
    ASSERT_EQ(multi->tableView->numberOfRows(0), 1900);

    touch().tap(*multi->multiShelfRightButton);
    settle();
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::regularPromotions);
    EXPECT_EQ(rows(), 18);
    EXPECT_EQ(rowOf("c2"), -1) << "the inserted department is gone";
    EXPECT_EQ(multi->tableView->numberOfRows(0), 1800);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    const auto centred = Manager::DBGetCategoryByPrimaryKey(db::Value(row->categoryID));
    ASSERT_TRUE(centred);
    EXPECT_EQ(row->categyNameLabel->text(), centred->categoryName());
    EXPECT_EQ(multi->titleLabel->text(), centred->categoryName()) << "the title names the row in the middle";
    EXPECT_EQ(row->prds(), MultiShelfHelper::rowProducts(*centred)) << "the row shows its own category's products";
}

// A focus on a category that is no row inserts it; its products are read off the main thread,
// its strip covered by a spinner meanwhile, then shown centred on the focused product.
TEST_F(MultiShelfScreenTest, AFocusedCategoryThatIsNoRowShowsItsSpinnerUntilItsProductsArrive) {
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    const auto department = Manager::DBGetCategoryByPrimaryKey(db::Value("c2"));
    ASSERT_TRUE(department);
    const auto products = departmentProducts("c2");
    ASSERT_GT(products.size(), 1u);
    const auto focused = products[1];
    MultiShelfHelper::catToProdTarget()["c2"] = {std::string(emptyStringID), std::string(emptyStringID), focused};
    multi->scrollToTarget(focused, "c2", false);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->categoryID, "c2");
    EXPECT_TRUE(row->isLoading());
    EXPECT_TRUE(ui::finders::firstOfType<EmptyLoadingView>(*row));
    EXPECT_EQ(row->prds(), (std::vector<std::string>{std::string(emptyStringID), std::string(emptyStringID)}));
    EXPECT_EQ(row->categyNameLabel->text(), department->categoryName()) << "the row's name shows at once";

    ASSERT_TRUE(runUntil([&] {
        auto* centred = centredRow(*multi);
        return centred && !centred->isLoading();
    }));
    row = centredRow(*multi);
    ASSERT_TRUE(row);
    EXPECT_FALSE(ui::finders::firstOfType<EmptyLoadingView>(*row));
    EXPECT_EQ(row->prds(), MultiShelfHelper::rowProducts(*department));
    EXPECT_EQ(middleProduct(*row), focused);
}

// A second opening sets the reused screen up again without a second recogniser or target: one
// filter tap still switches once.
TEST_F(MultiShelfScreenTest, ASecondOpeningKeepsOneOfEachRecogniserAndTarget) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Stage2_Filter_Support, DataStorageIdentificators::platform);
    shelf = shelfOn("c2-1");
    auto* first = open();
    ASSERT_TRUE(first);
    touch().tap(*first->multiShelfButton);
    settle(1.5);
    ASSERT_EQ(navigation()->topViewController(), shelf.get());
    auto* second = open();
    ASSERT_EQ(second, first) << "one screen for every opening";
    EXPECT_EQ(second->multiShelfButton->gestureRecognizers().size(), 1u);
    touch().tap(*second->multiShelfRightButton);
    settle();
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::promotion) << "one tap, one switch";
}

// The rows on screen whose strips show their tiles, and whether each shows the products its row
// category holds (the padded list with the shelf's centre product).
struct MultiShelfFilledStrips {
    int filled = 0;
    int wrong = 0;
};
MultiShelfFilledStrips multiShelfFilledStrips(MultiShelfViewController& multi) {
    MultiShelfFilledStrips counted;
    if (!multi.isViewLoaded() || !multi.tableView) return counted;
    for (auto* cell : multi.tableView->visibleCells()) {
        auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell);
        if (!row || row->prds().empty() || row->collectionView->visibleCells().empty()) continue;
        ++counted.filled;
        const auto& list = MultiShelfHelper::platformCategories();
        const auto category = std::find_if(list.begin(), list.end(), [&](const Categories& c) { return c.categoryId() == row->categoryID; });
        if (category == list.end() || row->prds() != MultiShelfHelper::rowProducts(*category)) ++counted.wrong;
    }
    return counted;
}

// The button's road builds the stacked shelves behind the shelf a part per turn before pushing
// them: nothing of them in the button's turn, never more than one row's strip filled in a turn,
// and on top every row on screen shows its category's products, centred on the shelf's product.
TEST_F(MultiShelfScreenTest, TheButtonBuildsTheStackedShelvesAPartPerTurnBeforePushingThem) {
    shelf = shelfOn("c2-1");
    const auto focused = shelf->getCentralProductID();
    const auto multi = shelf->multiShelfVC;
    ASSERT_TRUE(multi);
    ASSERT_FALSE(multi->isViewLoaded());
    shelf->showHideMultiShelf();
    EXPECT_FALSE(multi->isViewLoaded()) << "the button's turn builds nothing of them";
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    int before = 0;
    int mostInATurn = 0;
    int turnsFilling = 0;
    const auto watch = dispatch::MainQueue::shared().addTurnObserver([&] {
        const int now = multiShelfFilledStrips(*multi).filled;
        mostInATurn = std::max(mostInATurn, now - before);
        turnsFilling += now > before ? 1 : 0;
        before = now;
    });
    settle(1.5);
    dispatch::MainQueue::shared().removeTurnObserver(watch);
    ASSERT_EQ(navigation()->topViewController(), multi.get()) << "pushed once built";
    const auto shown = multiShelfFilledStrips(*multi);
    EXPECT_GE(shown.filled, 4) << "the rows on screen";
    EXPECT_EQ(shown.wrong, 0) << "each row shows its category's products";
    EXPECT_EQ(mostInATurn, 1) << "one row's strip a turn";
    EXPECT_GE(turnsFilling, shown.filled);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->categoryID, "c2-1");
    EXPECT_EQ(middleProduct(*row), focused);
    EXPECT_EQ(row->categyNameLabel->accessibilityIdentifier(), "MultiShelfTableViewCell_title");
}

// Shown while its build in parts is under way, the screen finishes the build at once: every row
// on screen shows its products in that turn, and the build's own push never comes.
TEST_F(MultiShelfScreenTest, AppearingFinishesAtOnceWhatTheBuildInPartsLeft) {
    shelf = shelfOn("c2-1");
    const auto multi = shelf->multiShelfVC;
    ASSERT_TRUE(multi);
    multi->focusedCategory = "c2-1";
    multi->focusedPRD = shelf->getCentralProductID();
    int readyCalls = 0;
    multi->prepareInParts(shelf->view().bounds(), [&readyCalls] { ++readyCalls; });
    EXPECT_TRUE(multi->isPreparingInParts());
    navigation()->pushViewController(multi, false);
    navigation()->view().layoutIfNeeded();
    EXPECT_FALSE(multi->isPreparingInParts());
    const auto shown = multiShelfFilledStrips(*multi);
    EXPECT_GE(shown.filled, 4);
    EXPECT_EQ(shown.wrong, 0);
    settle(1);
    EXPECT_EQ(readyCalls, 0);
    EXPECT_EQ(navigation()->topViewController(), multi.get());
}

// Voice search: the trimmed words find products; the table scrolls to the first product's row
// and a banner in the shopper's language names the search. Nothing found: the banner says so.
TEST_F(MultiShelfScreenTest, VoiceSearchScrollsToTheFirstFoundProductsRow) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Stage2_Microphone_Support, DataStorageIdentificators::platform);
    speech::AudioSession::sharedInstance().setRecordPermission(speech::AudioSession::RecordPermission::granted);
    speech::SpeechRecognizer::setAuthorizationStatus(speech::SpeechAuthorizationStatus::authorized);
    shelf = shelfOn("c1-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    ASSERT_FALSE(multi->voiceButtonView->isHidden());
    ASSERT_TRUE(multi->speechRecognitonManager);
    // A product of another department, by a word of its name.
    const auto target = MultiShelfHelper::platformCategories()[static_cast<std::size_t>(rowOf("c5-2"))];
    const auto product = Manager::DBGetProductByID(target.getAvailableProductsPromoFirstIds().front());
    ASSERT_TRUE(product);
    const auto name = product->productName();
    speech::Microphone::shared().speak(3, 0.5);
    speech::SpeechRecognizer::scriptUtterance({{{0.3, "  " + name + "  "}}, std::nullopt});
    touch().tap(*multi->voiceButtonView->layers());
    advance(0.1);
    drain();
    ASSERT_EQ(multi->speechRecognitonManager->state(), VoiceManagerState::multishelf);
    advance(0.35);
    ASSERT_TRUE(runUntil([] { return ui::BannerPresenter::shared().current() != nullptr; }));
    auto* banner = dynamic_cast<ui::MessageView*>(ui::BannerPresenter::shared().current());
    ASSERT_TRUE(banner);
    std::string spoken = name;
    std::transform(spoken.begin(), spoken.end(), spoken.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(banner->bodyLabel().text(), "Showing results for \"" + spoken + "\"") << "the trimmed words";
    settle(1);
    // The engine's own first answer for the words decides the row.
    std::optional<std::string> first;
    const auto engine = ProductManager::create();
    engine->newQuery(std::nullopt, {ProductsFilterType::search(spoken, false)}, {ProductSortingTypes::searchSorting},
                     [&first](ProductManager::Result result) {
                         if (const auto* ids = std::get_if<std::vector<std::string>>(&result); ids && !ids->empty()) {
                             first = ids->front();
                         } else {
                             first = "";
                         }
                     });
    ASSERT_TRUE(runUntil([&first] { return first.has_value(); }));
    const auto found = Manager::DBGetProductByID(*first);
    ASSERT_TRUE(found);
    const auto rowCategory = Manager::DBGetCategoryOfProductInStage2(*found);
    ASSERT_GE(rowOf(rowCategory), 0) << "a row-level category";
    EXPECT_NE(rowCategory, "c1-1");
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), MultiShelfHelper::anchoredRow(rowOf(rowCategory), rows()));
    EXPECT_EQ(multi->titleLabel->text(), Manager::DBGetCategoryByPrimaryKey(db::Value(rowCategory))->categoryName());
}

// Words that find nothing shake the table and say so, in the shopper's language.
TEST_F(MultiShelfScreenTest, VoiceSearchWithoutResultsSaysSo) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Stage2_Microphone_Support, DataStorageIdentificators::platform);
    speech::AudioSession::sharedInstance().setRecordPermission(speech::AudioSession::RecordPermission::granted);
    speech::SpeechRecognizer::setAuthorizationStatus(speech::SpeechAuthorizationStatus::authorized);
    speak("he");
    shelf = shelfOn("c1-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    const long before = MultiShelfHelper::centerCellIndexPath()->row();
    speech::Microphone::shared().speak(3, 0.5);
    speech::SpeechRecognizer::scriptUtterance({{{0.3, "qqxqq"}}, std::nullopt});
    multi->didPressVoiceButton();
    advance(0.45);
    ASSERT_TRUE(runUntil([] { return ui::BannerPresenter::shared().current() != nullptr; }));
    auto* banner = dynamic_cast<ui::MessageView*>(ui::BannerPresenter::shared().current());
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->bodyLabel().text(), "\u05D0\u05D9\u05DF \u05EA\u05D5\u05E6\u05D0\u05D5\u05EA \u05E2\u05D1\u05D5\u05E8 \"qqxqq\"");
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), before) << "the table stays";
}

// Without the microphone the voice button asks, over the screen, to open the settings; the
// second button only closes the alert.
TEST_F(MultiShelfScreenTest, VoiceSearchWithoutTheMicrophoneOffersTheSettings) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Stage2_Microphone_Support, DataStorageIdentificators::platform);
    speech::AudioSession::sharedInstance().setRecordPermission(speech::AudioSession::RecordPermission::denied);
    speech::SpeechRecognizer::setAuthorizationStatus(speech::SpeechAuthorizationStatus::authorized);
    shelf = shelfOn("c1-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    ASSERT_FALSE(multi->voiceButtonView->isHidden());
    touch().tap(*multi->voiceButtonView->layers());
    settle(0.5);
    ASSERT_TRUE(multi->navigationController());
    EXPECT_EQ(multi->navigationController()->topViewController(), multi) << "over the multi-shelf";
    auto* alert = dynamic_cast<ui::AlertController*>(multi->navigationController()->presentedViewController());
    ASSERT_TRUE(alert);
    const auto textOf = [](const char* key) {
        const auto text = ResourceManager::shared().LocalizedStringBy(key);
        EXPECT_NE(text, key);
        return text;
    };
    EXPECT_EQ(alert->preferredStyle(), ui::AlertController::Style::alert);
    EXPECT_EQ(alert->title(), textOf("Shelf.Buttons.NoPermissionMicrophoneAlertTitle"));
    EXPECT_EQ(alert->message(), textOf("Shelf.Buttons.NoPermissionMicrophoneAlertMessage"));
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), textOf("Shelf.Buttons.NoPermissionMicrophoneAlertAction"));
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertAction::Style::defaultStyle);
    EXPECT_EQ(alert->actions()[1]->title(), textOf("Shelf.Buttons.NoPermissionMicrophoneAlertNo"));
    EXPECT_EQ(alert->actions()[1]->style(), ui::AlertAction::Style::destructive);
    alert->actions()[1]->perform();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty()) << "the second button opens nothing";
    alert->actions()[0]->perform();
    EXPECT_EQ(ui::Application::shared().openedURLs(), (std::vector<std::string>{ui::Application::openSettingsURLString}));
}

// "DataBaseDownloadFinished" while the screen is shown: stage two runs again and the table
// reloads on the focused product.
TEST_F(MultiShelfScreenTest, ACatalogueLoadWhileShownRebuildsTheRows) {
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    MultiShelfHelper::allCategories().clear();
    MultiShelfHelper::platformCategories().clear();
    foundation::NotificationCenter::defaultCenter().post(DefaultDataBaseManager::DataBaseDownloadFinished);
    ASSERT_TRUE(runUntil([] { return rows() == 18; }));
    drain();
    EXPECT_EQ(multi->tableView->numberOfRows(0), 1800);
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), MultiShelfHelper::anchoredRow(rowOf("c2-1"), 18));
}

// The logo leads to the real home page when the platform has one.
TEST_F(MultiShelfScreenTest, TheLogoOpensTheHomePage) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Homepage_Support, DataStorageIdentificators::platform);
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    multi->rightButtonSegue();
    settle(1.5);
    EXPECT_TRUE(dynamic_cast<HomePageController*>(navigation()->topViewController()));
    EXPECT_EQ(multi->currentTransitionState(), MultiShelfViewControllerTransitionState::initialTransition)
        << "set back as the screen went";
}

// A horizontal drag of a row's strip ends with a product in the middle of three tiles, the
// tile before it at the leading edge; the row reports the scroll with the three products.
TEST_F(MultiShelfScreenTest, AHorizontalDragSnapsTheStripAndReportsItsProducts) {
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    auto& strip = *row->collectionView;
    const double side = MultiShelfTableViewCell::tileSide();
    const auto b = strip.bounds();
    const auto from = strip.convertPointTo({b.midX(), b.midY()}, nullptr);
    touch().pan(from, {from.x - 1.4 * side, from.y}, 0.6, 0.2);
    settle(5);
    ASSERT_EQ(layer->events->horizontal.size(), 1u);
    const auto& report = layer->events->horizontal[0];
    const auto middle = middleProduct(*row);
    const auto item = strip.indexPathForItem({strip.bounds().midX(), strip.bounds().midY()});
    ASSERT_TRUE(item);
    const auto frame = strip.layoutAttributesForItem(*item)->frame;
    EXPECT_NEAR(strip.contentOffset().x, frame.origin.x - frame.size.width - MultiShelfTableViewCell::kTileSpacing, 0.5);
    EXPECT_EQ(report["scroll_type"], "left") << "at rest where the snap put it";
    EXPECT_EQ(report["category_id"], row->categoryID);
    EXPECT_EQ(report["category_name"], row->categyNameLabel->text());
    EXPECT_EQ(report["cntr_product_id"], middle);
    EXPECT_EQ(report["left_product_id"], row->prds()[static_cast<std::size_t>(item->item - 1)]);
    EXPECT_EQ(report["right_product_id"], row->prds()[static_cast<std::size_t>(item->item + 1)]);
}

// Without a network a tap on the user block only says so, in the shopper's language; in
// maintenance mode the banner stays under the bar and the tap does nothing.
TEST_F(MultiShelfScreenTest, TheUserBlockTellsAnOfflineShopperInTheirLanguage) {
    LoopbackServer server;
    auto reachability = net::Reachability::create("127.0.0.1", {.port = server.port(), .probeInterval = 3600});
    Reachability::useManager(reachability);
    (void)Reachability::isReachable();
    reachability->forceStatus(net::Reachability::Status::notReachable);
    drain();
    speak("he");
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    // Right to left, the user block sits on the right.
    const auto& userWindow = Utilities::isRTL() ? multi->rightButtonWindow : multi->leftButtonWindow;
    ASSERT_TRUE(userWindow);
    touch().tap(*userWindow);
    advance(0.5);
    auto* message = dynamic_cast<ui::MessageView*>(ui::BannerPresenter::shared().current());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->bodyLabel().text(), "\u05D0\u05D9\u05DF \u05D7\u05D9\u05D1\u05D5\u05E8 \u05DC\u05E8\u05E9\u05EA");
    EXPECT_EQ(navigation()->topViewController(), multi);
    Reachability::useManager(nullptr);
}

TEST_F(MultiShelfScreenTest, MaintenanceModeShowsItsBannerUnderTheBar) {
    Manager::defaultsSave(Json(true), Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform);
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    EXPECT_TRUE(multi->maintenanceModeView) << "the maintenance banner";
    multi->leftButtonSegue();
    settle(1);
    EXPECT_EQ(navigation()->topViewController(), multi) << "no exit while the backend is down";
}

// Centring while the table is far from the anchor copy: the row under the middle is centred at
// once, and 0.3 s later the table goes back to the same category in copy 5; the centred index
// path stays where it was taken.
TEST_F(MultiShelfScreenTest, CentringReanchorsTheMiddleRowInTheFifthCopy) {
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    const long far = 16 * rows() + 13;
    multi->tableView->scrollToRow(ui::IndexPath::forRow(far, 0), ui::scrollPositionCenteredVertically, false);
    multi->scrollToCenter();
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), far);
    EXPECT_EQ(multi->scrollState, MultiShelfScrollState::verticalAutoMove);
    EXPECT_FALSE(multi->tableView->isScrollEnabled()) << "no touches move the table meanwhile";
    settle(1);
    EXPECT_EQ(multi->scrollState, MultiShelfScrollState::normalState);
    EXPECT_TRUE(multi->tableView->isScrollEnabled());
    const long anchored = MultiShelfHelper::anchoredRow(13, rows());
    EXPECT_NEAR(rowTopInTable(*multi, anchored), 1.5 * MultiShelfHelper::multiShelfCellHeight(), 1);
    EXPECT_EQ(MultiShelfHelper::centerCellIndexPath()->row(), far);
    EXPECT_EQ(multi->titleLabel->text(), MultiShelfHelper::platformCategories()[13].categoryName());
}

// The jump button over a row held on its leading placeholder tile: nothing to go back to, so
// the screen stays as it was and takes touches again; the next tap on a product still leaves.
TEST_F(MultiShelfScreenTest, TheJumpButtonOverAnEmptyTileStaysAndTakesTouchesAgain) {
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    auto* row = centredRow(*multi);
    ASSERT_TRUE(row);
    ASSERT_GE(row->prds().size(), 3u);
    ASSERT_EQ(row->prds().front(), "-999");
    const auto leading = row->collectionView->layoutAttributesForItem(ui::IndexPath(0, 0));
    ASSERT_TRUE(leading);
    const auto width = row->collectionView->bounds().width();
    row->collectionView->setContentOffset({leading->frame.midX() - width / 2, 0}, false);
    LogCapture log;
    touch().tap(*multi->multiShelfButton);
    settle(1);
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("prdID is -999") != std::string::npos; }));
    EXPECT_EQ(navigation()->topViewController(), multi) << "the screen stays";
    EXPECT_NE(multi->currentTransitionState(), MultiShelfViewControllerTransitionState::shelfTransition);
    EXPECT_TRUE(multi->view().isUserInteractionEnabled());
    EXPECT_TRUE(multi->multiShelfButton->isUserInteractionEnabled());
    EXPECT_FALSE(row->isIgnoreReloadOnSet) << "the row keeps refreshing";

    // Back on a product, the same button returns to the shelf.
    row->collectionView->setContentOffset({0, 0}, false);
    touch().tap(*multi->multiShelfButton);
    settle(1);
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
}

// The user block: a signed-in shopper's tap opens the profile 0.25 s later, but only on the
// avatar (up to x 40 from the left, or from x 70 in the right-to-left bar); elsewhere nothing.
TEST_F(MultiShelfScreenTest, TheUserBlockOpensTheProfileOnlyFromTheAvatarAfterAQuarterSecond) {
    LoopbackServer server;
    goOnline(server);
    registerProfileScreens(ui::ScreenRegistry::shared());
    struct Case {
        const char* language;
        double x;
        bool opens;
    };
    for (const auto& c : {Case{"en", 40, true}, Case{"en", 41, false}, Case{"he", 70, true}, Case{"he", 69, false}}) {
        SCOPED_TRACE(std::string(c.language) + " x " + std::to_string(c.x));
        speak(c.language);
        localRealmWriterWithRealm([](db::Database& database) {
            database.create("KartovaUser",
                            Json{{"userID", 7}, {"anonymous", false}, {"active", Json::object()},
                                 {"profile", {{"externalId", "e-7"}, {"firstName", "Dana"}}}},
                            db::UpdatePolicy::all);
        });
        shelf = shelfOn("c2-1");
        auto* multi = open();
        ASSERT_TRUE(multi);
        const bool reversed = std::string(c.language) == "he";
        const auto& container = reversed ? multi->fakeRightContainer : multi->fakeLeftContainer;
        ASSERT_TRUE(container);
        touch().tap(container->convertPointTo({c.x, container->bounds().height() / 2}, nullptr));
        advance(0.2);
        drain();
        EXPECT_EQ(navigation()->topViewController(), multi) << "not before a quarter second";
        settle(1);
        auto* profile = dynamic_cast<ProfileViewController*>(navigation()->topViewController());
        EXPECT_EQ(profile != nullptr, c.opens) << "showing " << navigation()->topViewController()->typeName();
        if (!c.opens) {
            EXPECT_EQ(navigation()->topViewController(), multi);
        }
    }
    Reachability::useManager(nullptr);
}

// A guest's tap anywhere on the user block opens the sign-in walk-through; without one from the
// layer, the tap beside the avatar does nothing.
TEST_F(MultiShelfScreenTest, AGuestsTapOnTheUserBlockOpensTheSignInWalkThrough) {
    LoopbackServer server;
    goOnline(server);
    registerSignInScreens(ui::ScreenRegistry::shared());
    localRealmWriterWithRealm([](db::Database& database) {
        database.create("KartovaUser", Json{{"userID", 8}, {"anonymous", true}, {"active", Json::object()}},
                        db::UpdatePolicy::all);
    });
    ASSERT_TRUE(Manager::DBGetCurrentUser(false)->anonymous());
    layer->guestSignIn = true;
    shelf = shelfOn("c2-1");
    auto* multi = open();
    ASSERT_TRUE(multi);
    const auto& container = multi->fakeLeftContainer;
    ASSERT_TRUE(container);
    touch().tap(container->convertPointTo({80, container->bounds().height() / 2}, nullptr));
    advance(0.2);
    drain();
    EXPECT_EQ(multi->currentTransitionState(), MultiShelfViewControllerTransitionState::authentificationTransition);
    EXPECT_EQ(navigation()->topViewController(), multi) << "not before a quarter second";
    settle(1);
    EXPECT_TRUE(dynamic_cast<LoginViewController*>(navigation()->topViewController()))
        << "showing " << navigation()->topViewController()->typeName();

    layer->guestSignIn = false;
    shelf = shelfOn("c2-1");
    multi = open();
    ASSERT_TRUE(multi);
    touch().tap(multi->fakeLeftContainer->convertPointTo({80, 22}, nullptr));
    settle(1);
    EXPECT_EQ(navigation()->topViewController(), multi);
    Reachability::useManager(nullptr);
}

}  // namespace
}  // namespace kartova::test
