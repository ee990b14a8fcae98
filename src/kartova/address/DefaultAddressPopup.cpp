// The address popup's views, their look and texts, the default switch, the return key, and the
// copy of the form into the model.
#include "kartova/address/DefaultAddressPopup.hpp"

#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysRegistration.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "location/Location.hpp"
#include "maps/MapView.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <string_view>

namespace kartova {
namespace {

using Texts = LocalizeManagerKeys::AddressPopup;
using Theme = AddressPopupTheme;

constexpr ui::Float kMargin = 16;
constexpr ui::Float kFieldTop = 16;   // room for the floating placeholder
constexpr ui::Float kFieldHeight = 36;
constexpr long kFirstTag = 1000;

ui::TextAlignment leading() { return Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left; }

std::string popupText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

DefaultAddressPopup::DefaultAddressPopup() {
    buildViews();
    followKeyboard();
}

DefaultAddressPopup::~DefaultAddressPopup() {
    *alive_ = false;
    stopFollowingKeyboard();
    for (const auto& disposable : disposables_) {
        if (disposable) disposable->dispose();
    }
    if (searchRequest_) searchRequest_->dispose();
    if (fieldCheck_) fieldCheck_->dispose();
    if (autofillCheck_) autofillCheck_->dispose();
    if (locationManager) locationManager->setDelegate(std::weak_ptr<location::LocationManagerDelegate>());
    if (pendingSearch_) pendingSearch_(true);
    for (const auto& field : textFields) field->setDelegate(nullptr);
    if (autocompleteView) {
        autocompleteView->setDataSource(nullptr);
        autocompleteView->setDelegate(nullptr);
    }
}

std::shared_ptr<DefaultAddressPopup> DefaultAddressPopup::self() {
    return std::static_pointer_cast<DefaultAddressPopup>(shared_from_this());
}

void DefaultAddressPopup::registerNibs(ui::ScreenRegistry& registry) {
    for (const char* nib : {defaultNibName, brenmoorNibName}) {
        if (registry.hasNib(nib)) continue;
        const bool plain = std::string_view(nib) == defaultNibName;
        registry.registerNib(nib, [plain](std::any&) -> std::shared_ptr<ui::View> {
            auto popup = ui::View::make<DefaultAddressPopup>();
            // The default layer only fills the fields: the default file comes with their look,
            // so a filled field keeps its underline and its title.
            if (plain) {
                popup->applyThemes();
                popup->applyFieldLook();
                popup->applyPlaceholders();
            }
            return popup;
        });
    }
}

void DefaultAddressPopup::buildViews() {
    setBackgroundColor(ui::Color::white());
    const auto field = [this] {
        auto made = ui::View::make<MaterialDesignTextField>();
        // The validity sign is the field's trailing view: at the left end of a right-to-left field.
        made->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                             : ui::SemanticContentAttribute::forceLeftToRight);
        addSubview(made);
        return made;
    };
    name = field();
    city = field();
    street = field();
    house = field();
    apartment = field();
    floor = field();
    const auto label = [this] {
        auto made = ui::View::make<ui::Label>();
        addSubview(made);
        return made;
    };
    titleLabel = label();
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    titleLabel->setHidden(true);
    zipCodeTitle = label();
    zipCode = label();
    infoText = label();
    defaultStack = ui::View::make<ui::View>();
    addSubview(defaultStack);
    defaultLabel = ui::View::make<ui::Label>();
    defaultLabel->setNumberOfLines(2);
    defaultStack->addSubview(defaultLabel);
    defaultSwitch = ui::View::make<ui::Switch>();
    defaultStack->addSubview(defaultSwitch);
    mapViewContainer = ui::View::make<ui::View>();
    mapViewContainer->setClipsToBounds(true);
    mapViewContainer->layer().setCornerRadius(8);
    addSubview(mapViewContainer);
    mapView = ui::View::make<maps::MapView>();
    // The map shows where the device is, the shopper's own place, until an address is pinned.
    mapView->setShowsUserLocation(true);
    mapViewContainer->addSubview(mapView);
}

// --- Set-up --------------------------------------------------------------------------------

void DefaultAddressPopup::setupFieldsAndPipelines() {
    applyThemes();
    // The popup's title is written as the address form's page title is.
    ThemeBindings::set_text(*titleLabel, std::string(Texts::newAddressTitle));
    ThemeBindings::set_textColor(*titleLabel, std::string(keys::theme::RegistrationAddress::titleTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(keys::theme::RegistrationAddress::titleTextFont));
    setTextFields();
    setAccessibilityIds();
    applyPlaceholders();
    configureDefaultSwitch(true);
    configureDefaultLabel();
    configureZipCodeLabel();
    setupForIphone5();
    // The table and the pipelines are made once: a host that runs the set-up again (the
    // registration step after the factory) must not get double requests and double events.
    if (wired_) return;
    wired_ = true;
    configureAutocompleteTableViewSettings();
    searchLayer_ = CustomizationLayer::current() && CustomizationLayer::current()->apiCustomizationLayer()
                       ? CustomizationLayer::current()->apiCustomizationLayer()->addressAPILayer()
                       : nullptr;
}

void DefaultAddressPopup::setupBrenmoorAddressView() {
    setupFieldsAndPipelines();
    isNewAddress = !addressViewModel || addressViewModel->isNewAddress();
    // The fields were first given the new address's placeholders: a stored one names them plainly.
    applyPlaceholders();
    prepareBasicAddressPopup(this);
    showDefaultState();
    setCheckState(false);
    changeOkTitle(Texts::Profile::okButtonOkText);
    if (const auto point = prepareCoordinates()) {
        alreadyAnimated = false;
        animateToLocation(*point);
        putAnnotationOnChosenLocation(*point);
    }
}

void DefaultAddressPopup::applyThemes() {
    for (const auto& label : {zipCode, zipCodeTitle}) {
        ThemeBindings::set_font(*label, std::string(Theme::zipFieldTextFont));
        ThemeBindings::set_textColor(*label, std::string(Theme::zipFieldTextColor));
    }
    zipCode->setText(std::string());
    ThemeBindings::set_font(*infoText, std::string(Theme::infoTextFont));
    ThemeBindings::set_textColor(*infoText, std::string(Theme::infoTextSuccessColor));
    infoText->setNumberOfLines(0);
    infoText->setText(std::string());
    for (const auto& field : {city, street, house, apartment, floor}) {
        ElementCustomization::setCustomization(*field, Theme::textField);
    }
    ElementCustomization::setCustomization(*name, Theme::nameField);
}

void DefaultAddressPopup::setTextFields() {
    for (const auto& field : textFields) field->setTag(0);
    textFields = {name, city, street, house, apartment, floor};
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        auto& field = *textFields[i];
        field.setTag(kFirstTag + static_cast<long>(i));
        field.setReturnKeyType(ui::ReturnKeyType::next);
        field.setDelegate(this);
        if (!wired_) {
            std::weak_ptr<MaterialDesignTextField> weakField = textFields[i];
            std::weak_ptr<ui::View> weakPopup = weak_from_this();
            field.addTarget(this, [weakField, weakPopup](ui::Control&) {
                const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weakPopup.lock());
                const auto typed = weakField.lock();
                if (popup && typed) popup->textFieldDidChange(*typed);
            }, ui::editingChanged);
        }
    }
    floor->setReturnKeyType(ui::ReturnKeyType::done);
    for (const auto& numeric : {house, apartment, floor}) numeric->setKeyboardType(ui::KeyboardType::numbersAndPunctuation);
    applyFieldLook();
    city->relativeField = "city";
    street->relativeField = "street";
    house->relativeField = "house";
}

