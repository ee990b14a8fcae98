// The home cells' own roads: the nearest-store card with its map, the video banner's audio
// session, the shelf strip's products and centre tap, and the loading veil.
#include "HomeScreenTest.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "demobackend/Packshots.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageService.hpp"
#include "kartova/home/cells/HomeCells.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/LoyaltyPriceView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "kartova/home/HomePageData.hpp"
#include "kartova/home/cells/ShelfPromoCell.hpp"
#include "location/Location.hpp"
#include "objectdb/Database.hpp"
#include "speech/AudioSession.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "web/PlayerEngine.hpp"
#include "support/SharedDatabase.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::test {
namespace {

class HomeCellsTest : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        // Background work logs too.
        previousSink = Utilities::setPrintSink([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            log.emplace_back(line);
        });
    }
    void TearDown() override {
        Utilities::setPrintSink(previousSink);
        HomeScreenTest::TearDown();
    }

    std::size_t logged(std::string_view text) {
        std::lock_guard lock(logMutex);
        std::size_t n = 0;
        for (const auto& line : log) n += line.find(text) != std::string::npos;
        return n;
    }

    std::mutex logMutex;
    std::vector<std::string> log;
    Utilities::PrintSink previousSink;
};

// ---- The nearest-store card -------------------------------------------------------------------

class StoreCardTest : public HomeCellsTest {
protected:
    // The shopper stands in Amsterdam; 0.027 degrees of latitude are 3 km, 0.36 are 40 km.
    static constexpr double kLatitude = 52.37, kLongitude = 4.89;

    void SetUp() override {
        HomeCellsTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        catalogue = kartova::test::openDatabase();
        ASSERT_NE(catalogue, nullptr);
        location::LocationManager::setDeviceLocation(location::Location(kLatitude, kLongitude));
    }
    void TearDown() override {
        catalogue.reset();
        HomeCellsTest::TearDown();
    }
    void store(const std::string& id, const std::string& name, double northKm, const std::string& address) {
        catalogue->write([&] {
            catalogue->create("Store",
                              Json{{"storeId", id},
                                   {"storeName", name},
                                   {"storeIsActive", true},
                                   {"storeLatitude", kLatitude + northKm / 111.2},
                                   {"storeLongitude", kLongitude},
                                   {"storeAddress", address}},
                              db::UpdatePolicy::all);
        });
    }
    void removeStore(const std::string& id) {
        catalogue->write([&] {
            if (auto found = catalogue->object<Store>(db::Value(id))) catalogue->remove(*found);
        });
    }

    std::shared_ptr<db::Database> catalogue;
};

TEST_F(StoreCardTest, TheNearestStoreShowsWithItsCityAndAMapOfHalfTheCard) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    store("far", "Brenmoor Haarlem", 40, R"({"street": "Grote Markt 2", "city": "Haarlem"})");
    store("near", "Brenmoor Centrum", 3, R"({"street": "Dam 1", "city": "Amsterdam"})");
    auto home = showHome(R"({"id": "l", "sectionType": "store", "sectionData": {}})");
    auto& card = cellOf<LocationCell>(*home, 0);
    ASSERT_TRUE(card.nearestShop);
    EXPECT_EQ(card.nearestShop->storeId(), "near");
    EXPECT_EQ(card.shopName->text(), "Brenmoor Centrum");
    EXPECT_EQ(card.shopAddress->text(), "Amsterdam");
    ASSERT_TRUE(runUntil([&] {
        drain();
        return card.snapShotImageView->image() != nullptr;
    }));
    const auto map = card.snapShotImageView->image();
    EXPECT_EQ(map->size(), (ui::Size{256, 256}));
    settle();
    EXPECT_DOUBLE_EQ(card.snapShotImageView->frame().width(), card.bounds().width() / 2);
    EXPECT_DOUBLE_EQ(card.shopName->frame().minX(), card.bounds().width() / 2 + 14);

    // Shown again, the store's map comes from the cache before anything else runs.
    auto again = ui::View::make<LocationCell>();
    again->setFrame(card.frame());
    again->setupCell(nullptr, std::nullopt, nullptr);
    EXPECT_EQ(again->snapShotImageView->image(), map);

    // Nothing within 10 km: the nearest store further away is taken.
    removeStore("near");
    card.loadMap();
    EXPECT_EQ(card.nearestShop->storeId(), "far");
    EXPECT_EQ(card.shopAddress->text(), "Haarlem");
    ASSERT_TRUE(runUntil([&] {
        drain();
        return card.snapShotImageView->image() != map;
    }));
}

