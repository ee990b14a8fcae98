#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "kartova/storepicker/KovaStorePickerListView.hpp"
#include "kartova/storepicker/KovaStorePickerMapHandler.hpp"

namespace kartova {

StorePickerCustomizationLayerProtocol::ListViewFactory DefaultStorePickerCustomizationLayer::getCustomStorePickerListView() const {
    return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerListView> {
        auto view = ui::View::make<StorePickerListView>(frame);
        view->build();
        return view;
    };
}

StorePickerCustomizationLayerProtocol::DescrViewFactory DefaultStorePickerCustomizationLayer::getCustomStorePickerDescrView() const {
    return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerDescrView> {
        auto view = ui::View::make<StorePickerDescrView>(frame);
        view->build();
        return view;
    };
}

StorePickerCustomizationLayerProtocol::MapHandlerFactory DefaultStorePickerCustomizationLayer::getCustomStorePickerMapHandler() const {
    return [] { return std::make_shared<KovaStorePickerMapHandler>(); };
}

std::shared_ptr<StorePickerCustomizationLayerProtocol> activeStorePickerCustomizationLayer() {
    if (const auto layer = CustomizationLayer::current()) {
        if (auto storePicker = layer->storePickerCustomizationLayer()) return storePicker;
    }
    static const auto fallback = std::make_shared<DefaultStorePickerCustomizationLayer>();
    return fallback;
}

}  // namespace kartova
