#include "kartova/profile/CreditCardPopupView.hpp"

#include "kartova/elements/extensions/DatePickerExtensions.hpp"
#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeKeysCreditCardPopup.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/Date.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Toolbar.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kartova {
namespace {

using Texts = LocalizeManagerKeys::CreditCardPopup;
using Theme = keys::theme::CreditCardPopupScreen;

constexpr const char* kCardPopupPrefix = "CreditCardPopup.";
constexpr const char* kValidDateFormat = "MM/yy";
constexpr std::size_t kMaxCvvDigits = 4;

struct FieldKeys {
    const char* prefix;
    const char* textFont;
    const char* placeholderFont;
};

bool isMasked(const std::string& text, char mask) { return text.empty() || text.find(mask) != std::string::npos; }

std::string textOf(const ui::TextField& field) { return field.text(); }

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string digitsOf(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    return digits;
}

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The check digit every payment card number carries.
bool passesLuhn(const std::string& digits) {
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit = *it - '0';
        if (doubled) {
            digit *= 2;
            if (digit > 9) digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return !digits.empty() && sum % 10 == 0;
}

// "MM/yy" of a month that has not ended yet.
bool isCurrentValidity(const std::string& text) {
    int month = 0, year = 0;
    char slash = 0;
    if (text.size() != 5 || std::sscanf(text.c_str(), "%2d%c%2d", &month, &slash, &year) != 3 || slash != '/') return false;
    if (month < 1 || month > 12) return false;
    const auto now = foundation::Calendar().components(foundation::Date::now());
    const int fullYear = 2000 + year;
    return fullYear > now.year || (fullYear == now.year && month >= now.month);
}

}  // namespace

void CreditCardPopupView::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto popup = ui::View::make<CreditCardPopupView>();
        popup->setAccessibilityIdentifier("CreditCardPopupView");
        popup->containerForImage = ui::View::make<ui::View>();
        popup->defaultCardImage = ui::View::make<ui::ImageView>();
        popup->openScannerButton = ui::View::make<ui::Button>();
        popup->containerForImage->addSubview(popup->defaultCardImage);
        popup->containerForImage->addSubview(popup->openScannerButton);
        popup->addSubview(popup->containerForImage);
        for (auto* field : {&popup->firstName, &popup->lastName, &popup->creditCardNumber, &popup->cvv,
                            &popup->validDate, &popup->passportId}) {
            *field = MaterialLikeTextFields::make();
            popup->addSubview(*field);
        }
        popup->creditCardNumber->setKeyboardType(ui::KeyboardType::numberPad);
        popup->cvv->setKeyboardType(ui::KeyboardType::numberPad);
        popup->passportId->setKeyboardType(ui::KeyboardType::numberPad);
        popup->cvv->setSecureTextEntry(true);
        return popup;
    });
}

std::shared_ptr<CreditCardPopupView> CreditCardPopupView::initCreditCardPopupView(const std::optional<Json>& creditCard) {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(nibName)) return nullptr;
    auto popup = registry.loadNib<CreditCardPopupView>(nibName);
    if (!popup) return nullptr;
    if (creditCard) {
        popup->creditCardJson_ = *creditCard;
        popup->setAdressJSONtoViewForInit(*creditCard, *popup);
        popup->isNew = false;
    }
    return popup;
}

CreditCardPopupView::CreditCardPopupView() = default;

CreditCardPopupView::~CreditCardPopupView() {
    for (const auto& field : textFields) field->setDelegate(nullptr);
}

std::string CreditCardPopupView::maskedNumber(const Json& json) {
    const auto digits = json.is_object() ? json.find("lastDigits") : json.end();
    if (digits == json.end() || !digits->is_string()) return "";
    return CreditCardCellViewModel::maskedNumber(digits->get<std::string>()).value_or("");
}

void CreditCardPopupView::setAdressJSONtoViewForInit(const Json& json, CreditCardPopupView& view) {
    // A stored card's number field shows its masked digits (its name is no number).
    if (view.creditCardNumber) view.creditCardNumber->setText(maskedNumber(json));
    if (view.validDate) {
        const auto date = json.is_object() ? json.find("cardExpirationDate") : json.end();
        view.validDate->setText(date != json.end() && date->is_string() ? date->get<std::string>() : "");
    }
}