void DefaultAddressPopup::applyFieldLook() {
    for (const auto& field : {name, city, street, house, apartment, floor}) {
        field->controller->isFloatingPlaceholderEnabled = true;
        field->controller->floatingPlaceholderScale = 0.75;
        field->horizontalTextInset = 8;
        field->setTextAlignment(leading());
        field->setErrorTextAlignment(leading());
        field->setErrorTextKey(std::string(Texts::emptyErrorText));
    }
    for (const auto& numeric : {house, apartment, floor}) numeric->controller->showPlaceholderError = false;
    name->controller->isFloatingPlaceholderEnabled = false;
    name->setTextAlignment(ui::TextAlignment::center);
}

void DefaultAddressPopup::setAccessibilityIds() {
    city->setAccessibilityIdentifier("city");
    street->setAccessibilityIdentifier("street");
    house->setAccessibilityIdentifier("house");
    apartment->setAccessibilityIdentifier("apartment");
    floor->setAccessibilityIdentifier("floor");
    name->setAccessibilityIdentifier("DefaultAddressPopup_name");
    infoText->setAccessibilityIdentifier("DefaultAddressPopup_infoText");
    zipCode->setAccessibilityIdentifier("DefaultAddressPopup_zipCode");
    defaultLabel->setAccessibilityIdentifier("DefaultAddressPopup_defaultLabel");
    mapView->setAccessibilityIdentifier("DefaultAddressPopup_mapView");
    titleLabel->setAccessibilityIdentifier("DefaultAddressPopup_titleLabel");
}

