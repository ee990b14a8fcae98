#pragma once

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/address/AddressValidationStatus.hpp"
#include "kartova/profile/KovaAddressPopup.hpp"
#include "location/Location.hpp"
#include "reactive/Disposable.hpp"
#include "ui/views/TableView.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

namespace maps {
class MapView;
}
namespace ui {
class Label;
class ScreenRegistry;
class Switch;
}  // namespace ui
class LoadingButton;

/// The registration step that embeds the popup hears when the fields are ready for the check.
class ReadyToValidateDelegate {
public:
    virtual ~ReadyToValidateDelegate() = default;
    virtual void readyToValidate() = 0;
    virtual void notReadyToValidate() = 0;
    virtual void readyToAutomaticValidation() = 0;
    virtual void addressWasValidated() = 0;
};

/// The address entry popup: name, city, street, house, apartment and floor; suggestions for
/// the city and the street from the backend as the shopper types; the local rules per field and
/// for the form; the server check of the address with its result line; a map with the typed
/// address pinned. It writes what the shopper typed into its model; its host stores the address.
/// Main thread only.
class DefaultAddressPopup : public KovaAddressPopup,
                            public location::LocationManagerDelegate,
                            public ui::TextFieldDelegate,
                            public TextFieldValidationTrailingViewDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    static constexpr const char* defaultNibName = "DefaultAddressPopupView";
    static constexpr const char* brenmoorNibName = "BrenmoorAddressPopup";
    static constexpr const char* autocompleteCellIdentifier = "autocompleteTabelViewCell";
    static constexpr const char* endEditingAndValidateNotification = "AddressPopupEndEditingAndValidate";
    static constexpr double searchDebounceSeconds = 0.2;
    static constexpr ui::Float rowHeight = 70;
    static constexpr ui::Float mapHeight = 150;

    enum class Location { Registration, Profile };

    DefaultAddressPopup();
    ~DefaultAddressPopup() override;
    const char* typeName() const override { return "DefaultAddressPopup"; }

    /// The two nibs (the generic one and the Brenmoor one) build the same view tree.
    static void registerNibs(ui::ScreenRegistry& registry);

    // --- Outlets ---------------------------------------------------------------------------
    std::shared_ptr<MaterialDesignTextField> name, city, street, house, apartment, floor;
    std::shared_ptr<ui::Label> zipCode, zipCodeTitle, infoText, defaultLabel;
    std::shared_ptr<ui::Switch> defaultSwitch;
    std::shared_ptr<ui::View> defaultStack, mapViewContainer;
    std::shared_ptr<maps::MapView> mapView;
    /// The six fields in their navigation order.
    std::vector<std::shared_ptr<MaterialDesignTextField>> textFields;

    // --- State -----------------------------------------------------------------------------
    std::weak_ptr<ReadyToValidateDelegate> readyDelegate;
    bool alreadyAnimated = false;
    bool isNewAddress = true;
    /// The shopper changed a field since the popup opened.
    bool wasChanged = false;
    /// The last server check found deliveries to the address.
    bool isDeliveryAvailable = false;
    std::shared_ptr<ui::TableView> autocompleteView;
    std::optional<std::vector<std::string>> arrayOfValidAddresses;
    bool isAddressTableViewActive = false;
    std::shared_ptr<MaterialDesignTextField> activeTextField;
    ui::Float spaceFromTextField = 0;
    /// Counts the text changes of mandatory fields: a server answer for an older count is stale.
    long validationTransactionNumber = 0;

    Location viewLocation() const { return viewLocation_; }
    void setViewLocation(Location location);
    /// True while the typed address still has to pass the server check.
    bool checkState() const { return checkState_; }
    void setCheckState(bool unchecked);

    // --- Set-up ----------------------------------------------------------------------------
    /// The full set-up (themes, fields, placeholders, switch, pipelines, the model's address).
    /// Running it again only refreshes the model's texts: the pipelines are wired once.
    void setupBrenmoorAddressView();
    /// The set-up steps a host that embeds the popup runs itself; idempotent like the above.
    void setupFieldsAndPipelines();
    void configureDefaultSwitch(bool isOn);
    void configureDefaultLabel();
    void configureZipCodeLabel();
    void updatePlaceholderForNameTextField();
    void recurFindNextField(long tag, bool findEmptyField);
    /// The model's texts into the fields, the zip label and the default row.
    void prepareBasicAddressPopup();

    // --- Search ----------------------------------------------------------------------------
    ui::Rect getFrameForAutoCompleteTableView(MaterialDesignTextField* field) override;
    void showTableViewData(MaterialDesignTextField& field);
    void closeAutocompleteView();
    /// Turns the surrounding popup container's keyboard-hiding tap on or off.
    void switchContainerTap(bool enabled);
    void setDataTo(MaterialDesignTextField& field, const std::string& text);
    /// The deepest part of `data` the backend knows, in the order house, street, city; fails
    /// with code 400 when not even the city is known.
    rx::SignalProducer<AutoCompleteAddressData, KovaError> updateSearchTermToLastValidField(AutoCompleteAddressData data);

    // --- Validation ------------------------------------------------------------------------
    /// Not empty (for the mandatory fields), no digit in city and street, a map point when one
    /// is required.
    bool validateFields(bool withAddressLocation, bool showErrors);
    static bool validateCity(const MaterialDesignTextField& field);
    bool checkIfTextFieldValid(MaterialDesignTextField& field, const std::optional<std::vector<std::string>>& validValues,
                               const std::optional<CityIndicators>& indicators) const;
    const std::vector<std::shared_ptr<MaterialDesignTextField>>& mandatoryFields();
    void validate(bool showErrors, std::function<void(bool valid, bool alreadyAccepted)> completion) override;
    void showMessageForExistAddress() override;

    // --- Device position -------------------------------------------------------------------
    /// Made on the first layout pass; the popup is its delegate.
    std::shared_ptr<location::LocationManager> locationManager;
    /// Until the location manager's first authorization report, which only says how things stand.
    bool isLocationManagerInitializedNow = true;
    const std::shared_ptr<LoadingButton>& myLocationButton() const { return myLocationButton_; }
    void initLocationManager();
    /// Made once; measured and placed at every layout pass.
    void initMyLocationButton();
    /// Fills city, street and house from the device's position, as far as the backend knows them.
    void trackUserPositionWithAutofill(ui::Button& sender);
    void askForChangePermission();
    void showAddressNotFoundAlert();
    /// The address at `location` (in Hebrew) as a search record; none when nothing is there.
    void extractAddressFromCoordinate(const location::Location& location,
                                      std::function<void(std::optional<AutoCompleteAddressData>)> completion);
    /// The street name of a placemark's street text: the runs of Hebrew letters after the first.
    static std::optional<std::string> extractStreet(const std::string& text);
    /// The record's non-empty parts into the model and the fields.
    void setData(const AutoCompleteAddressData& data);
    void locationManagerDidChangeAuthorization(location::LocationManager& manager,
                                               location::AuthorizationStatus status) override;
    void locationManagerDidUpdateLocations(location::LocationManager& manager,
                                           const std::vector<location::Location>& locations) override;

    // --- Map -------------------------------------------------------------------------------
    /// Geocodes the typed address; moves the map there, pins it and stores the point.
    void exctractCoordinatesAndZoomIn(std::function<void(bool found)> completion);
    void animateToLocation(const std::optional<maps::LocationCoordinate2D>& coordinate);
    void putAnnotationOnChosenLocation(const maps::LocationCoordinate2D& coordinate);
    /// The geocoder's query for the typed address.
    std::string geocodingQuery() const;

    // --- Saving ----------------------------------------------------------------------------
    void saveAllFields();
    void clearFields();

    // --- Delegates -------------------------------------------------------------------------
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    bool textFieldShouldShowValidationSign(MaterialDesignTextField&) override { return false; }
    void textFieldIsValid(MaterialDesignTextField& field, std::function<void(bool)> completion) override;

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void layoutSubviews() override;

