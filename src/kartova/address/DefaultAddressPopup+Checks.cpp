// The address popup's suggestions as the shopper types, the rules per field and for the form,
// the server check with its result line, and the map point of the typed address.
#include "kartova/address/DefaultAddressPopup.hpp"

#include "kartova/address/AddressLocationText.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"
#include "dispatch/MainQueue.hpp"
#include "maps/Annotation.hpp"
#include "maps/MapView.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/TableViewCell.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova {
namespace {

using Texts = LocalizeManagerKeys::AddressPopup;
using Theme = AddressPopupTheme;

std::string checkText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string trimBlanks(const std::string& text, const char* blanks = " \t\n\r") {
    const auto from = text.find_first_not_of(blanks);
    if (from == std::string::npos) return std::string();
    return text.substr(from, text.find_last_not_of(blanks) - from + 1);
}

bool hasText(const MaterialDesignTextField& field) { return !trimBlanks(field.text()).empty(); }

std::shared_ptr<AddressAPILayerProtocol> addressLayer() {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    return api ? api->addressAPILayer() : nullptr;
}

/// One suggestion row.
class AddressSuggestionCell : public ui::TableViewCell {
public:
    AddressSuggestionCell() {
        label = ui::View::make<ui::Label>();
        contentView()->addSubview(label);
    }
    const char* typeName() const override { return "AddressSuggestionCell"; }
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        label->setFrame({12, 0, std::max<ui::Float>(0, bounds().width() - 24), bounds().height()});
    }
    std::shared_ptr<ui::Label> label;
};

template <class V>
rx::SignalProducer<V, KovaError> failing(KovaError error) {
    return rx::SignalProducer<V, KovaError>(
        [error](const rx::Observer<V, KovaError>& out, const rx::Lifetime&) { out.sendFailed(error); });
}

}  // namespace

// --- Fields the rules work on --------------------------------------------------------------

const std::vector<std::shared_ptr<MaterialDesignTextField>>& DefaultAddressPopup::mandatoryFields() {
    if (!mandatoryFields_) {
        const auto& model = *addressViewModel;
        mandatoryFields_.emplace();
        const std::pair<std::shared_ptr<MaterialDesignTextField>, bool> flagged[] = {
            {city, model.isCityIsMandatory()},
            {street, model.isStreetIsMandatory()},
            {house, model.isHouseIsMandatory()},
            {apartment, model.isApartmentIsMandatory()},
            {floor, model.isFloorIsMandatory()}};
        for (const auto& [field, mandatory] : flagged) {
            if (mandatory) mandatoryFields_->push_back(field);
        }
    }
    return *mandatoryFields_;
}

AutoCompleteAddressData DefaultAddressPopup::requestFor(MaterialDesignTextField& field) const {
    AutoCompleteAddressData data;
    data.city = city->text();
    data.street = street->text();
    data.house = house->text();
    data.searchTerm = field.relativeField == "street" ? AddressSearchTerm::street
                      : field.relativeField == "house" ? AddressSearchTerm::house
                                                       : AddressSearchTerm::city;
    data.searchField = field.text();
    return data;
}

// --- Suggestions ---------------------------------------------------------------------------

void DefaultAddressPopup::configureAutocompleteTableViewSettings() {
    autocompleteView = ui::View::make<ui::TableView>(ui::Rect{});
    autocompleteView->setDataSource(this);
    autocompleteView->setDelegate(this);
    autocompleteView->setAccessibilityIdentifier("DefaultAddressPopup_autocompleteView");
    autocompleteView->layer().setBorderWidth(1);
    autocompleteView->layer().setBorderColor(ui::Color::fromHex("#dde3e0").value_or(ui::Color::lightGray()));
    ThemeBindings::setT_backgroundColor(*autocompleteView, std::string(Theme::addressesAutocompleteBackgroundColor));
    autocompleteView->registerClass<AddressSuggestionCell>(autocompleteCellIdentifier);
}

void DefaultAddressPopup::textFieldDidChange(MaterialDesignTextField& field) {
    if (&field == city.get() || &field == street.get()) searchTyped(field);
    const auto& mandatory = mandatoryFields();
    if (std::none_of(mandatory.begin(), mandatory.end(), [&](const auto& each) { return each.get() == &field; })) return;
    if (field.text().empty()) {
        if (const auto host = readyDelegate.lock()) host->notReadyToValidate();
    }
    setCheckState(true);
    ++validationTransactionNumber;
    textFieldIsValid(field, [](bool) {});
}

