// The store picker's data side: loading the pins and the list, the selection operations of the
// map, the list and the description, and choosing a store.
#include "kartova/storepicker/StorePickerViewController.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerStoreDistance.hpp"
#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "kartova/util/Utilities.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "objectdb/Database.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"

#include <cmath>

namespace kartova {

namespace {
std::optional<Store> storeById(const std::string& storeId) {
    const auto catalogue = db::Database::open();
    if (!catalogue) {
        Utilities::print("Failed to connect to DB");
        return std::nullopt;
    }
    return catalogue->object<Store>(storeId);
}
}  // namespace

void StorePickerViewController::downloadAllShops(const std::vector<std::string>& /*parameters*/) {
    const auto catalogue = db::Database::open();
    if (!catalogue) {
        Utilities::print("Failed to connect to DB");
        // Nothing to show: the screen leaves its loading state with an empty map and list.
        std::weak_ptr<StorePickerViewController> weak = self();
        dispatch::DispatchQueue::main().async([weak] {
            if (const auto screen = weak.lock()) screen->finishLoading();
        });
        return;
    }
    const auto stores = catalogue->objects<Store>().filter("storeName <> 'ONLINE'");
    const db::ThreadSafeReference<db::Results<Store>> reference(stores);
    std::weak_ptr<StorePickerViewController> weak = self();
    auto background = storesQueue ? storesQueue : dispatch::DispatchQueue::create("background");
    background->async([weak, reference, background] {
        auto database = db::Database::open();
        std::optional<db::Results<Store>> resolved;
        if (database) resolved = reference.resolve(*database);
        std::vector<std::shared_ptr<ShopAnnotation>> pins;
        if (resolved) {
            auto set = resolved->filter("storeIsActive == true AND storeLatitude != 0 AND storeLongitude != 0");
            if (const auto types = PlatformSupportedStoreTypes()) set = set.filter("storeType IN %@", *types);
            for (std::size_t i = 0; i < set.count(); ++i) {
                const auto store = set[i];
                auto pin = std::make_shared<ShopAnnotation>(store.storeLatitude(), store.storeLongitude(), store);
                pin->setTitle(store.storeName());
                pin->setSubtitle(storeAddressLine(store.storeAddress()));
                pins.push_back(std::move(pin));
            }
        } else {
            Utilities::print("Failed to connect to DB");
        }
        const bool opened = resolved.has_value();
        dispatch::DispatchQueue::main().async([weak, pins = std::move(pins), opened] {
            const auto screen = weak.lock();
            if (!screen) return;
            {
                std::lock_guard lock(screen->stateMutex_);
                screen->annotations_ = pins;
            }
            if (screen->mapView && opened) {
                screen->mapView->clusterManager().add(std::vector<std::shared_ptr<maps::Annotation>>(pins.begin(), pins.end()));
            }
            if (screen->activityIndicator) screen->activityIndicator->removeFromSuperview();
            const auto layer = activeStorePickerCustomizationLayer();
            if (const auto first = layer->getCustomInitialStoreToShow()) {
                screen->moveCameraToCoordinates({first->storeLatitude(), first->storeLongitude()}, false);
            } else {
                // With its list up or down, the picker opens on all of its stores: the list names
                // every store, so the map shows where each of them is, not one street.
                screen->showAllAnnotations();
            }
            // A picker that opens with its list up names the nearest store, the list's first, in
            // its bar; that store may be known only now that the stores are in.
            if (layer->shouldShowStoresAtBeginning() && screen->titleLabel) screen->updateNearestShopTitle();
            screen->finishLoading();
        });
    });
    viewWithShopList->setData(Manager::sortShopsByDistance({}, PlatformSupportedStoreTypes()));
}

void StorePickerViewController::updateNearestShopCoordinates() {
    const auto store = nearestShop();
    if (!store) return;
    const auto within = [](double value, double bound) { return std::isfinite(value) && value >= -bound && value <= bound; };
    const double latitude = store->storeLatitude();
    const double longitude = store->storeLongitude();
    nearShopCoord = maps::LocationCoordinate2D{within(latitude, 90) ? latitude : 0, within(longitude, 180) ? longitude : 0};
}

void StorePickerViewController::updateNearestShopTitle() {
    const auto store = nearestShop();
    titleLabel->setText(store ? store->storeName() : "");
}

void StorePickerViewController::updateCurrentSelShopTitle() {
    const auto shop = currentSelShop();
    titleLabel->setText(shop ? shop->storeName : "");
}

void StorePickerViewController::showViewWithShopDescr(const std::shared_ptr<ShopAnnotation>& shop) {
    if (!shop) return;
    // Also while the list is still rising (it opens as the picker appears): closing only an
    // open list left both drawers up once the rise ended.
    listViewDrawer->setState(VerticalDrawerState::closed);
    viewWithShopDescr->setSelectedShop(storeById(shop->storeId));
    {
        std::lock_guard lock(stateMutex_);
        currentSelShop_ = shop;
    }
    updateCurrentSelShopTitle();
    descViewDrawer->setState(VerticalDrawerState::opened);
}

void StorePickerViewController::showSelectedShop(const Store& store) {
    titleLabel->setText(store.storeName());
    listViewDrawer->setState(VerticalDrawerState::closed);
    {
        std::lock_guard lock(stateMutex_);
        currentSelShop_ = std::make_shared<ShopAnnotation>(store.storeLatitude(), store.storeLongitude(), store);
    }
    std::shared_ptr<ShopAnnotation> pin;
    for (const auto& candidate : annotationsArray()) {
        if (candidate->storeId == store.storeId()) {
            pin = candidate;
            break;
        }
    }
    if (!pin) {
        // A store without a pin still shows its description, only the map cannot point at it.
        viewWithShopDescr->clearData();
        showViewWithShopDescr(currentSelShop());
        return;
    }
    std::weak_ptr<StorePickerViewController> weak = self();
    Utilities::delay(0.5, [weak, pin] {
        const auto screen = weak.lock();
        if (!screen || !screen->mapView) return;
        // Over the store itself: at the map's old centre the store may lie outside the view,
        // where the clusterer has no group to select.
        ui::View::animate(0.4, [&] {
            screen->mapView->setCamera(maps::MapCamera::lookingAt(pin->coordinate(), pin->coordinate(), kCameraAltitude),
                                       false);
        });
        screen->mapView->clusterManager().selectAnnotation(pin, false);
    });
}

void StorePickerViewController::close() {
    hideViewWithShopDescr();
    listViewDrawer->setState(VerticalDrawerState::opened);
    deselectClusterSelection();
}

void StorePickerViewController::change(storeTypes type, const std::string& storeId) {
    if (type == storeTypes::regular) return;
    const auto user = Manager::DBGetCurrentUser(true);
    const auto store = storeById(storeId);
    if (!store) return;
    if (!user) {
        // Without a user the store cannot become the active one: nothing is handed over, the
        // shopper stays on the map with the store shown and is told so.
        Utilities::print("Could not make the store the active store: no current user");
        AlertUtil::showError("", ResourceManager::shared().LocalizedStringBy(
                                     keys::text::HomePage::NewShopDescrView::chooseFailedText));
        return;
    }
    const auto favourite = FavoriteStore::createFavorite(*store);
    if (!favourite) return;
    user->setActive(*favourite);
    if (!mapView) return;
    const auto selected = std::dynamic_pointer_cast<ShopAnnotation>(mapView->clusterManager().selectedAnnotation());
    if (!selected) return;
    if (const auto cluster = mapView->clusterManager().clusterContaining(*selected)) {
        if (const auto view = mapView->viewFor(*cluster)) {
            ThemeBindings::set_image(*view, std::string(keys::theme::AppleMapsWithShops::annotationActiveImage));
        }
    }
    hideViewWithShopDescr();
    std::weak_ptr<StorePickerViewController> weak = self();
    const FavoriteStore chosen = *favourite;
    Utilities::delay(0.25, [weak, chosen] {
        const auto screen = weak.lock();
        if (!screen) return;
        const auto receiver = screen->delegate;
        screen->back();
        Utilities::delay(0.25, [receiver, chosen] {
            if (const auto opener = receiver.lock()) opener->activateOnClose(chosen);
        });
    });
}

}  // namespace kartova