void CreditCardPopupView::awakeFromNib() {
    ui::View::awakeFromNib();
    setTextFields();
    setScanCardButton();
    if (defaultCardImage) defaultCardImage->setImage(Utilities::getImage("EmptyTopCardTypeImage"));
    // The grouped-table background of the system.
    if (containerForImage) containerForImage->setBackgroundColor(ui::Color::rgb255(239, 239, 244));
    applyPlaceholders();
    addReturnKeyOnKeyboard();
    ThemeBindings::setT_backgroundColor(*this, std::string(Theme::backgroundColor));
    creditCardViewProtocol = this;
}

void CreditCardPopupView::setTextFields() {
    textFields.clear();
    for (const auto& field : {firstName, lastName, creditCardNumber, cvv, validDate, passportId}) {
        if (field) textFields.push_back(field);
    }
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        auto& field = *textFields[i];
        field.setTag(firstFieldTag + static_cast<long>(i));
        field.setReturnKeyType(ui::ReturnKeyType::next);
        field.setDelegate(this);
        ThemeBindings::set_tintColor(field, std::string(keys::theme::KovaPopup::textCursorColor));
        field.animateViewsForTextEntry();
    }
    if (passportId) passportId->setHidden(true);
    if (!textFields.empty()) textFields.back()->setReturnKeyType(ui::ReturnKeyType::done);
    applyTextFieldsThemes();
}

void CreditCardPopupView::applyTextFieldsThemes() {
    const std::pair<ui::MaterialLikeTextField*, FieldKeys> fields[] = {
        {firstName.get(), {"FirstName", "FieldTextFont", "FieldPlaceholderFont"}},
        {lastName.get(), {"LastName", "FieldTextFont", "FieldPlaceholderFont"}},
        // The number's fonts are named apart.
        {creditCardNumber.get(), {"CardNumber", "FieldTextCFont", "FieldPlaceholderCFont"}},
        {cvv.get(), {"Cvv", "FieldTextFont", "FieldPlaceholderFont"}},
        {validDate.get(), {"ValidDate", "FieldTextFont", "FieldPlaceholderFont"}},
        {passportId.get(), {"PassportId", "FieldTextFont", "FieldPlaceholderFont"}},
    };
    for (const auto& [field, names] : fields) {
        if (!field) continue;
        const std::string key = std::string(kCardPopupPrefix) + names.prefix;
        ThemeBindings::set_borderActiveColor(*field, key + "FieldActiveBorderColor");
        ThemeBindings::set_borderInactiveColor(*field, key + "FieldInactiveBorderColor");
        ThemeBindings::set_font(*field, key + names.textFont);
        ThemeBindings::set_font(field->placeholderLabel(), key + names.placeholderFont);
        ThemeBindings::set_textColor(*field, key + "FieldTextColor");
        // The field paints its placeholder label itself, so the colour goes to the field.
        ThemeBindings::set_placeholderColor(*field, key + "FieldPlaceholderColor");
    }
}

void CreditCardPopupView::setScanCardButton() {
    if (!openScannerButton) return;
    openScannerButton->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    openScannerButton->setImage(Utilities::getImage("ScanCreditCardImage"), ui::controlStateNormal);
    openScannerButton->setAccessibilityIdentifier("CreditCardPopupView_scanButton");
    openScannerButton->addTarget(this, [this](ui::Control&) { scanCreditCard(); }, ui::touchUpInside);
}

void CreditCardPopupView::applyPlaceholders() {
    const auto& resources = ResourceManager::shared();
    const std::pair<ui::MaterialLikeTextField*, const char*> placeholders[] = {
        {firstName.get(), Texts::firstNamePlaceholder}, {lastName.get(), Texts::lastNamePlaceholder},
        {creditCardNumber.get(), Texts::creditCardNumber}, {cvv.get(), Texts::cvvPlaceholder},
        {validDate.get(), Texts::validDatePlaceholder},    {passportId.get(), Texts::passportIdPlaceholder},
    };
    for (const auto& [field, key] : placeholders) {
        if (field) field->setPlaceholder(resources.LocalizedStringBy(key));
    }
    const char* identifiers[] = {"firstName", "lastName", "creditCardNumber", "cvv", "validDate", "passportId"};
    for (std::size_t i = 0; i < textFields.size() && i < std::size(identifiers); ++i) {
        textFields[i]->setAccessibilityIdentifier(std::string("CreditCardPopupView_") + identifiers[i]);
    }
}