void DefaultAddressPopup::searchTyped(MaterialDesignTextField& field) {
    // A keystroke makes every earlier search stale: its pause and its answer are dropped.
    if (pendingSearch_) pendingSearch_(true);
    pendingSearch_ = nullptr;
    if (searchRequest_) searchRequest_->dispose();
    searchRequest_.reset();
    const std::string typed = field.text();
    if (characterCount(typed) < 2) {
        closeAutocompleteView();
        return;
    }
    if (!field.isFirstResponder()) return;
    arrayOfValidAddresses = std::vector<std::string>{};
    if (autocompleteView) autocompleteView->reloadData();
    std::weak_ptr<ui::View> weak = weak_from_this();
    std::weak_ptr<MaterialDesignTextField> typedInto =
        std::static_pointer_cast<MaterialDesignTextField>(field.shared_from_this());
    pendingSearch_ = Utilities::delay(searchDebounceSeconds, [weak, typedInto, typed] {
        if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
            popup->pendingSearch_ = nullptr;
            popup->sendSearch(typedInto, typed);
        }
    });
}

void DefaultAddressPopup::sendSearch(std::weak_ptr<MaterialDesignTextField> typedInto, std::string typed) {
    const auto field = typedInto.lock();
    if (!field || !searchLayer_) return;
    auto request = requestFor(*field);
    request.searchField = std::move(typed);
    std::weak_ptr<ui::View> weak = weak_from_this();
    searchRequest_ = searchLayer_->autocompleteUnfailable(request)
                         .observeOn(rx::QueueScheduler::main())
                         .start(rx::Observer<AddressHints, KovaError>({.value = [weak](const AddressHints& hints) {
                             if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
                                 popup->showAnswer(hints);
                             }
                         }}));
}

void DefaultAddressPopup::showAnswer(const AddressHints& hints) {
    if (hints.suggestions.empty()) {
        if (autocompleteView) autocompleteView->reloadData();
        return;
    }
    arrayOfValidAddresses = hints.suggestions;
    if (autocompleteView) autocompleteView->reloadData();
    for (const auto& field : {city, street}) {
        if (field->relativeField != hints.searchTerm) continue;
        if (!field->selectedFromAutocomplete && field->isFirstResponder()) showTableViewData(*field);
        return;
    }
}

ui::Rect DefaultAddressPopup::getFrameForAutoCompleteTableView(MaterialDesignTextField* given) {
    MaterialDesignTextField* field = given ? given : activeTextField.get();
    if (!field) return {};
    const double factor = field == city.get() ? 0.35 : field == street.get() ? 0.25 : 0;
    const auto* line = field->underline();
    const ui::Float bottom = line ? line->frame().maxY() : field->bounds().height();
    const auto origin = field->convertPointTo({0, bottom}, this);
    return {origin.x, origin.y, field->frame().width(), static_cast<ui::Float>(factor) * frame().height()};
}

void DefaultAddressPopup::showTableViewData(MaterialDesignTextField& field) {
    if (isAddressTableViewActive || !autocompleteView) return;
    autocompleteView->setFrame(getFrameForAutoCompleteTableView(&field));
    addSubview(autocompleteView);
    bringSubviewToFront(autocompleteView.get());
    isAddressTableViewActive = true;
    switchContainerTap(false);
    if (!infoText->isHidden()) infoText->setHidden(true);
}

void DefaultAddressPopup::switchContainerTap(bool enabled) {
    // The container's keyboard-hiding tap would take the tap on a suggestion row.
    for (auto* ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        if (auto* container = dynamic_cast<PopUpContainerView*>(ancestor)) {
            container->switchTapGesture(enabled);
            return;
        }
    }
}

void DefaultAddressPopup::closeAutocompleteView() {
    if (!isAddressTableViewActive || !autocompleteView) return;
    autocompleteView->removeFromSuperview();
    isAddressTableViewActive = false;
    switchContainerTap(true);
}

