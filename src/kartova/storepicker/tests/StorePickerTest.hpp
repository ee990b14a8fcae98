#pragma once

#include "demobackend/DemoBackend.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "demobackend/TestBackend.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {

/// The default data layer, or one whose user database cannot be opened.
class PickerDataLayer : public DefaultDataCustomizationLayer {
public:
    bool noDatabase = false;
    std::optional<db::Configuration> getRealmConfig(bool reconfig) override {
        if (noDatabase) return std::nullopt;
        return DefaultDataCustomizationLayer::getRealmConfig(reconfig);
    }
};

class PickerLayer : public DefaultCustomizationLayer {
public:
    PickerLayer() {
        data = std::make_shared<PickerDataLayer>();
        dataCustomizationLayer_ = data;
    }
    std::shared_ptr<PickerDataLayer> data;
};

/// Records what the picker hands back.
class ChosenStores : public AdditionalAddressActivationDelegate {
public:
    void activateOnClose(const FavoriteStore& store) override { chosen.push_back(store.favoriteStoreID()); }
    std::vector<std::string> chosen;
};

/// A catalogue of stores made in the test, the Brenmoor look, the demo backend for the user's
/// favourite-store calls and the picker's platform switches.
class StorePickerTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<PickerLayer>();
        CustomizationLayer::set(layer);
        Manager::platformRealmConfigurator(makeTempDir("catalogue") / "catalog.kdb");
        catalogue = openDatabase();
        ASSERT_NE(catalogue, nullptr);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = demo::projectFixturesFolder()});
        ASSERT_TRUE(backend->start());
        Constants::setURL_API(backend->apiURL());
        Manager::defaultsSave(Json(true), "modules.aditional_addresses_support", DataStorageIdentificators::platform);
    }
    void TearDown() override {
        catalogue.reset();
        BrenmoorScreenTest::TearDown();
        backend.reset();
    }

    /// A store; `fields` overrides the defaults (active, type 1, a JSON address).
    Store store(const std::string& id, const std::string& name, double latitude, double longitude, Json fields = Json::object()) {
        Json record{{"storeId", id},
                    {"storeName", name},
                    {"storeIsActive", true},
                    {"storeType", 1},
                    {"storeLatitude", latitude},
                    {"storeLongitude", longitude},
                    {"storePhone", "+44 1632 960" + id},
                    {"storeAddress", Json{{"address", "1 Market Square, Northgate"},
                                          {"street", "1 Market Square"},
                                          {"city", "Northgate"},
                                          {"zipCode", "NG1 1AB"}}
                                         .dump()},
                    {"storeOpeningHours",
                     Json{{"usualDays", Json::array({{{"name", "Monday"}, {"weekDay", 2},
                                                      {"hours", Json::array({{{"open", "08:00"}, {"close", "20:00"}}})}}})}}
                         .dump()}};
        for (auto& [key, value] : fields.items()) record[key] = value;
        std::optional<Store> made;
        catalogue->write([&] { made = Store(catalogue->create("Store", record, db::UpdatePolicy::all)); });
        return *made;
    }

    /// A picker shown in a navigation controller over a first screen; it reads its pins on
    /// `storesQueue` when one is given.
    std::shared_ptr<StorePickerViewController> openPicker(bool editable = true, std::optional<Store> nearest = std::nullopt,
                                                          std::shared_ptr<dispatch::DispatchQueue> storesQueue = nullptr) {
        root = std::make_shared<ui::ViewController>();
        show(root, Container::navigation);
        picker = std::make_shared<StorePickerViewController>();
        picker->setIsEditable(editable);
        picker->setNearestShop(std::move(nearest));
        picker->storesQueue = std::move(storesQueue);
        picker->delegate = receiver;
        navigation()->pushViewController(picker, false);
        settle(0.5);
        return picker;
    }

    /// Waits until the pins are in and the screen takes touches.
    bool loaded() {
        return runUntil([&] { return picker && !picker->isLoading(); }, 10);
    }

    std::shared_ptr<PickerLayer> layer;
    std::shared_ptr<db::Database> catalogue;
    std::unique_ptr<demo::DemoBackend> backend;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<StorePickerViewController> picker;
    std::shared_ptr<ChosenStores> receiver = std::make_shared<ChosenStores>();
};

}  // namespace kartova::test
