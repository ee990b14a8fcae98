#pragma once

#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"

namespace kartova {

/// Brenmoor's store picker opens with its store list up. Its own list and description views
/// are not built yet: it shows the default ones.
class BrenmoorStorePickerCustomizationLayer : public DefaultStorePickerCustomizationLayer {
public:
    bool shouldShowStoresAtBeginning() const override { return true; }
};

}  // namespace kartova