TEST_F(StoreCardTest, AccessGrantedWhileThePageShowsBringsTheStoreIntoTheSameCard) {
    store("near", "Brenmoor Centrum", 3, R"({"street": "Dam 1"})");
    auto home = showHome(R"({"id": "l", "sectionType": "store", "sectionData": {}})");
    auto& card = cellOf<LocationCell>(*home, 0);
    EXPECT_EQ(card.shopAddress->text(), ResourceManager::shared().LocalizedStringBy("HomePage.Cells.Location.AllowAccess"));
    EXPECT_FALSE(card.nearestShop);

    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    settle();
    EXPECT_EQ(&cellOf<LocationCell>(*home, 0), &card);
    ASSERT_TRUE(card.nearestShop);
    EXPECT_EQ(card.shopName->text(), "Brenmoor Centrum");
    EXPECT_EQ(card.shopAddress->text(), " ") << "an address without a city";
    ASSERT_TRUE(runUntil([&] {
        drain();
        return card.snapShotImageView->image() != nullptr;
    }));
    settle();
    EXPECT_DOUBLE_EQ(card.snapShotImageView->frame().width(), card.bounds().width() / 2);

    // No device fix at all: the card keeps what it shows and says so in the log.
    location::LocationManager::setDeviceLocation(std::nullopt);
    card.loadMap();
    EXPECT_EQ(card.shopName->text(), "Brenmoor Centrum");
    EXPECT_EQ(logged("Store is nil"), 1u);
}

// ---- The video banner's audio session ------------------------------------------------------------