long DefaultAddressPopup::numberOfRowsInSection(ui::TableView&, long) {
    return arrayOfValidAddresses ? static_cast<long>(arrayOfValidAddresses->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> DefaultAddressPopup::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<AddressSuggestionCell>(table.dequeueReusableCell(autocompleteCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row());
    const std::string text = arrayOfValidAddresses && row < arrayOfValidAddresses->size() ? (*arrayOfValidAddresses)[row] : "";
    auto& label = *cell->label;
    label.setText(text);
    ThemeBindings::set_font(label, std::string(Theme::addressesAutocompleteFont));
    label.setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    cell->setBackgroundColor(ui::Color::clear());
    cell->setAccessibilityIdentifier("DefaultAddressPopup_suggestion_" + text);
    return cell;
}

void DefaultAddressPopup::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto field = activeTextField;
    if (!field) return;
    const auto row = static_cast<std::size_t>(indexPath.row());
    field->setText(arrayOfValidAddresses && row < arrayOfValidAddresses->size() ? (*arrayOfValidAddresses)[row] : "");
    setDataTo(*field, field->text());
    field->selectedFromAutocomplete = true;
    field->resignFirstResponder();
    recurFindNextField(field->tag(), false);
    sendDidTapAutocompleteEvent(*field);
}

void DefaultAddressPopup::sendDidTapAutocompleteEvent(MaterialDesignTextField& field) {
    const char* event = &field == street.get() ? "street_autocomplete_use" : &field == city.get() ? "city_autocomplete_use" : nullptr;
    const auto manager = KovaEventManager::current();
    if (!event || !manager) return;
    for (const auto& delegate : manager->delegates()) {
        if (delegate) delegate->sendEvent(event, Json::object());
    }
}

void DefaultAddressPopup::setDataTo(MaterialDesignTextField& field, const std::string& text) {
    auto& model = *addressViewModel;
    if (&field == floor.get()) {
        model.floor = text;
    } else if (&field == name.get()) {
        model.name = text;
        updatePlaceholderForNameTextField();
    } else if (&field == apartment.get()) {
        model.apartment = text;
    } else if (&field == city.get()) {
        model.city = text;
    } else if (&field == street.get()) {
        model.street = text;
    } else if (&field == house.get()) {
        model.house = text;
    }
}

rx::SignalProducer<AutoCompleteAddressData, KovaError> DefaultAddressPopup::updateSearchTermToLastValidField(
    AutoCompleteAddressData data) {
    const auto layer = addressLayer();
    if (!layer) return handlerForUnvalidSearchValue(std::move(data));
    std::weak_ptr<ui::View> weak = weak_from_this();
    return layer->autocomplete(data)
        .flatMap(rx::FlattenStrategy::latest,
                 [data](const AddressHints& hints) {
                     const bool known = std::find(hints.suggestions.begin(), hints.suggestions.end(), data.searchField) !=
                                        hints.suggestions.end();
                     return known ? rx::SignalProducer<AutoCompleteAddressData, KovaError>::value(data)
                                  : failing<AutoCompleteAddressData>(
                                        KovaError{std::string("Bad server response"), "The JSON response was corrupted", 100500});
                 })
        .flatMapError([weak, data](const KovaError&) {
            const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock());
            return popup ? popup->handlerForUnvalidSearchValue(data)
                         : failing<AutoCompleteAddressData>(KovaError{std::nullopt, "All address details are not valid", 400});
        });
}

rx::SignalProducer<AutoCompleteAddressData, KovaError> DefaultAddressPopup::handlerForUnvalidSearchValue(
    AutoCompleteAddressData data) {
    if (data.searchTerm == AddressSearchTerm::city) {
        return failing<AutoCompleteAddressData>(KovaError{std::nullopt, "All address details are not valid", 400});
    }
    const bool fromHouse = data.searchTerm == AddressSearchTerm::house;
    data.searchTerm = fromHouse ? AddressSearchTerm::street : AddressSearchTerm::city;
    data.searchField = fromHouse ? data.street : data.city;
    return updateSearchTermToLastValidField(std::move(data));
}

// --- Editing -------------------------------------------------------------------------------

void DefaultAddressPopup::textFieldDidBeginEditing(ui::TextField& textField) {
    auto* field = dynamic_cast<MaterialDesignTextField*>(&textField);
    if (!field) return;
    activeTextField = std::static_pointer_cast<MaterialDesignTextField>(field->shared_from_this());
    textToCompare_ = field->text();
    if (field == name.get()) name->setPlaceholder(std::string());
    // Focus moving between fields under an open keyboard: the new field must clear it too.
    if (keyboardFrameEnd) makeKeyboardCalculationsAndAnimate();
}

