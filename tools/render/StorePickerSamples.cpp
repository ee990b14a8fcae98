#include "StorePickerSamples.hpp"

#include "CatalogGenerator.hpp"
#include "GeneratedCatalogues.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"
#include "kartova/storepicker/StorePickerScreens.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "location/Location.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/merivane/storepicker/MerivaneStorePickerCustomizationLayer.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <functional>
#include <memory>

namespace kartova::tools {

namespace {

// Nine stores of the retailer around three towns, named in the reader's language; the shopper
// stands in the first town, so the list shows real distances.
void installStores(bool merivane = false) {
    catalog_generator::CatalogSpec spec;
    spec.products = 12;
    spec.stores = 9;
    if (merivane) {
        spec.retailerName = "Merivane";
        spec.retailerHebrewName = "מריוויין";
    }
    spec.language = Utilities::isRTL() ? "he" : "en";
    const auto file = foundation::FileLocations::documents() / "render-stores.kdb";
    const auto& catalog = writeGeneratedCatalogue(spec, file);
    Manager::platformRealmConfigurator(file);
    // As the Brenmoor platform configuration has it: the description offers the choose button.
    Manager::defaultsSave(Json(true), Platform::Modules::K_Aditional_Addresses_Support, DataStorageIdentificators::platform);
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    const auto& first = catalog.stores.front();
    location::LocationManager::setDeviceLocation(location::Location(first.latitude - 0.01, first.longitude + 0.01));
}

// Runs `then` once the picker's stores are in (the screen polls on its own clock).
void whenLoaded(const std::weak_ptr<StorePickerViewController>& weak, std::function<void(StorePickerViewController&)> then) {
    Utilities::delay(0.1, [weak, then] {
        const auto picker = weak.lock();
        if (!picker) return;
        if (picker->isLoading() || !picker->mapView) {
            whenLoaded(weak, then);
            return;
        }
        then(*picker);
    });
}

// The generic drawers, the list up at start as the Brenmoor layer has it.
class GenericDrawersLayer : public DefaultStorePickerCustomizationLayer {
public:
    bool shouldShowStoresAtBeginning() const override { return true; }
};

// The Brenmoor look with the generic store picker drawers.
class GenericPickerLayer : public BrenmoorCustomizationLayer {
public:
    GenericPickerLayer() { storePickerCustomizationLayer_ = std::make_shared<GenericDrawersLayer>(); }
};

std::shared_ptr<ui::ViewController> makePicker() {
    CustomizationLayer::set(std::make_shared<GenericPickerLayer>());
    return std::make_shared<StorePickerViewController>();
}

// The Brenmoor variant's picker, as the running app has it: its own drawers.
std::shared_ptr<ui::ViewController> makeBrenmoorPicker() {
    CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    return std::make_shared<StorePickerViewController>();
}

// The Merivane picker, as its application runs it: its platform's id, its own list, description
// and pins, over the demo look.
class MerivanePickerLayer : public BrenmoorCustomizationLayer {
public:
    MerivanePickerLayer() { storePickerCustomizationLayer_ = std::make_shared<MerivaneStorePickerCustomizationLayer>(); }
};

std::shared_ptr<ui::ViewController> makeMerivanePicker() {
    Manager::defaultsSave(Json(static_cast<int>(PlatformId::merivane)), Platform::Data::K_Platform_ID,
                          DataStorageIdentificators::platform);
    CustomizationLayer::set(std::make_shared<MerivanePickerLayer>());
    return std::make_shared<StorePickerViewController>();
}

// Taps the first lone pin on the map, as the shopper would; false when every store is grouped.
bool tapALonePin(StorePickerViewController& shown) {
    for (const auto& pin : shown.annotationsArray()) {
        const auto cluster = shown.mapView->clusterManager().clusterContaining(*pin);
        if (cluster && cluster->count() == 1) {
            shown.mapView->selectAnnotation(cluster, true);
            return true;
        }
    }
    return false;
}

// Shows the description of a lone pin, tapped as the shopper would. With every store grouped,
// the shopper first taps the group of the last town, which spreads its stores, then one of its
// pins; with no lone pin even then, the list's first store.
void showADescriptionOf(ui::ViewController& screen, bool merivane) {
    installStores(merivane);
    const auto picker = std::dynamic_pointer_cast<StorePickerViewController>(screen.shared_from_this());
    whenLoaded(picker, [picker](StorePickerViewController& shown) {
        if (tapALonePin(shown)) return;
        const auto& pins = shown.annotationsArray();
        if (!pins.empty()) {
            if (const auto group = shown.mapView->clusterManager().clusterContaining(*pins.back())) {
                shown.mapView->selectAnnotation(group, true);
            }
        }
        std::weak_ptr<StorePickerViewController> weak = picker;
        Utilities::delay(0.45, [weak] {
            const auto spread = weak.lock();
            if (!spread || tapALonePin(*spread)) return;
            const auto& listed = spread->viewWithShopList->shownStores();
            if (!listed.empty()) spread->showSelectedShop(listed.front().shop);
        });
    });
}

void showADescription(ui::ViewController& screen) { showADescriptionOf(screen, false); }

}  // namespace

void registerStorePickerSamples(ui::ScreenRegistry& registry) {
    registerStorePickerScreens(registry);
    for (const char* identifier : {"StorePickerViewController.Map", "StorePickerViewController.Description"}) {
        registry.registerScreen("StorePicker", identifier, makePicker);
    }
    registry.registerScreen("StorePicker", "StorePickerViewController", makePicker);
    registry.registerFixture("StorePicker", "StorePickerViewController", [](ui::ViewController&) { installStores(); });
    registry.registerFixture("StorePicker", "StorePickerViewController.Map", [](ui::ViewController& screen) {
        installStores();
        const auto picker = std::dynamic_pointer_cast<StorePickerViewController>(screen.shared_from_this());
        whenLoaded(picker, [](StorePickerViewController& shown) { shown.hideShopsListView(); });
    });
    registry.registerFixture("StorePicker", "StorePickerViewController.Description", showADescription);

    // The Brenmoor picker: its list up as it opens, and a store's description.
    registry.registerScreen("Brenmoor", "BrenmoorStorePickerListView", makeBrenmoorPicker);
    registry.registerFixture("Brenmoor", "BrenmoorStorePickerListView", [](ui::ViewController&) { installStores(); });
    registry.registerScreen("Brenmoor", "BrenmoorStorePickerDescrView", makeBrenmoorPicker);
    registry.registerFixture("Brenmoor", "BrenmoorStorePickerDescrView", showADescription);

    // The Merivane picker: its list drawer opened, and a store's description.
    registry.registerScreen("Merivane", "MerivaneStorePickerListView", makeMerivanePicker);
    registry.registerFixture("Merivane", "MerivaneStorePickerListView", [](ui::ViewController& screen) {
        installStores(true);
        const auto picker = std::dynamic_pointer_cast<StorePickerViewController>(screen.shared_from_this());
        whenLoaded(picker, [](StorePickerViewController& shown) { shown.showShopsListView(); });
    });
    registry.registerScreen("Merivane", "MerivaneStorePickerDescrView", makeMerivanePicker);
    registry.registerFixture("Merivane", "MerivaneStorePickerDescrView",
                             [](ui::ViewController& screen) { showADescriptionOf(screen, true); });
}

}  // namespace kartova::tools