void CreditCardPopupView::addReturnKeyOnKeyboard() {
    auto toolbar = ui::View::make<ui::Toolbar>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 50});
    auto done = ui::BarButtonItem::withTitle(ResourceManager::shared().LocalizedStringBy(Texts::doneText),
                                             ui::BarButtonItem::Style::done,
                                             [this](ui::BarButtonItem&) { nextButtonAction(); });
    done->setTintColor(ui::Color::black());
    done->setAccessibilityIdentifier("CreditCardPopupView_nextButton");
    toolbar->setItems({ui::BarButtonItem::flexibleSpace(), done, ui::BarButtonItem::flexibleSpace()});
    toolbar->sizeToFit();
    if (cvv) cvv->setInputAccessoryView(toolbar);
    if (creditCardNumber) creditCardNumber->setInputAccessoryView(toolbar);
}

void CreditCardPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const ui::Float margin = 20, gap = 16, row = 52;
    // The popup fills the screen: the card panel takes the room the three rows of fields leave.
    const ui::Float imageHeight = std::clamp<ui::Float>(size.height * 0.42, 120, 260);
    const ui::Float pitch = std::clamp<ui::Float>((size.height - imageHeight - 24) / 3.5, row + 8, 84);
    const bool rtl = Utilities::isRTL();
    if (containerForImage) containerForImage->setFrame({0, 0, size.width, imageHeight});
    if (defaultCardImage) {
        // An empty card of the real proportions in the middle of its panel, the scan button
        // beside it on the trailing side.
        const ui::Float side = 44;
        const ui::Float width = std::min<ui::Float>((imageHeight - 32) * 85.6 / 54, size.width - 2 * (margin + side + 8));
        const ui::Float height = width * 54 / 85.6;
        defaultCardImage->setFrame({(size.width - width) / 2, (imageHeight - height) / 2, width, height});
        if (openScannerButton) {
            const auto card = defaultCardImage->frame();
            const ui::Float x = rtl ? (card.minX() - side) / 2 : card.maxX() + (size.width - card.maxX() - side) / 2;
            openScannerButton->setFrame({x, card.maxY() - side, side, side});
        }
    }
    const ui::Float half = (size.width - 2 * margin - gap) / 2;
    // Side by side pairs start on the reading side.
    const ui::Float first = rtl ? margin + half + gap : margin, second = rtl ? margin : margin + half + gap;
    ui::Float y = imageHeight + 24;
    if (firstName) firstName->setFrame({first, y, half, row});
    if (lastName) lastName->setFrame({second, y, half, row});
    y += pitch;
    if (creditCardNumber) creditCardNumber->setFrame({margin, y, size.width - 2 * margin, row});
    y += pitch;
    if (cvv) cvv->setFrame({second, y, half, row});
    if (validDate) validDate->setFrame({first, y, half, row});
    if (passportId) passportId->setFrame({margin, y + pitch, size.width - 2 * margin, row});
}

void CreditCardPopupView::nextButtonAction() {
    if (cvv && cvv->isFirstResponder()) {
        if (validDate) validDate->becomeFirstResponder();
        return;
    }
    if (creditCardNumber && creditCardNumber->isFirstResponder() && cvv) cvv->becomeFirstResponder();
}

bool CreditCardPopupView::textFieldShouldReturn(ui::TextField& field) {
    if (auto* next = dynamic_cast<ui::MaterialLikeTextField*>(viewWithTag(field.tag() + 1))) next->becomeFirstResponder();
    if (field.tag() - firstFieldTag == static_cast<long>(textFields.size()) - 1) field.resignFirstResponder();
    return false;
}

bool CreditCardPopupView::textFieldShouldBeginEditing(ui::TextField& field) {
    if (validDate && &field == validDate.get()) {
        TextFieldDatePicker::showCardExpiredDatePicker(validDate, kValidDateFormat, nullptr);
    }
    textToCompare = field.text();
    if ((validDate && &field == validDate.get()) || (cvv && &field == cvv.get())) {
        if (isMasked(field.text(), 'X')) field.setText("");
        return true;
    }
    // A stored card's number cannot be changed.
    if (creditCardNumber && &field == creditCardNumber.get()) return isNew;
    return true;
}

void CreditCardPopupView::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (!dynamic_cast<ui::MaterialLikeTextField*>(&field)) return;
    if (!isNew) {
        if (creditCardNumber && &field == creditCardNumber.get() && isMasked(field.text(), 'X')) {
            field.setText(maskedNumber(creditCardJson_));
        } else if (cvv && &field == cvv.get() && isMasked(field.text(), '*')) {
            field.setText("");
        }
    }
    if (textToCompare != field.text()) wasChanged = true;
}

