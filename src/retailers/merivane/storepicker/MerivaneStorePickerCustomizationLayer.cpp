#include "retailers/merivane/storepicker/MerivaneStorePickerCustomizationLayer.hpp"

#include "retailers/merivane/storepicker/MerivaneStorePickerDescrView.hpp"
#include "retailers/merivane/storepicker/MerivaneStorePickerListView.hpp"
#include "retailers/merivane/storepicker/MerivaneStorePickerMapHandler.hpp"

namespace kartova {

MerivaneStorePickerCustomizationLayer::ListViewFactory MerivaneStorePickerCustomizationLayer::getCustomStorePickerListView() const {
    return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerListView> {
        auto view = ui::View::make<MerivaneStorePickerListView>(frame);
        view->build();
        return view;
    };
}

MerivaneStorePickerCustomizationLayer::DescrViewFactory MerivaneStorePickerCustomizationLayer::getCustomStorePickerDescrView() const {
    return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerDescrView> {
        auto view = ui::View::make<MerivaneStorePickerDescrView>(frame);
        view->build();
        return view;
    };
}

MerivaneStorePickerCustomizationLayer::MapHandlerFactory MerivaneStorePickerCustomizationLayer::getCustomStorePickerMapHandler() const {
    return [] { return std::make_shared<MerivaneStorePickerMapHandler>(); };
}

}  // namespace kartova
