#include "retailers/brenmoor/customization/BrenmoorStorePickerCustomizationLayer.hpp"

#include "retailers/brenmoor/storepicker/BrenmoorStorePickerDescrView.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorStorePickerListView.hpp"

namespace kartova {

StorePickerCustomizationLayerProtocol::ListViewFactory BrenmoorStorePickerCustomizationLayer::getCustomStorePickerListView() const {
    return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerListView> {
        auto view = ui::View::make<BrenmoorStorePickerListView>(frame);
        view->build();
        return view;
    };
}

StorePickerCustomizationLayerProtocol::DescrViewFactory BrenmoorStorePickerCustomizationLayer::getCustomStorePickerDescrView() const {
    return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerDescrView> {
        auto view = ui::View::make<BrenmoorStorePickerDescrView>(frame);
        view->build();
        return view;
    };
}

}  // namespace kartova
