// The address popup's my-location button: the device position turned into an address by the
// geocoder, checked part by part with the backend, and written into the fields; the alerts for
// refused location access and for a place without an address.
#include "kartova/address/DefaultAddressPopup.hpp"

#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/PermissionSettings.hpp"
#include "kartova/util/Utilities.hpp"
#include "maps/MapView.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

using AddressPopupTexts = LocalizeManagerKeys::AddressPopup;
using Theme = AddressPopupTheme;

std::string alertText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

// The Hebrew letters alef to tav (U+05D0 to U+05EA) are the two bytes D7 90 to D7 AA in UTF-8.
bool hebrewLetterAt(const std::string& text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xD7 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x90 && static_cast<unsigned char>(text[i + 1]) <= 0xAA;
}

}  // namespace

void DefaultAddressPopup::initLocationManager() {
    if (locationManager) return;
    locationManager = std::make_shared<location::LocationManager>();
    locationManager->setDesiredAccuracy(location::kLocationAccuracyBest);
    locationManager->setDelegate(std::shared_ptr<location::LocationManagerDelegate>(self(), this));
}

void DefaultAddressPopup::initMyLocationButton() {
    if (!myLocationButton_) {
        myLocationButton_ = ui::View::make<LoadingButton>(ui::Rect{});
        myLocationButton_->titleLabel().setNumberOfLines(1);
        myLocationButton_->titleLabel().setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        myLocationButton_->setContentMode(ui::ContentMode::center);
        ElementCustomization::setCustomization(*myLocationButton_, Theme::myLocationButton, ui::controlStateNormal);
        ThemeBindings::_setTitle(*myLocationButton_, std::string(AddressPopupTexts::myLocationButton), ui::controlStateNormal);
        myLocationButton_->dotsAlpha = 0.2;
        myLocationButton_->setAccessibilityIdentifier("DefaultAddressPopup_myLocationButton");
        std::weak_ptr<ui::View> weak = weak_from_this();
        myLocationButton_->addTarget(this, [weak](ui::Control& sender) {
            if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
                popup->trackUserPositionWithAutofill(static_cast<ui::Button&>(sender));
            }
        }, ui::touchUpInside);
        mapViewContainer->insertSubviewAbove(myLocationButton_, mapView.get());
    }
    myLocationButton_->setTitleEdgeInsets({0, 14, 0, 14});
    myLocationButton_->sizeToFit();
    auto frame = myLocationButton_->frame();
    frame.size.width += 28;
    myLocationButton_->setFrame(frame);
    const auto container = mapViewContainer->bounds();
    myLocationButton_->setCenter({container.width() / 2, container.height() - 20 - frame.height() / 2});
}

void DefaultAddressPopup::trackUserPositionWithAutofill(ui::Button& sender) {
    if (myLocationButton_) myLocationButton_->dotsStartAnimation();
    Manager::simulateTapAnimation(sender);
    for (const auto& field : {city, street}) {
        field->removeValidationView();
        field->hideError();
        field->isTextValid = true;
    }
    ui::endEditing(*this, true);
    const auto stopDots = [this] {
        if (myLocationButton_) myLocationButton_->dotsStopAnimation();
    };
    using Status = location::AuthorizationStatus;
    switch (location::LocationManager::authorizationStatus()) {
        case Status::restricted:
        case Status::denied:
            askForChangePermission();
            return stopDots();
        case Status::notDetermined:
            // The answer comes back as an authorization change, which runs this again.
            if (locationManager) locationManager->requestWhenInUseAuthorization();
            return stopDots();
        case Status::authorizedAlways:
        case Status::authorizedWhenInUse: break;
    }
    setUserInteractionEnabled(false);
    const auto here = locationManager ? locationManager->location() : std::nullopt;
    if (!here) {
        showAddressNotFoundAlert();
        return endAutofill();
    }
    std::weak_ptr<ui::View> weak = weak_from_this();
    extractAddressFromCoordinate(*here, [weak](std::optional<AutoCompleteAddressData> found) {
        const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock());
        if (!popup) return;
        if (!found) {
            popup->showAddressNotFoundAlert();
            return popup->endAutofill();
        }
        if (popup->autofillCheck_) popup->autofillCheck_->dispose();
        popup->autofillCheck_ =
            popup->updateSearchTermToLastValidField(*found)
                .observeOn(rx::QueueScheduler::main())
                .start(rx::Observer<AutoCompleteAddressData, KovaError>(
                    {.value =
                         [weak](const AutoCompleteAddressData& verified) {
                             if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
                                 popup->fillFromVerified(verified);
                             }
                         },
                     .failed =
                         [weak](const KovaError&) {
                             if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
                                 popup->showAddressNotFoundAlert();
                                 popup->endAutofill();
                             }
                         },
                     .completed =
                         [weak] {
                             if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
                                 popup->endAutofill();
                             }
                         },
                     .interrupted =
                         [weak] {
                             if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
                                 popup->endAutofill();
                             }
                         }}));
    });
}

void DefaultAddressPopup::endAutofill() {
    if (myLocationButton_) myLocationButton_->dotsStopAnimation();
    setUserInteractionEnabled(true);
}

