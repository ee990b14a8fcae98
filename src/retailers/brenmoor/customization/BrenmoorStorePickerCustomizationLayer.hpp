#pragma once

#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"

namespace kartova {

/// Brenmoor's store picker: its own list and description drawers, opening with the list up on
/// the nearest store.
class BrenmoorStorePickerCustomizationLayer : public DefaultStorePickerCustomizationLayer {
public:
    ListViewFactory getCustomStorePickerListView() const override;
    DescrViewFactory getCustomStorePickerDescrView() const override;
    bool shouldShowStoresAtBeginning() const override { return true; }
};

}  // namespace kartova
