#pragma once

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageService.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "dispatch/DispatchQueue.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kartova::test {

/// The home page on the Brenmoor screen fixture: its analytics recorded, the catalogue ready.
class HomeScreenTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        events = std::make_shared<analyticstest::RecordingDelegate>();
        KovaEventManager::current()->setDelegate(events);
        catalogueReady(true);
    }

    static void catalogueReady(bool ready) {
        CustomizationLayer::current()->dataBaseManager()->dbState =
            ready ? DefaultDataBaseManager::DataBaseState::prepared : DefaultDataBaseManager::DataBaseState::loadingDB;
    }

    /// The home page with `sections` stored, shown in a navigation controller.
    std::shared_ptr<HomePageController> showHome(const std::string& sections) {
        HomePageService::sharedInstance().storeConfiguration(Json::parse(R"({"homepage": [)" + sections + "]}"));
        auto home = show(std::make_shared<HomePageController>(), Container::navigation);
        settle();
        landBackgroundReads();
        return home;
    }

    /// The real shelf at the root of the stack over a small generated catalogue of `products`
    /// (ids "100000" up, leaf categories "c1-1" ...), the home page with `sections` pushed over it
    /// as the SDK opens on the home page.
    std::pair<std::shared_ptr<ShelfViewController>, std::shared_ptr<HomePageController>> showHomeOverShelf(
        const std::string& sections, int products) {
        catalog_generator::CatalogSpec spec;
        spec.products = products;
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        ShelfViewControllerDataManager::resetShared();
        auto shelf = show(std::make_shared<ShelfViewController>(), Container::navigation);
        settle();
        HomePageService::sharedInstance().storeConfiguration(Json::parse(R"({"homepage": [)" + sections + "]}"));
        auto home = std::make_shared<HomePageController>();
        navigation()->pushViewController(home, false);
        settle();
        landBackgroundReads();
        return {shelf, home};
    }

    /// What the cells read on other threads (a strip's aisle) lands before the test looks.
    void landBackgroundReads() {
        ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        drain();
    }

    template <class Cell>
    Cell& cellOf(HomePageController& home, long section) {
        auto* cell = home.collectionView->cellForItem(ui::IndexPath(0, section));
        if (!cell) throw ScreenTestFailure("no cell on screen for section " + std::to_string(section));
        auto* typed = dynamic_cast<Cell*>(cell);
        if (!typed) throw ScreenTestFailure(std::string("section cell is a ") + cell->typeName());
        return *typed;
    }

    /// The typed events of one name, as sent.
    std::vector<Json> sent(const std::string& name) const { return events->typed(name); }

    std::shared_ptr<analyticstest::RecordingDelegate> events;
};

}  // namespace kartova::test