bool CreditCardPopupView::shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) {
    // The month and year come from the picker.
    if (validDate && &field == validDate.get()) return false;
    const bool number = creditCardNumber && &field == creditCardNumber.get();
    const bool code = cvv && &field == cvv.get();
    const bool identity = passportId && &field == passportId.get();
    if (!number && !code && !identity) return true;
    if (!allDigits(replacement)) return false;
    const std::size_t limit = number ? maxNumberOfCharacters : code ? kMaxCvvDigits : 9;
    // Digits are one UTF-16 unit each, so the range counts characters here.
    const std::size_t current = textOf(field).size();
    const std::size_t removed = std::min(range.length, current);
    return current - removed + replacement.size() <= limit;
}

void CreditCardPopupView::scanCreditCard() {
    if (creditCardViewProtocol) creditCardViewProtocol->openScanner();
}

void CreditCardPopupView::openScanner() {
    auto* window = ui::Application::shared().keyWindow();
    auto root = window ? std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()) : nullptr;
    if (!root) return;
    auto scanner = std::make_shared<services::CardScannerViewController>(this);
    root->present(scanner, true);
}

void CreditCardPopupView::userDidProvideCard(services::CardScannerViewController& scanner,
                                             const std::optional<services::ScannedCard>& card) {
    if (card) {
        if (card->cvv && cvv) cvv->setText(*card->cvv);
        if (card->cardholderName) {
            std::vector<std::string> pieces;
            std::size_t start = 0;
            const auto& name = *card->cardholderName;
            while (true) {
                const auto space = name.find(' ', start);
                pieces.push_back(name.substr(start, space == std::string::npos ? std::string::npos : space - start));
                if (space == std::string::npos) break;
                start = space + 1;
            }
            const bool empty = name.empty();
            if (firstName) firstName->setText(empty ? "" : pieces.front());
            if (lastName) lastName->setText(empty ? "" : pieces.back());
        }
        if (validDate && card->expiryMonth >= 1 && card->expiryMonth <= 12 && card->expiryYear > 0) {
            char text[8];
            std::snprintf(text, sizeof text, "%02d/%02d", card->expiryMonth, card->expiryYear % 100);
            validDate->setText(std::string(text));
        }
        // A stored card keeps its number; a new one takes the scanned digits.
        if (isNew && card->cardNumber && creditCardNumber) {
            auto digits = digitsOf(*card->cardNumber);
            if (digits.size() > maxNumberOfCharacters) digits.resize(maxNumberOfCharacters);
            creditCardNumber->setText(digits);
        }
        for (const auto& field : textFields) field->animateViewsForTextEntry();
    }
    scanner.dismiss(true);
}

void CreditCardPopupView::userDidCancel(services::CardScannerViewController& scanner) { scanner.dismiss(true); }

std::optional<NewCreditCard> CreditCardPopupView::validatedValues() {
    NewCreditCard values;
    values.firstName = firstName ? trimmed(textOf(*firstName)) : "";
    values.lastName = lastName ? trimmed(textOf(*lastName)) : "";
    values.cardNumber = creditCardNumber ? digitsOf(textOf(*creditCardNumber)) : "";
    values.cvv = cvv ? textOf(*cvv) : "";
    values.expirationDate = validDate ? textOf(*validDate) : "";
    values.idNumber = passportId ? textOf(*passportId) : "";
    const std::pair<ui::MaterialLikeTextField*, bool> checks[] = {
        {firstName.get(), !values.firstName.empty()},
        {lastName.get(), !values.lastName.empty()},
        {creditCardNumber.get(), values.cardNumber.size() >= 12 && passesLuhn(values.cardNumber)},
        {cvv.get(), (values.cvv.size() == 3 || values.cvv.size() == 4) && allDigits(values.cvv)},
        {validDate.get(), isCurrentValidity(values.expirationDate)},
    };
    bool valid = true;
    for (const auto& [field, ok] : checks) {
        if (!field) continue;
        if (ok) {
            field->hideError();
        } else {
            // The field's own error text: the language's "fill this in" line.
            field->showError("");
            valid = false;
        }
    }
    return valid ? std::optional(values) : std::nullopt;
}

}  // namespace kartova