TEST_F(HomeCellsTest, AReadyVideoSetsUpPlaybackThatDucksOtherAudioAndLogsEachRefusal) {
    using Session = speech::AudioSession;
    struct Case {
        const char* name;
        std::optional<Session::Step> failing;
        bool active;
        Session::Category category;
        std::size_t logLines;
    };
    const std::vector<Case> cases = {
        {"all granted", std::nullopt, true, Session::Category::playback, 0},
        {"category refused", Session::Step::category, true, Session::Category::soloAmbient, 1},
        {"activation refused", Session::Step::activation, false, Session::Category::playback, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& session = Session::sharedInstance();
        session.reset();
        if (c.failing) session.setFailure(*c.failing, std::string("refused: ") + c.name);
        {
            std::lock_guard lock(logMutex);
            log.clear();
        }
        auto home = showHome(R"({"id": "v", "sectionType": "video_banners", "sectionData": {"data": [{"video_id": "v1"}]}})");
        auto& cell = cellOf<ContentPlayCell>(*home, 0);
        auto& page = *cell.youtubePlayer->webView();
        page.finishNavigation();
        page.playerEngine().setDuration(30);
        page.playerEngine().pageReady();
        settle(0.5);
        EXPECT_EQ(page.playerEngine().state(), 1) << "the video plays either way";
        EXPECT_EQ(session.isActive(), c.active);
        EXPECT_EQ(session.category(), c.category);
        if (c.category == Session::Category::playback) {
            EXPECT_EQ(session.categoryOptions(), unsigned(Session::duckOthers | Session::allowBluetooth));
            EXPECT_EQ(session.mode(), Session::Mode::defaultMode);
        }
        EXPECT_EQ(logged("refused: "), c.logLines);
    }
}

// The video's sound toggle shows what a tap does, in the retailer's pictures: a loudspeaker
// offering sound while the video plays muted, another taking it away once the sound is on.
TEST_F(HomeCellsTest, TheSoundToggleShowsADifferentPictureForEachState) {
    auto home = showHome(R"({"id": "v", "sectionType": "video_banners", "sectionData": {"data": [{"video_id": "v1"}]}})");
    auto& cell = cellOf<ContentPlayCell>(*home, 0);
    ASSERT_TRUE(cell.muteButton);
    const auto muted = cell.muteButton->currentImage();
    ASSERT_TRUE(muted) << "the muted video offers its sound";
    touch().tap(*cell.muteButton);
    settle(0.5);
    const auto sounding = cell.muteButton->currentImage();
    ASSERT_TRUE(sounding);
    EXPECT_NE(muted->pngData(), sounding->pngData()) << "the toggle's picture changes with the sound";
}

// ---- The shelf strip cell ----------------------------------------------------------------------------

class ShelfStripCellTest : public HomeCellsTest {
protected:
    void SetUp() override {
        HomeCellsTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 40;
        const auto file = makeTempDir("catalogue") / "catalogue.kdb";
        test::writeSharedCatalogue(spec, file);
        Manager::platformRealmConfigurator(file);
    }

    static std::vector<std::string> idsOf(const ShelfProducts& products) {
        std::vector<std::string> ids;
        if (const auto* results = std::get_if<db::Results<Product>>(&products)) {
            for (const auto& product : *results) ids.push_back(product.productId());
        } else if (const auto* list = std::get_if<std::vector<Product>>(&products)) {
            for (const auto& product : *list) ids.push_back(product.productId());
        }
        return ids;
    }
};

TEST_F(ShelfStripCellTest, LinksThatNameNothingUsableFallBackToThePersonalShelf) {
    // The whole catalogue stands in for the query engine start-up wires behind the personal shelf.
    catalogServices().wholeCatalogShelf = [](bool) -> std::optional<db::Results<Product>> {
        return db::Database::open()->objects<Product>();
    };
    const auto personal = Manager::DBGetPersonalShelf(false, std::nullopt);
    ASSERT_TRUE(personal);
    std::vector<std::string> fallback;
    for (const auto& product : *personal) fallback.push_back(product.productId());
    ASSERT_FALSE(fallback.empty());
    ASSERT_GE(fallback.size(), 3u);
    // Two products named in the other order than the personal shelf has them.
    const std::string a = fallback.back(), b = fallback.front();
    struct Case {
        std::optional<std::string> content;
        std::vector<std::string> ids;  // empty: the personal shelf
    };
    const std::vector<Case> cases = {
        {std::nullopt, {}},
        {"not a link", {}},
        {"kartova://shelf?category=-1", {}},
        {"kartova://shelf?category=", {}},
        {"kartova://shelf?category=nowhere", {}},
        {"kartova://shelf?product=", {}},
        {"kartova://shelf?product=nothing", {}},
        {"kartova://shelf?product=nothing,none", {}},
        {"kartova://shelf?product=" + b, {b}},
        {"kartova://shelf?product=nothing," + a + "," + b, {a, b}},
        {"kartova://shelf?search=milk", {}},
    };
    auto cell = ui::View::make<ShelfPromoCell>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.value_or("(none)"));
        const auto ids = idsOf(cell->fetchAvailableProducts(c.content));
        EXPECT_EQ(ids, c.ids.empty() ? fallback : c.ids);
    }
}

// An aisle's link fills the strip with the aisle's available products in rank order, their ids
// read on another thread; an aisle with none available shows the personal shelf instead; and a
// product deleted after the ids were read, before the strip takes them in, is not among them.
TEST_F(ShelfStripCellTest, AnAislesLinkFillsTheStripWithItsAvailableProductsInRankOrder) {
    catalogServices().wholeCatalogShelf = [](bool) -> std::optional<db::Results<Product>> {
        return db::Database::open()->objects<Product>();
    };
    const auto catalogue = db::Database::open();
    ASSERT_NE(catalogue, nullptr);
    const auto aisleIds = [&](const char* id) {
        return idsOf(Manager::DBGetCategoryByPrimaryKey(db::Value(id))->getAvailableProducts(false));
    };
    const auto personal = idsOf(*Manager::DBGetPersonalShelf(false, std::nullopt));
    // The second aisle has nothing available.
    const auto emptied = Manager::DBGetCategoryByPrimaryKey(db::Value("c1-2"))->getProducts(true);
    ASSERT_FALSE(emptied.isEmpty());
    catalogue->write([&] {
        for (auto product : emptied) product.set("productIsActive", false);
    });
    auto aisle = aisleIds("c1-1");
    ASSERT_GE(aisle.size(), 3u);
    ASSERT_TRUE(aisleIds("c1-2").empty());

    const auto stripOf = [&](const std::string& link, const std::function<void()>& onceRead) {
        auto settings = std::make_shared<HPShelfSectionSettings>();
        settings->decode(Json{{"data", Json::array({Json{{"content", link}}})}});
        auto cell = ui::View::make<ShelfPromoCell>();
        cell->setFrame(ui::Rect{0, 0, 375, 428});
        cell->setupCell(settings);
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        onceRead();
        drain();
        EXPECT_TRUE(cell->dataWasFetched);
        std::vector<std::string> shown;
        for (std::int64_t i = 0; i < cell->shelfData.itemsCount(); ++i) shown.push_back(cell->shelfData.getProductID(i));
        if (shown.size() > 1) {
            EXPECT_EQ(cell->productNameLabel->text().substr(0, cell->productNameLabel->text().find('\n')),
                      cell->shelfData.getProduct(1).productName());
        }
        return shown;
    };
    EXPECT_EQ(stripOf("kartova://shelf?category=c1-1", [] {}), aisle);
    EXPECT_EQ(stripOf("kartova://shelf?category=c1-2", [] {}), personal);

    const auto gone = aisle[2];
    const auto shown = stripOf("kartova://shelf?category=c1-1", [&] {
        catalogue->write([&] { catalogue->remove(*catalogue->object<Product>(db::Value(gone))); });
    });
    aisle.erase(aisle.begin() + 2);
    EXPECT_EQ(shown, aisle);
}