void DefaultAddressPopup::textFieldDidEndEditing(ui::TextField& textField, ui::TextFieldDidEndEditingReason) {
    closeAutocompleteView();
    activeTextField.reset();
    auto* field = dynamic_cast<MaterialDesignTextField*>(&textField);
    if (!field) return;
    const auto clean = trimBlanks(field->text());
    if (clean != field->text()) field->setText(clean);
    if (textToCompare_ && *textToCompare_ == clean) {
        updatePlaceholderForNameTextField();
    } else {
        setDataTo(*field, clean);
        wasChanged = true;
        setCheckState(true);
    }
    const auto held = std::static_pointer_cast<MaterialDesignTextField>(field->shared_from_this());
    if (field == city.get() || field == street.get()) {
        checkEndedField(held);
    } else {
        // Only a field the retailer requires is marked: an empty optional field is fine.
        const auto& mandatory = mandatoryFields();
        if (std::find(mandatory.begin(), mandatory.end(), held) != mandatory.end()) {
            field->isTextValid = hasText(*field);
            field->showValidationView(field->isTextValid);
            if (field->isTextValid) {
                field->hideError();
            } else {
                field->showError();
            }
        }
    }
    validate(false, [](bool, bool) {});
}

bool DefaultAddressPopup::shouldChangeCharacters(ui::TextField&, ui::TextRange, const std::string& replacement) {
    const auto field = activeTextField;
    if (!field) return true;
    resetValidationStateForFields(*field);
    if (field == city || field == street) field->selectedFromAutocomplete = false;
    if ((field == house || field == floor) && !replacement.empty()) {
        if (replacement.find_first_not_of("0123456789.") != std::string::npos) return trimBlanks(replacement).empty();
    }
    return true;
}

void DefaultAddressPopup::resetValidationStateForFields(MaterialDesignTextField& from) {
    const std::vector<std::shared_ptr<MaterialDesignTextField>> searched{city, street};
    const std::size_t start = &from == street.get() ? 1 : 0;
    for (std::size_t i = start; i < searched.size(); ++i) {
        searched[i]->removeValidationView();
        searched[i]->hideError();
        searched[i]->isTextValid = true;
    }
}

// --- Rules ---------------------------------------------------------------------------------

