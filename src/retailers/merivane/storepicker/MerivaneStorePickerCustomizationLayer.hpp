#pragma once

#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"

namespace kartova {

/// The Merivane store picker: its own store list, store description and pins with service icons;
/// the rest of the generic picker's behaviour.
class MerivaneStorePickerCustomizationLayer : public DefaultStorePickerCustomizationLayer {
public:
    ListViewFactory getCustomStorePickerListView() const override;
    DescrViewFactory getCustomStorePickerDescrView() const override;
    MapHandlerFactory getCustomStorePickerMapHandler() const override;
};

}  // namespace kartova