TEST_F(ShelfStripCellTest, ATapOnTheCentreProductIsReportedAsAStripClick) {
    auto home = showHome(R"({"id": "o", "sectionType": "orders", "sectionData": {}},
                            {"id": "s", "sectionType": "shelf", "sectionData": {"data": [{"content": "kartova://shelf?category=c1-1"}]}})");
    home->collectionView->scrollToItem(ui::IndexPath(0, 1), ui::scrollPositionTop, false);
    settle(1);
    auto& cell = cellOf<ShelfPromoCell>(*home, 1);
    const auto centre = cell.shelfView->centerProductIndex;
    ASSERT_EQ(centre, 1) << "the strip opens on its second product";
    const auto tile = cell.shelfView->viewFor(centre);
    touch().tap(*tile);
    settle(1);
    const auto clicks = sent("strip_item_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].at("strip_type"), "shelf");
    EXPECT_EQ(clicks[0].at("position_in_page"), 2);  // orders, then the strip
    EXPECT_EQ(clicks[0].at("position_in_strip"), centre);
}

// The packs either side of the centre reach past the screen's edges, but the names and brands
// printed across their middle stay on the screen, on every phone and in either direction.
TEST_F(ShelfStripCellTest, TheSidePacksKeepTheirPrintedNamesOnTheScreen) {
    // The widest band any packshot prints a name or a brand in, in fractions of its side.
    double from = 1, to = 0;
    for (const std::int64_t measure : {0, 1, 2}) {
        for (const auto& area : {demo::packshotNameArea(measure), demo::packshotBrandArea(measure)}) {
            from = std::min(from, area.x);
            to = std::max(to, area.x + area.width);
        }
    }
    for (const auto& device : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard(), ui::DeviceProfile::large()}) {
        useDevice(device);
        for (const char* language : {"en", "he"}) {
            speak(language);
            auto home = showHome(R"({"id": "s", "sectionType": "shelf", "sectionData": {"data": [{"content": "kartova://shelf?category=c1-1"}]}})");
            auto& cell = cellOf<ShelfPromoCell>(*home, 0);
            const auto centre = cell.shelfView->centerProductIndex;
            ASSERT_EQ(centre, 1) << language;
            const double screen = device.screenSize.width;
            for (const auto index : {centre - 1, centre + 1}) {
                const auto tile = cell.shelfView->viewFor(index);
                ASSERT_TRUE(tile && tile->imageView && tile->superview()) << index;
                const auto frame = tile->imageView->convertRectTo(tile->imageView->bounds(), nullptr);
                // The square picture, fitted in its view.
                const double side = std::min(frame.size.width, frame.size.height);
                const double left = frame.midX() - side / 2;
                SCOPED_TRACE(std::string(language) + " on a " + std::to_string(screen) + "-point phone, tile " +
                             std::to_string(index));
                EXPECT_TRUE(left < 0 || left + side > screen) << "a side picture reaches past an edge";
                EXPECT_GE(left + from * side, 0);
                EXPECT_LE(left + to * side, screen);
            }
            home.reset();
            show(std::make_shared<ui::ViewController>());
        }
    }
}

// The loyalty platform's strip shows the loyalty price view; every other one the centred price
// with a diagonal strike and no unit-price line.
TEST_F(ShelfStripCellTest, ThePriceViewFollowsThePlatform) {
    struct Restore {
        PlatformId platform = ExtractedLogic::platformID();
        ~Restore() { ExtractedLogic::setPlatformID(platform); }
    } restore;
    for (const auto id : {PlatformId::halvessa, PlatformId::brenmoor, PlatformId::velmstad}) {
        SCOPED_TRACE(static_cast<int>(id));
        ExtractedLogic::setPlatformID(id);
        auto cell = ui::View::make<ShelfPromoCell>();
        ASSERT_TRUE(cell->productPriceView);
        EXPECT_EQ(cell->productPriceView->superview(), cell->productPriceContainerView.get());
        const auto centred = std::dynamic_pointer_cast<CenteredPriceViewWithPromotion>(cell->productPriceView);
        if (id == PlatformId::halvessa) {
            EXPECT_TRUE(std::dynamic_pointer_cast<LoyaltyPriceView>(cell->productPriceView));
            EXPECT_FALSE(centred);
        } else {
            ASSERT_TRUE(centred);
            EXPECT_EQ(centred->strikeType(), StrikeType::diagonalLTR);
            EXPECT_EQ(centred->bottomDetailsMode(), BottomDetailsMode::hidden());
        }
    }
}

// The centre product's price carries the layer's currency symbol (after the figures on the
// generic layer) until the platform turns the custom price label on; the next product then
// shows its price without one.
TEST_F(ShelfStripCellTest, TheCustomPriceLabelSwitchDropsTheCurrencySymbol) {
    const auto symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    auto home = showHome(
        R"({"id": "s", "sectionType": "shelf", "sectionData": {"data": [{"content": "kartova://shelf?category=c1-1"}]}})");
    auto& cell = cellOf<ShelfPromoCell>(*home, 0);
    const auto centred = std::dynamic_pointer_cast<CenteredPriceViewWithPromotion>(cell.productPriceView);
    ASSERT_TRUE(centred && centred->priceLabel);
    ASSERT_EQ(cell.shelfView->centerProductIndex, 1);
    const auto withSymbol = centred->priceLabel->text();
    EXPECT_TRUE(withSymbol.ends_with(symbol)) << withSymbol;

    Manager::defaultsSave(Json(true), Platform::Modules::K_Custom_Price_Label_Support, DataStorageIdentificators::platform);
    cell.shelfView->scrollToIndex(2, true, false, 0.3);
    settle(2);
    ASSERT_EQ(cell.shelfView->centerProductIndex, 2);
    const auto plain = centred->priceLabel->text();
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(plain.find(symbol), std::string::npos) << plain;
}

// ---- The loading veil -------------------------------------------------------------------------------

TEST_F(HomeCellsTest, TheVeilComesOnceGoesOnceAndEndsWithTheCatalogueDownload) {
    auto cell = ui::View::make<KovaPromoCell>(ui::Rect{0, 0, 300, 100});
    cell->startLoading();
    const auto veil = cell->loadingView;
    ASSERT_TRUE(veil);
    cell->startLoading();
    EXPECT_EQ(cell->loadingView, veil);
    std::size_t veils = 0;
    for (const auto& subview : cell->subviews()) veils += subview == veil;
    EXPECT_EQ(veils, 1u);
    settle(0.5);
    EXPECT_DOUBLE_EQ(veil->alpha(), 1);

    // Stopped twice while it fades: it leaves once, and each stop is reported.
    cell->stopLoading();
    advance(0.1);
    cell->stopLoading();
    settle(0.5);
    EXPECT_FALSE(cell->loadingView);
    EXPECT_EQ(veil->superview(), nullptr);
    EXPECT_EQ(sent("preloader_finish").size(), 2u);

    // The catalogue download ends a veil; a cell that showed none takes no notice.
    auto bare = ui::View::make<KovaPromoCell>(ui::Rect{0, 0, 300, 100});
    cell->startLoading();
    ASSERT_TRUE(cell->loadingView);
    foundation::NotificationCenter::defaultCenter().post(DefaultDataBaseManager::DataBaseDownloadFinished);
    settle(0.5);
    EXPECT_FALSE(cell->loadingView);
    EXPECT_FALSE(bare->loadingView);
    EXPECT_EQ(sent("preloader_finish").size(), 3u);
}

}  // namespace
}  // namespace kartova::test
