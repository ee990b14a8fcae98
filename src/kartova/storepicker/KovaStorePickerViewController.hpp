#pragma once

#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "ui/core/Geometry.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova::maps {
class AnnotationView;
class MapView;
}  // namespace kartova::maps

namespace kartova {

class ShopAnnotation;

/// The screen that opened the store picker and wants the store the shopper chose.
class AdditionalAddressActivationDelegate {
public:
    virtual ~AdditionalAddressActivationDelegate() = default;
    /// The shopper made `store` the active favourite store; the picker is closing.
    virtual void activateOnClose(const FavoriteStore& store) = 0;
};

/// The base of the store picker screen: it carries the receiver of the chosen store.
class KovaStorePickerViewController : public KovaViewController {
public:
    const char* typeName() const override { return "KovaStorePickerViewController"; }
    /// Set by the opening screen; none: nobody is told.
    std::weak_ptr<AdditionalAddressActivationDelegate> delegate;
};

/// How the map view's delegate object reports to the store picker screen.
class MapHandlerDelegate {
public:
    virtual ~MapHandlerDelegate() = default;
    /// A pin (a cluster of one store) was selected.
    virtual void mapHandlerDidSelectShop(const std::shared_ptr<ShopAnnotation>& shop) = 0;
    virtual void mapHandlerDidDeselect(maps::AnnotationView& view) = 0;
    virtual void mapHandlerRegionWillChange() = 0;
    /// The padding a cluster zoom keeps clear.
    virtual ui::EdgeInsets mapHandlerClusterEdgePadding() = 0;
    /// The titles of the selected service filters.
    virtual std::vector<std::string> mapHandlerSelectedParametersFor(maps::MapView& mapView) = 0;
};

}  // namespace kartova