bool DefaultAddressPopup::validateCity(const MaterialDesignTextField& field) {
    if (field.text().empty()) return false;
    // A plain scan: an expression engine recurses per character and a pasted text overflows it.
    const std::string& text = field.text();
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool DefaultAddressPopup::checkIfTextFieldValid(MaterialDesignTextField& field,
                                                const std::optional<std::vector<std::string>>& validValues,
                                                const std::optional<CityIndicators>& indicators) const {
    if (&field == street.get() && indicators && !indicators->hasStreets) return true;
    if (&field != city.get() && &field != street.get()) return true;
    if (!validValues) return false;
    return std::find(validValues->begin(), validValues->end(), field.text()) != validValues->end();
}

bool DefaultAddressPopup::validateEmptyFields(bool showingError) {
    const auto& mandatory = mandatoryFields();
    bool all = true;
    for (const auto& field : mandatory) {
        const bool filled = hasText(*field);
        all = all && filled;
        if (!showingError) continue;
        field->isTextValid = filled;
        field->showValidationView(filled);
        if (filled) {
            field->hideError();
        } else {
            field->showError();
        }
    }
    return all;
}

bool DefaultAddressPopup::validateFields(bool withAddressLocation, bool showErrors) {
    if (!validateEmptyFields(showErrors)) return false;
    if (!validateCity(*city) || !validateCity(*street)) return false;
    if (!addressViewModel->isLocationIsMandatory()) return true;
    if (withAddressLocation && (!addressViewModel->location || addressViewModel->location->empty())) {
        if (showErrors) {
            showLocationValidationAlert();
            ViewAnimations::shakeFor(*this, 2);
        }
        return false;
    }
    return true;
}

void DefaultAddressPopup::showLocationValidationAlert() {
    auto alert = ui::AlertController::make(checkText(Texts::validationAlertTitle), checkText(Texts::validationAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(checkText(Texts::validationAlertOk), ui::AlertAction::Style::defaultStyle));
    Utilities::showAlert(alert);
    for (const auto& field : {city, street, house}) field->showError();
}

void DefaultAddressPopup::textFieldIsValid(MaterialDesignTextField& field, std::function<void(bool)> completion) {
    if (textToCompare_ && *textToCompare_ == field.text()) return;
    if (&field == city.get()) {
        const bool valid = validateCity(field);
        if (valid) {
            field.hideError();
        } else {
            field.showError();
        }
        setCheckState(true);
        if (completion) completion(valid);
    } else if (&field == street.get() || &field == house.get() || &field == apartment.get() || &field == floor.get()) {
        setCheckState(true);
        if (completion) completion(hasText(field));
    } else if (completion) {
        completion(false);
    }
    const bool ok = validateFields(addressViewModel->isLocationIsMandatory(), false);
    if (const auto host = readyDelegate.lock()) {
        if (ok) {
            host->readyToValidate();
        } else {
            host->notReadyToValidate();
        }
    }
}

void DefaultAddressPopup::checkEndedField(const std::shared_ptr<MaterialDesignTextField>& field) {
    // A newer end of editing (of either field) replaces the check still running.
    if (fieldCheck_) fieldCheck_->dispose();
    std::weak_ptr<ui::View> weak = weak_from_this();
    std::weak_ptr<MaterialDesignTextField> checked = field;
    updateValidationState(field, [weak, checked] {
        const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock());
        const auto field = checked.lock();
        if (!popup || !field) return;
        const bool streetTyped = hasText(*popup->street);
        if (!field->isTextValid) {
            if (field == popup->city && streetTyped) {
                popup->street->isTextValid = false;
                popup->street->showValidationView(false);
                popup->street->showError();
            }
            popup->setCheckState(true);
        } else if (field == popup->city && streetTyped) {
            popup->updateValidationState(popup->street);
        }
    });
}

void DefaultAddressPopup::updateValidationState(const std::shared_ptr<MaterialDesignTextField>& field,
                                                std::function<void()> done) {
    const auto layer = searchLayer_ ? searchLayer_ : addressLayer();
    if (!layer) return;
    std::weak_ptr<ui::View> weak = weak_from_this();
    std::weak_ptr<MaterialDesignTextField> checked = field;
    auto run = layer->autocompleteUnfailable(requestFor(*field))
                   .observeOn(rx::QueueScheduler::main())
                   .start(rx::Observer<AddressHints, KovaError>({.value = [weak, checked, done](const AddressHints& hints) {
                       const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock());
                       const auto field = checked.lock();
                       if (!popup || !field) return;
                       // The shopper came back to the field: the answer is for an old text.
                       if (popup->activeTextField == field) return;
                       const bool valid = popup->checkIfTextFieldValid(*field, hints.suggestions, hints.indicators);
                       field->isTextValid = valid;
                       field->showValidationView(valid);
                       if (valid) {
                           field->hideError();
                       } else {
                           field->showError();
                       }
                       popup->sendCityValidationEventUpdate(valid);
                       if (done) done();
                   }}));
    if (done) {
        fieldCheck_ = run;
    } else {
        disposables_.push_back(run);
    }
}

void DefaultAddressPopup::sendCityValidationEventUpdate(bool isValid) {
    const auto manager = KovaEventManager::current();
    if (!manager) return;
    const CityValidationEvent event(CityValidationEvent::CityValidationEventParams(isValid), KovaEventInfo::make());
    for (const auto& delegate : manager->delegates()) {
        if (delegate) delegate->sendEvent(event);
    }
}

// --- The server check ----------------------------------------------------------------------