void DefaultAddressPopup::fillFromVerified(const AutoCompleteAddressData& data) {
    const std::string deepest(toString(data.searchTerm));
    const auto found = std::find_if(textFields.begin(), textFields.end(),
                                    [&](const auto& field) { return field->relativeField == deepest; });
    if (found == textFields.end()) return;
    const long tag = (*found)->tag();
    clearFields();
    setData(data);
    recurFindNextField(tag, true);
    for (const auto& field : {city, street}) updateValidationState(field);
}

void DefaultAddressPopup::setData(const AutoCompleteAddressData& data) {
    auto& model = *addressViewModel;
    const std::pair<const std::string*, std::shared_ptr<MaterialDesignTextField>> parts[] = {
        {&data.house, house}, {&data.city, city}, {&data.street, street}};
    for (const auto& [text, field] : parts) {
        if (text->empty()) continue;
        if (field == house) model.house = *text;
        if (field == city) model.city = *text;
        if (field == street) model.street = *text;
        field->setText(*text);
    }
}

void DefaultAddressPopup::extractAddressFromCoordinate(const location::Location& here,
                                                       std::function<void(std::optional<AutoCompleteAddressData>)> completion) {
    reverseGeocoder_ = std::make_shared<location::Geocoder>();
    reverseGeocoder_->reverseGeocodeLocation(
        here, std::string("he"),
        [completion](std::optional<std::vector<location::Placemark>> places, std::optional<location::GeocodeError>) {
            if (!places || places->empty()) return completion(std::nullopt);
            const auto& address = places->front().addressDictionary();
            const auto text = [&](const char* key) -> std::optional<std::string> {
                const auto it = address.find(key);
                return it == address.end() ? std::nullopt : std::optional<std::string>(it->second);
            };
            AutoCompleteAddressData data;
            data.city.clear();
            data.street.clear();
            data.house.clear();
            bool foundAny = false;
            if (const auto cityText = text("City")) {
                data.city = *cityText;
                data.searchTerm = AddressSearchTerm::city;
                data.searchField = *cityText;
                foundAny = true;
            }
            if (const auto streetText = text("Street")) {
                if (const auto cleaned = extractStreet(*streetText)) {
                    data.street = *cleaned;
                    data.searchTerm = AddressSearchTerm::street;
                    data.searchField = *cleaned;
                    foundAny = true;
                }
            }
            if (const auto houseText = text("SubThoroughfare")) {
                data.house = *houseText;
                data.searchTerm = AddressSearchTerm::house;
                data.searchField = *houseText;
                foundAny = true;
            }
            if (!foundAny) return completion(std::nullopt);
            completion(std::move(data));
        });
}

std::optional<std::string> DefaultAddressPopup::extractStreet(const std::string& text) {
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (!hebrewLetterAt(text, i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (hebrewLetterAt(text, end)) end += 2;
        runs.push_back(text.substr(i, end - i));
        i = end;
    }
    if (runs.empty()) return std::nullopt;
    // A street text of one word is the street's name itself.
    if (runs.size() == 1) return runs.front();
    std::string street;
    for (std::size_t i = 1; i < runs.size(); ++i) street += (i > 1 ? " " : "") + runs[i];
    return street;
}

void DefaultAddressPopup::askForChangePermission() {
    auto alert = ui::AlertController::make(alertText(AddressPopupTexts::noPermissionAlertTitle), alertText(AddressPopupTexts::noPermissionAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(alertText(AddressPopupTexts::noPermissionAlertDontChange), ui::AlertAction::Style::cancel));
    alert->addAction(ui::AlertAction::make(alertText(AddressPopupTexts::noPermissionAlertChange), ui::AlertAction::Style::defaultStyle,
                                           [](ui::AlertAction&) { openSettingsForLocationPerm(); }));
    Utilities::showAlert(alert);
}

void DefaultAddressPopup::showAddressNotFoundAlert() {
    auto alert = ui::AlertController::make(alertText(AddressPopupTexts::addressNotFoundAlertTitle),
                                           alertText(AddressPopupTexts::addressNotFoundAlertMessage), ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(alertText(AddressPopupTexts::addressNotFoundAlertOk), ui::AlertAction::Style::defaultStyle));
    Utilities::showAlert(alert);
}

void DefaultAddressPopup::locationManagerDidChangeAuthorization(location::LocationManager&, location::AuthorizationStatus) {
    // The first report only tells the status the manager found when it was made.
    if (isLocationManagerInitializedNow) {
        isLocationManagerInitializedNow = false;
        return;
    }
    // A closed form may live on in its page; an answer given elsewhere later (the store
    // picker's question) is not for it.
    if (!window()) return;
    if (myLocationButton_) trackUserPositionWithAutofill(*myLocationButton_);
}

void DefaultAddressPopup::locationManagerDidUpdateLocations(location::LocationManager& manager,
                                                            const std::vector<location::Location>& locations) {
    if (locations.empty()) return;
    animateToLocation(locations.back().coordinate());
    manager.stopUpdatingLocation();
}

}  // namespace kartova
