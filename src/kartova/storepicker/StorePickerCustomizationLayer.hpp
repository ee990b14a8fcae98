#pragma once

#include "kartova/storage/catalog/Store.hpp"
#include "ui/core/Geometry.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova {

class KovaStorePickerDescrView;
class KovaStorePickerListView;
class KovaStorePickerMapHandler;

/// The store picker's replaceable parts: the classes of its list drawer, description drawer and
/// map handler (as factories the screen calls with the frame it gives them), the store to show
/// first, and whether the list opens at once.
class StorePickerCustomizationLayerProtocol {
public:
    using ListViewFactory = std::function<std::shared_ptr<KovaStorePickerListView>(const ui::Rect& frame)>;
    using DescrViewFactory = std::function<std::shared_ptr<KovaStorePickerDescrView>(const ui::Rect& frame)>;
    using MapHandlerFactory = std::function<std::shared_ptr<KovaStorePickerMapHandler>()>;

    virtual ~StorePickerCustomizationLayerProtocol() = default;
    virtual ListViewFactory getCustomStorePickerListView() const = 0;
    virtual DescrViewFactory getCustomStorePickerDescrView() const = 0;
    virtual MapHandlerFactory getCustomStorePickerMapHandler() const = 0;
    /// With a store the camera goes there once the pins are in; without, the map shows them all.
    virtual std::optional<Store> getCustomInitialStoreToShow() const = 0;
    virtual bool shouldShowStoresAtBeginning() const = 0;
};

/// The generic answers: the default list and description drawers, the base map handler, no
/// initial store, the list closed at start.
class DefaultStorePickerCustomizationLayer : public StorePickerCustomizationLayerProtocol {
public:
    ListViewFactory getCustomStorePickerListView() const override;
    DescrViewFactory getCustomStorePickerDescrView() const override;
    MapHandlerFactory getCustomStorePickerMapHandler() const override;
    std::optional<Store> getCustomInitialStoreToShow() const override { return std::nullopt; }
    bool shouldShowStoresAtBeginning() const override { return false; }
};

/// The active layer's store-picker slot, the default layer when it is empty.
std::shared_ptr<StorePickerCustomizationLayerProtocol> activeStorePickerCustomizationLayer();

}  // namespace kartova