void DefaultAddressPopup::validate(bool showErrors, std::function<void(bool, bool)> completion) {
    const auto done = [completion](bool valid, bool accepted) {
        if (completion) completion(valid, accepted);
    };
    const long transaction = validationTransactionNumber;
    const bool locationFlag = addressViewModel->isLocationIsMandatory();
    if (!validateFields(locationFlag, showErrors)) {
        setCheckState(true);
        return done(false, false);
    }
    if (!checkState_) return done(true, true);
    zipCodeTitle->setHidden(true);
    zipCode->setHidden(true);
    infoText->setHidden(true);
    UserAddress typed;
    typed.set("addressId", addressViewModel->addressId);
    addressViewModel->updateDataFor(typed);
    if (typed.checkIfAddressExists()) {
        showMessageForExistAddress();
        return done(false, false);
    }
    const long check = ++serverCheckNumber_;
    std::weak_ptr<ui::View> weak = weak_from_this();
    const auto answered = [weak, check, done](bool valid, bool accepted) {
        if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
            popup->answeredCheckNumber_ = std::max(popup->answeredCheckNumber_, check);
        }
        done(valid, accepted);
    };
    checkAddressStatus([weak, transaction, check, locationFlag, done = answered](std::optional<AddressValidationStatus> status) {
        const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock());
        // Every check ends with one answer to its caller, even when the popup went away or a
        // newer check took its place.
        if (!popup || check != popup->serverCheckNumber_) return done(false, false);
        if (!status) {
            popup->setCheckState(true);
            popup->showServiceUnavailable();
            return done(false, false);
        }
        if (transaction != popup->validationTransactionNumber || !popup->validateFields(locationFlag, false)) {
            popup->setCheckState(true);
            return done(false, false);
        }
        const auto accepted = *status;
        popup->updateValidationMessage(accepted, [weak, accepted, done] {
            const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock());
            if (!popup) return done(false, false);
            const bool ok = accepted.kind == AddressValidationStatus::Kind::valid ||
                            (accepted.kind == AddressValidationStatus::Kind::outOfDeliveryArea &&
                             popup->viewLocation_ == Location::Registration);
            popup->setCheckState(!ok);
            if (!ok) return done(false, false);
            if (const auto host = popup->readyDelegate.lock()) host->addressWasValidated();
            done(true, false);
        });
    });
}

void DefaultAddressPopup::checkAddressStatus(std::function<void(std::optional<AddressValidationStatus>)> completion) {
    Json parameters = Json::object();
    const auto& model = *addressViewModel;
    if (model.city) parameters["city"] = *model.city;
    if (model.street) parameters["street"] = *model.street;
    if (model.house) parameters["house"] = *model.house;
    const auto layer = addressLayer();
    if (!layer) return completion(std::nullopt);
    layer->validateAddress(parameters, [completion](bool success, std::optional<Json> answer,
                                                    std::optional<PlatformError> error) {
        if (success && answer) {
            completion(AddressValidationStatus::fromJson(*answer).value_or(AddressValidationStatus::notFound()));
            return;
        }
        // An answer the server gave but that names no known result is a "not found"; no answer
        // at all (no connection, a server error, a body that is not JSON, no check in this
        // variant) says nothing about the address.
        if (error && error->code == 404 && error->domain == AddressValidationStatus::unknownAnswerDomain) {
            completion(AddressValidationStatus::notFound());
            return;
        }
        completion(std::nullopt);
    });
}