bool DefaultAddressPopup::showsNewAddressTitle() const {
    // The registration page that embeds the form writes its own title above it.
    return viewLocation_ == Location::Profile && isNewAddress;
}

void DefaultAddressPopup::applyPlaceholders() {
    // Before a model is given (the file's own titles) the platform's settings mark the fields.
    const KovaAddressPopupViewModel unmarked(std::nullopt, false);
    const auto& model = addressViewModel ? *addressViewModel : unmarked;
    const auto mark = [&](bool mandatory) { return mandatory ? model.mandatorySymbol() : std::string(); };
    const auto composite = [&](MaterialDesignTextField& field, const char* key, bool mandatory) {
        ThemeBindings::set_compositePlaceholder(field, CompositePlaceholder{std::string(key), mark(mandatory)});
    };
    composite(*city, isNewAddress ? Texts::newCityPlaceholder : Texts::cityPlaceholder, model.isCityIsMandatory());
    composite(*street, isNewAddress ? Texts::newStreetPlaceholder : Texts::streetPlaceholder, model.isStreetIsMandatory());
    composite(*house, isNewAddress ? Texts::newHousePlaceholder : Texts::housePlaceholder, model.isHouseIsMandatory());
    composite(*apartment, Texts::apartmentPlaceholder, model.isApartmentIsMandatory());
    composite(*floor, Texts::floorPlaceholder, model.isFloorIsMandatory());
    ThemeBindings::set_placeholder(*name, std::string(Texts::namePlaceholder));
}

void DefaultAddressPopup::updatePlaceholderForNameTextField() {
    if (!addressViewModel || !addressViewModel->name || addressViewModel->name->empty()) {
        ThemeBindings::set_placeholder(*name, std::string(Texts::namePlaceholder));
        name->centerPlaceholder();
        return;
    }
    name->setPlaceholder(std::string());
}

void DefaultAddressPopup::configureZipCodeLabel() {
    zipCodeTitle->setText(popupText(Texts::zipCodePlaceholder) + ": ");
    for (const auto& label : {zipCodeTitle, zipCode}) {
        label->setHidden(true);
        label->setTextAlignment(leading());
    }
}

void DefaultAddressPopup::configureDefaultSwitch(bool isOn) {
    const auto& model = addressViewModel;
    const bool hidden = !model || model->selectMode || (model->isActive && !isNewAddress);
    if (hidden) {
        defaultSwitch->setHidden(true);
        return;
    }
    if (defaultSwitch->isHidden()) return;  // a hidden switch stays hidden
    ThemeBindings::set_onTintColor(*defaultSwitch, std::string(Theme::defaultSwitchColor));
    defaultSwitch->removeTarget(this);
    defaultSwitch->addTarget(this, [this](ui::Control&) { defaultSwitched(); }, ui::valueChanged);
    defaultSwitch->setOn(isOn, false);
    defaultSwitch->setAccessibilityIdentifier("switch");
}

