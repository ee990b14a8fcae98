#include "retailers/brenmoor/customization/BrenmoorAddressPopupScreens.hpp"

#include "kartova/address/AddressPopupViewController.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/views/TableView.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Keys = Platform::Modules::MandatoryFieldsSettings;

std::shared_ptr<ui::ViewController> brenmoorScreen() {
    // The variant's form: city, street and house required, marked with "*".
    for (const auto key : {Keys::city, Keys::street, Keys::house}) {
        Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
    }
    Manager::defaultsSave(Json("*"), Keys::mandatoryFieldSymbol, DataStorageIdentificators::platform);
    auto screen = std::make_shared<AddressPopupViewController>();
    screen->profileLayer = std::make_shared<BrenmoorProfileCustomizationLayer>();
    return screen;
}

DefaultAddressPopup* popupOf(ui::ViewController& screen) {
    screen.view();
    auto* page = dynamic_cast<AddressPopupViewController*>(&screen);
    if (!page || !page->popup) return nullptr;
    page->view().layoutIfNeeded();
    return page->popup.get();
}

bool hebrew() { return Utilities::isRTL(); }

}  // namespace

void registerBrenmoorAddressPopupScreens(ui::ScreenRegistry& registry) {
    DefaultAddressPopup::registerNibs(registry);
    for (const char* name : {"AddressPopup", "AddressPopup.Suggestions", "AddressPopup.Errors"}) {
        registry.registerScreen("Brenmoor", name, brenmoorScreen);
    }
    registry.registerFixture("Brenmoor", "AddressPopup.Suggestions", [](ui::ViewController& screen) {
        auto* popup = popupOf(screen);
        if (!popup) return;
        popup->name->setText(hebrew() ? "בית" : "Home");
        popup->city->setText(hebrew() ? "תל אביב" : "Tel Aviv");
        popup->street->setText(hebrew() ? "די" : "Di");
        popup->arrayOfValidAddresses = hebrew() ? std::vector<std::string>{"דיזנגוף"} : std::vector<std::string>{"Dizengoff"};
        popup->layoutIfNeeded();
        popup->showTableViewData(*popup->street);
        popup->autocompleteView->reloadData();
    });
    registry.registerFixture("Brenmoor", "AddressPopup.Errors", [](ui::ViewController& screen) {
        auto* popup = popupOf(screen);
        if (!popup) return;
        popup->city->setText(hebrew() ? "תל אביב" : "Tel Aviv");
        popup->street->setText(hebrew() ? "דיזנגוף" : "Dizengoff");
        popup->saveAllFields();
        popup->validate(true, nullptr);
        popup->layoutIfNeeded();
    });
}

}  // namespace kartova