void DefaultAddressPopup::updateValidationMessage(const AddressValidationStatus& status, std::function<void()> closing) {
    const bool registration = viewLocation_ == Location::Registration;
    auto& model = *addressViewModel;
    const auto line = [this](const char* text, const char* colour) {
        ThemeBindings::set_text(*infoText, std::string(text));
        ThemeBindings::set_textColor(*infoText, std::string(colour));
    };
    const auto hideZip = [this] {
        zipCodeTitle->setHidden(true);
        zipCode->setHidden(true);
    };
    bool afterMap = false;
    switch (status.kind) {
        case AddressValidationStatus::Kind::valid:
            zipCode->setText(status.zip.value_or(""));
            model.zip = status.zip;
            isDeliveryAvailable = true;
            line(registration ? Texts::Registration::infoTextSuccessText : Texts::Profile::infoTextSuccessText,
                 Theme::infoTextSuccessColor);
            afterMap = true;
            break;
        case AddressValidationStatus::Kind::outOfDeliveryArea:
            zipCode->setText(status.zip.value_or(""));
            model.zip = status.zip;
            isDeliveryAvailable = false;
            if (registration) {
                line(Texts::Registration::infoTextSuccessText, Theme::infoTextSuccessColor);
                afterMap = true;
            } else {
                hideZip();
                ThemeBindings::set_text(*infoText, std::nullopt);
                ThemeBindings::set_textColor(*infoText, std::string(Theme::infoTextErrorColor));
                ui::AttributedString message;
                if (auto icon = ResourceManager::shared().UIImageBy(Theme::infoTextNoDeliveryIcon, true)) {
                    ui::TextAttributes attachment;
                    const auto size = icon->size();
                    attachment.attachment = ui::TextAttachment{icon, {0, -3.5, size.width, size.height}};
                    message.append(ui::AttributedString(ui::TextAttachment::kReplacementCharacter, attachment));
                }
                message.append(ui::AttributedString("  " + checkText(Texts::Profile::infoTextNoDeliveryText)));
                infoText->setAttributedText(message);
            }
            break;
        case AddressValidationStatus::Kind::notFound:
            zipCode->setText(std::string());
            isDeliveryAvailable = false;
            hideZip();
            line(registration ? Texts::Registration::infoTextAddressNotFoundText : Texts::Profile::infoTextAddressNotFoundText,
                 Theme::infoTextErrorColor);
            for (const auto& field : mandatoryFields()) field->removeValidationView();
            break;
    }
    if (afterMap) {
        exctractCoordinatesAndZoomIn([closing](bool) { closing(); });
    } else {
        closing();
    }
    // The closing step may hide the line again (an unaccepted address); the result stays in view.
    std::weak_ptr<ui::View> weak = weak_from_this();
    dispatch::DispatchQueue::main().async([weak] {
        if (const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock())) {
            popup->infoText->setHidden(false);
            popup->setNeedsLayout();
        }
    });
}

void DefaultAddressPopup::showServiceUnavailable() {
    ThemeBindings::set_text(*infoText, std::string(Texts::Profile::infoTextServiceUnavailableText));
    ThemeBindings::set_textColor(*infoText, std::string(Theme::infoTextErrorColor));
    infoText->setHidden(false);
    setNeedsLayout();
}

void DefaultAddressPopup::showMessageForExistAddress() {
    ThemeBindings::set_text(*infoText, std::string(Texts::Profile::infoTextAddressExistsText));
    ThemeBindings::set_textColor(*infoText, std::string(Theme::infoTextErrorColor));
    infoText->setHidden(false);
    setNeedsLayout();
}

// --- Map -----------------------------------------------------------------------------------

std::string DefaultAddressPopup::geocodingQuery() const {
    return house->text() + " " + street->text() + ", " + city->text() + ", Israel " + zipCode->text();
}

void DefaultAddressPopup::exctractCoordinatesAndZoomIn(std::function<void(bool)> completion) {
    if (street->text().empty()) return completion(false);
    geocoder_ = std::make_shared<location::Geocoder>();
    std::weak_ptr<ui::View> weak = weak_from_this();
    geocoder_->geocodeAddressString(geocodingQuery(), [weak, completion](std::optional<std::vector<location::Placemark>> places,
                                                                        std::optional<location::GeocodeError>) {
        const auto popup = std::static_pointer_cast<DefaultAddressPopup>(weak.lock());
        if (!popup || !places || places->empty() || !places->front().location()) return completion(false);
        const auto coordinate = places->front().location()->coordinate();
        popup->alreadyAnimated = false;
        popup->animateToLocation(coordinate);
        popup->mapView->removeAnnotations(popup->mapView->annotations());
        popup->putAnnotationOnChosenLocation(coordinate);
        popup->addressViewModel->location = locationText(coordinate);
        completion(true);
    });
}

void DefaultAddressPopup::animateToLocation(const std::optional<maps::LocationCoordinate2D>& coordinate) {
    if (!coordinate || alreadyAnimated) return;
    if (!checkState_ && isNewAddress) return;
    maps::MapCamera camera;
    camera.centerCoordinate = *coordinate;
    camera.altitude = 2000;
    mapView->setCamera(camera, true);
    alreadyAnimated = true;
    cameraOnPoint_ = true;
}

void DefaultAddressPopup::putAnnotationOnChosenLocation(const maps::LocationCoordinate2D& coordinate) {
    const auto title = city->text().empty() ? std::nullopt : std::optional<std::string>(city->text());
    mapView->addAnnotation(std::make_shared<maps::PointAnnotation>(coordinate, title));
}

}  // namespace kartova