void DefaultAddressPopup::configureDefaultLabel() {
    const auto& model = *addressViewModel;
    const char* key = Texts::Profile::defaultLabelNewDefaultText;
    auto alignment = leading();
    if (model.selectMode) {
        key = Texts::Profile::defaultLabelNewActiveDefaultText;
        alignment = ui::TextAlignment::center;
    } else if (model.isActive && !isNewAddress) {
        key = Texts::Profile::defaultLabelDefaultStateText;
        alignment = ui::TextAlignment::center;
    }
    ThemeBindings::set_text(*defaultLabel, std::string(key));
    ThemeBindings::set_font(*defaultLabel, std::string(Theme::defaultLabelFont));
    ThemeBindings::set_textColor(*defaultLabel, std::string(Theme::defaultLabelColor));
    defaultLabel->setTextAlignment(alignment);
    setNeedsLayout();
}

void DefaultAddressPopup::defaultSwitched() {
    addressViewModel->isActive = defaultSwitch->isOn();
    if (defaultSwitch->isOn()) setCheckState(true);
}

void DefaultAddressPopup::showDefaultState() {
    configureDefaultSwitch(addressViewModel ? addressViewModel->isActive : true);
    if (addressViewModel) configureDefaultLabel();
}

void DefaultAddressPopup::setViewLocation(Location location) {
    viewLocation_ = location;
    if (location == Location::Profile) return;
    // The registration screen moves its own content over the keyboard.
    stopFollowingKeyboard();
    isNewAddress = true;
    name->setHidden(true);
    defaultStack->setHidden(true);
    setCheckState(true);
    setNeedsLayout();
}

void DefaultAddressPopup::setCheckState(bool unchecked) {
    checkState_ = unchecked;
    if (unchecked) {
        zipCodeTitle->setHidden(true);
        zipCode->setHidden(true);
        infoText->setHidden(true);
        changeOkTitle(Texts::Profile::okButtonCheckText);
        return;
    }
    changeOkTitle(Texts::Profile::okButtonOkText);
    for (const auto& field : textFields) field->hideError();
}

void DefaultAddressPopup::changeOkTitle(const char* key) {
    if (const auto host = changeButtonNameDelegate.lock()) host->changeOkButtonTitle(popupText(key));
}

// --- Return key ----------------------------------------------------------------------------

bool DefaultAddressPopup::textFieldShouldReturn(ui::TextField& field) {
    recurFindNextField(field.tag(), false);
    // The walk may have moved the focus on already; the field only resigns when it still edits.
    if (field.isFirstResponder()) field.resignFirstResponder();
    return false;
}

void DefaultAddressPopup::recurFindNextField(long tag, bool findEmptyField) {
    for (long next = tag + 1;; ++next) {
        auto* found = dynamic_cast<MaterialDesignTextField*>(viewWithTag(next));
        if (!found) return;
        if (found->isHidden() || !found->isEnabled()) continue;
        if (!findEmptyField || found->text().empty()) {
            found->becomeFirstResponder();
            return;
        }
    }
}

// --- Layout --------------------------------------------------------------------------------

void DefaultAddressPopup::setupForIphone5() {
    cityRowHeight = streetRowHeight = apartmentRowHeight = rowHeight;
    switch (Utilities::checkIPhoneModel()) {
        case DeviceTypes::iphone5:
            // The small screen packs the rows tighter.
            cityRowHeight = 70;
            streetRowHeight = 60;
            apartmentRowHeight = 60;
            spaceFromTextField = 0;
            break;
        case DeviceTypes::iphonePlus: spaceFromTextField = 16; break;
        case DeviceTypes::iphone6: spaceFromTextField = 15; break;
        case DeviceTypes::iphoneX:
        case DeviceTypes::iphoneXSMAX: spaceFromTextField = 20; break;
    }
    setNeedsLayout();
}

