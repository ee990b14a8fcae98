#pragma once

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/address/AddressValidationStatus.hpp"
#include "kartova/address/KovaAddressPopup.hpp"
#include "foundation/NotificationCenter.hpp"
#include "location/Location.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"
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
    /// "New address" above the fields while a new address is typed (not in the registration,
    /// whose page has its own title).
    std::shared_ptr<ui::Label> titleLabel;
    static constexpr ui::Float kTitleHeight = 28;
    bool showsNewAddressTitle() const;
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
    /// The rows of the city, the street and the apartment (with the house and floor beside it
    /// when they fit); set by device class in setupForIphone5().
    ui::Float cityRowHeight = rowHeight;
    ui::Float streetRowHeight = rowHeight;
    ui::Float apartmentRowHeight = rowHeight;
    /// Counts the text changes of mandatory fields: a server answer for an older count is stale.
    long validationTransactionNumber = 0;

    Location viewLocation() const { return viewLocation_; }
    void setViewLocation(Location location);
    /// True while the typed address still has to pass the server check.
    bool checkState() const { return checkState_; }
    void setCheckState(bool unchecked);
    /// True from the start of a server check until its answer is shown.
    bool isCheckingAddress() const { return answeredCheckNumber_ != serverCheckNumber_; }

    // --- Set-up ----------------------------------------------------------------------------
    /// The full set-up (themes, fields, placeholders, switch, pipelines, the model's address).
    /// Running it again only refreshes the model's texts: the pipelines are wired once.
    void setupBrenmoorAddressView();
    /// The set-up steps a host that embeds the popup runs itself; idempotent like the above.
    void setupFieldsAndPipelines();
    void configureDefaultSwitch(bool isOn);
    void configureDefaultLabel();
    void configureZipCodeLabel();
    /// Row heights and the gap under a field by device class: the 320-point screens pack the
    /// rows tighter (70, 60, 60 and no gap); the others keep the rows and leave 15 to 20 points.
    void setupForIphone5();
    void updatePlaceholderForNameTextField();
    void recurFindNextField(long tag, bool findEmptyField);
    /// The default row for the model: the switch (hidden for the active address and in
    /// selection mode) and its label. The fields are filled by prepareBasicAddressPopup(this).
    void showDefaultState();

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

    // --- Keyboard --------------------------------------------------------------------------
    /// The keyboard's last end frame while it opened or grew; none before the first.
    std::optional<ui::Rect> keyboardFrameEnd;
    double keyboardAnimationDuration = 0.25;
    unsigned keyboardAnimationOptions = 0;
    /// Follows the keyboard from construction on; the registration step, whose screen moves its
    /// own content, stops it.
    void followKeyboard();
    void stopFollowingKeyboard();
    bool followsKeyboard() const { return !keyboardObservers_.empty(); }
    /// Moves the third ancestor up until the active field and its suggestion room, with 4
    /// points to spare, clear the keyboard; on the next main-queue turn.
    void makeKeyboardCalculationsAndAnimate();
    /// The view that moves: the parent of the popup's parent's parent; null when missing.
    ui::View* keyboardPanel() const;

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
    /// The fields' own look: floating titles (not the name's), insets and alignment.
    void applyFieldLook();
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
    long answeredCheckNumber_ = 0;
    std::shared_ptr<location::Geocoder> geocoder_;
    std::shared_ptr<location::Geocoder> reverseGeocoder_;
    rx::DisposablePtr autofillCheck_;
    /// The map has been framed once (on the country, when nothing put it elsewhere).
    bool mapFramed_ = false;
    /// The camera stands on a point (a stored one, a found one, the device's).
    bool cameraOnPoint_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<foundation::NotificationObserver> keyboardObservers_;
    void keyboardWillShow(const foundation::Notification& notification);
    void keyboardWillHide();
};

}  // namespace kartova