private:
    void buildViews();
    void applyThemes();
    void setTextFields();
    void setAccessibilityIds();
    void applyPlaceholders();
    void defaultSwitched();
    void configureAutocompleteTableViewSettings();
    void textFieldDidChange(MaterialDesignTextField& field);
    void searchTyped(MaterialDesignTextField& field);
    void sendSearch(std::weak_ptr<MaterialDesignTextField> field, std::string typed);
    void showAnswer(const AddressHints& hints);
    void sendDidTapAutocompleteEvent(MaterialDesignTextField& field);
    AutoCompleteAddressData requestFor(MaterialDesignTextField& field) const;
    rx::SignalProducer<AutoCompleteAddressData, KovaError> handlerForUnvalidSearchValue(AutoCompleteAddressData data);
    void checkEndedField(const std::shared_ptr<MaterialDesignTextField>& field);
    void updateValidationState(const std::shared_ptr<MaterialDesignTextField>& field,
                               std::function<void()> done = nullptr);
    bool validateEmptyFields(bool showingError);
    void showLocationValidationAlert();
    void resetValidationStateForFields(MaterialDesignTextField& from);
    void sendCityValidationEventUpdate(bool isValid);
    /// The server's verdict, or none when the check could not be made at all.
    void checkAddressStatus(std::function<void(std::optional<AddressValidationStatus>)> completion);
    void updateValidationMessage(const AddressValidationStatus& status, std::function<void()> closing);
    void showServiceUnavailable();
    void changeOkTitle(const char* key);
    void fillFromVerified(const AutoCompleteAddressData& data);
    void endAutofill();
    std::shared_ptr<DefaultAddressPopup> self();

    Location viewLocation_ = Location::Profile;
    bool checkState_ = true;
    bool wired_ = false;
    bool laidOut_ = false;
    std::optional<std::string> textToCompare_;
    std::optional<std::vector<std::shared_ptr<MaterialDesignTextField>>> mandatoryFields_;
    std::shared_ptr<LoadingButton> myLocationButton_;
    std::shared_ptr<AddressAPILayerProtocol> searchLayer_;
    /// The pending pause after the last keystroke, and the request of the latest search.
    std::function<void(bool)> pendingSearch_;
    rx::DisposablePtr searchRequest_;
    /// The city and street checks that end editing starts; a newer one replaces the older.
    rx::DisposablePtr fieldCheck_;
    std::vector<rx::DisposablePtr> disposables_;
    /// Numbers the server checks: only the latest one's answer is shown.
    long serverCheckNumber_ = 0;
    std::shared_ptr<location::Geocoder> geocoder_;
    std::shared_ptr<location::Geocoder> reverseGeocoder_;
    rx::DisposablePtr autofillCheck_;
    /// The map has been framed once (on the country, when nothing put it elsewhere).
    bool mapFramed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