void DefaultAddressPopup::layoutSubviews() {
    KovaAddressPopup::layoutSubviews();
    if (!laidOut_) {
        laidOut_ = true;
        setCheckState(isNewAddress);
    }
    const ui::Float width = bounds().width() - 2 * kMargin;
    ui::Float y = 8;
    titleLabel->setHidden(!showsNewAddressTitle());
    if (!titleLabel->isHidden()) {
        // Close under the popup's top: the map below keeps its room on the smallest screen.
        titleLabel->setFrame({kMargin, 4, width, kTitleHeight});
        y = 4 + kTitleHeight;
    }
    // Each field takes its share of the row: the house number, which carries the required mark
    // and the validity sign, gets more room than the apartment and the floor.
    const auto share = [this](const MaterialDesignTextField* field) {
        if (field == house.get()) return 1.25;
        if (field == floor.get()) return 0.75;
        return 1.0;
    };
    // The width a field needs for its placeholder, with a required field's sign beside it.
    const auto needed = [this](const MaterialDesignTextField& field) {
        ui::Label probe;
        probe.setFont(field.font());
        probe.setText(field.placeholder().value_or(""));
        const auto& required = mandatoryFields();
        const bool marked = std::any_of(required.begin(), required.end(), [&](const auto& f) { return f.get() == &field; });
        return probe.intrinsicContentSize().width + 2 * field.horizontalTextInset + 8 +
               (marked ? MaterialDesignTextField::kSignSide + 4 : 0);
    };
    const auto row = [&](const std::vector<std::shared_ptr<MaterialDesignTextField>>& fields, ui::Float height) {
        std::vector<std::shared_ptr<MaterialDesignTextField>> shown;
        for (const auto& field : fields) {
            if (!field->isHidden()) shown.push_back(field);
        }
        if (shown.empty()) return;
        const ui::Float gap = 12;
        const ui::Float free = width - gap * static_cast<ui::Float>(shown.size() - 1);
        double shares = 0;
        ui::Float least = 0;
        for (const auto& field : shown) {
            shares += share(field.get());
            least += needed(*field);
        }
        // What each placeholder needs first, the rest by shares; by shares alone when it cannot.
        const bool roomy = least <= free;
        // Right to left, the first field of a row stands on the right.
        ui::Float x = Utilities::isRTL() ? kMargin + width : kMargin;
        ui::Float errorRoom = 0;
        for (const auto& field : shown) {
            const ui::Float each =
                roomy ? needed(*field) + static_cast<ui::Float>((free - least) * share(field.get()) / shares)
                      : static_cast<ui::Float>(free * share(field.get()) / shares);
            if (Utilities::isRTL()) x -= each;
            field->setFrame({x, y + kFieldTop, each, kFieldHeight});
            x = Utilities::isRTL() ? x - gap : x + each + gap;
            if (field->isShowingError()) {
                const auto error = field->errorLabel().sizeThatFits({each - 2 * field->horizontalTextInset, 1000});
                errorRoom = std::max(errorRoom, std::min<ui::Float>(error.height, 2 * MaterialDesignTextField::kErrorLineHeight));
            }
        }
        // An error line of two lines hangs lower than the gap to the next row: the row makes room.
        y += std::max<ui::Float>(height, kFieldTop + kFieldHeight + 2 + errorRoom + 4);
    };
    row({name}, rowHeight);
    row({city}, cityRowHeight);
    row({street}, streetRowHeight);
    // The three short fields share a row when each placeholder fits; on a narrow screen the
    // house number takes a row of its own.
    ui::Float together = 0;
    for (const auto& field : {house, apartment, floor}) {
        if (!field->isHidden()) together += needed(*field) + (together > 0 ? 12 : 0);
    }
    if (together <= width) {
        row({house, apartment, floor}, apartmentRowHeight);
    } else {
        row({house}, rowHeight);
        row({apartment, floor}, apartmentRowHeight);
    }
    if (!zipCode->isHidden()) {
        zipCodeTitle->setFrame({kMargin, y, width / 2, 20});
        zipCode->setFrame({kMargin + width / 2, y, width / 2, 20});
        y += 24;
    }
    // An empty result line (a stored address before any check) takes no room of the form.
    if (!infoText->isHidden() && !infoText->text().empty()) {
        const auto size = infoText->sizeThatFits({width, 1000});
        infoText->setFrame({kMargin, y, width, std::max<ui::Float>(20, size.height)});
        y += infoText->frame().height() + 8;
    }
    if (!defaultStack->isHidden()) {
        defaultStack->setFrame({kMargin, y, width, 40});
        const bool withSwitch = !defaultSwitch->isHidden();
        const ui::Float labelWidth = withSwitch ? width - ui::Switch::kSize.width - 8 : width;
        const ui::Float switchX = Utilities::isRTL() ? 0 : width - ui::Switch::kSize.width;
        defaultLabel->setFrame({Utilities::isRTL() && withSwitch ? ui::Switch::kSize.width + 8 : 0, 0, labelWidth, 40});
        defaultSwitch->setFrame({switchX, (40 - ui::Switch::kSize.height) / 2, ui::Switch::kSize.width,
                                 ui::Switch::kSize.height});
        y += 48;
    }
    // The map stands right under the rows and takes the rest of the popup.
    mapViewContainer->setFrame({kMargin, y, width, std::max<ui::Float>(0, bounds().height() - y - kMargin)});
    mapView->setFrame(mapViewContainer->bounds());
    initMyLocationButton();
    initLocationManager();
    if (!mapFramed_ && mapView->bounds().width() > 0 && mapView->bounds().height() > 0) {
        mapFramed_ = true;
        // With no address point yet the map shows the streets around the device when it knows
        // where it is, else the country the addresses are in (the geocoder is asked for addresses
        // in Israel); a stored or found point moves it later. A host may mark the camera as moved
        // with no point to move it to (the default layer does), which leaves it on the world.
        if (!cameraOnPoint_ && mapView->annotations().empty()) {
            const auto status = location::LocationManager::authorizationStatus();
            const bool allowed = status == location::AuthorizationStatus::authorizedAlways ||
                                 status == location::AuthorizationStatus::authorizedWhenInUse;
            const auto device = allowed && locationManager ? locationManager->location() : std::nullopt;
            if (device) {
                mapView->setUserLocationCoordinate(device->coordinate());
                mapView->setRegion({device->coordinate(), {0.012, 0.012}}, false);
            } else {
                mapView->setRegion({{31.45, 34.95}, {4.6, 2.4}}, false);
            }
        }
    }
    if (isAddressTableViewActive && activeTextField && autocompleteView) {
        autocompleteView->setFrame(getFrameForAutoCompleteTableView(activeTextField.get()));
    }
    // The host's button reads as the check until the address passed it, on every pass: a
    // layout after a passed check must not turn it back into a check.
    if (isNewAddress) changeOkTitle(checkState_ ? Texts::Profile::okButtonCheckText : Texts::Profile::okButtonOkText);
}

// --- Saving --------------------------------------------------------------------------------

void DefaultAddressPopup::saveAllFields() {
    auto& model = *addressViewModel;
    model.zip = zipCode->text();
    model.city = city->text();
    model.floor = floor->text();
    model.house = house->text();
    model.street = street->text();
    model.apartment = apartment->text();
    model.name = name->text();
}

void DefaultAddressPopup::clearFields() {
    for (const auto& field : textFields) {
        if (field != name) field->setText(std::string());
    }
    addressViewModel->reset();
    zipCode->setText(std::string());
}

}  // namespace kartova
