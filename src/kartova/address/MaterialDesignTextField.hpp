#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/resources/ThemeBoundElement.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextInputMode.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class MaterialDesignTextField;

/// The look of a material text field: placeholder and error line fonts and the colours of its
/// states. The field reads it when it draws.
struct MaterialTextInputController {
    std::optional<ui::Font> inlinePlaceholderFont;
    std::optional<ui::Font> leadingUnderlineLabelFont;
    std::optional<ui::Color> activeColor;
    std::optional<ui::Color> normalColor;
    std::optional<ui::Color> floatingPlaceholderNormalColor;
    std::optional<ui::Color> floatingPlaceholderActiveColor;
    std::optional<ui::Color> inlinePlaceholderColor;
    std::optional<ui::Color> errorColor;
    /// The placeholder floats above a filled field, at this scale of its font, so a filled
    /// field still says what it holds; fields whose placeholder stays inside switch it off.
    bool isFloatingPlaceholderEnabled = true;
    double floatingPlaceholderScale = 0.875;
    /// False: the placeholder never takes the error colour while an error shows.
    bool showPlaceholderError = false;
};

/// Whoever is the field's text field delegate may decide the validity sign at its end.
class TextFieldValidationTrailingViewDelegate {
public:
    virtual ~TextFieldValidationTrailingViewDelegate() = default;
    virtual bool textFieldShouldShowValidationSign(MaterialDesignTextField& field) = 0;
    /// Calls `completion` with the field's validity, now or later, on the main thread.
    virtual void textFieldIsValid(MaterialDesignTextField& field, std::function<void(bool)> completion) = 0;
    /// The sign for `isValid`; none gives the default sign.
    virtual std::shared_ptr<ui::View> validationSignView(bool /*isValid*/, MaterialDesignTextField& /*field*/) {
        return nullptr;
    }
    virtual void textFieldIsEmpty(MaterialDesignTextField& /*field*/) {}
};

/// The SDK's form field: an underline, a placeholder that may float above the text, an error
/// line under the underline and a validity sign at its end. Made from code it styles itself from
/// the theme's "MaterialDesignTextField" element and takes its default error text from the
/// language files. Main thread only.
class MaterialDesignTextField : public ui::TextField, public ThemeBoundElement {
public:
    static constexpr const char* elementKey = "MaterialDesignTextField";
    static constexpr const char* defaultErrorTextKey = "MaterialDesignTextField.ErrorText";
    static constexpr const char* validImageKey = "MaterialDesignTextField.ValidImage";
    static constexpr const char* invalidImageKey = "MaterialDesignTextField.InvalidImage";
    static constexpr ui::Float kSignSide = 24;
    static constexpr ui::Float kErrorLineHeight = 16;

    MaterialDesignTextField();
    /// A field styled from the theme, with the default error text bound.
    static std::shared_ptr<MaterialDesignTextField> make();
    const char* typeName() const override { return "MaterialDesignTextField"; }
    /// Its own colour bindings (placeholder, active, normal), one main-queue turn later.
    void reapplyThemes() override;
    /// The element's "activeBorderColor", "inactiveBorderColor", "placeholderFont",
    /// "placeholderColor", "errorFont" and "errorColor" entries, through the bindings below.
    void applyElementCustomization(std::string_view elementKey) override;

    std::shared_ptr<MaterialTextInputController> controller = std::make_shared<MaterialTextInputController>();

    /// Shown by showError() when it is given no text.
    std::optional<std::string> errorText;
    /// Caller-owned: the address part the field stands for ("city", "street", "house").
    std::optional<std::string> relativeField;
    /// Caller-owned: the text came from a suggestion.
    bool selectedFromAutocomplete = false;
    /// Caller-owned: the result of its last check of the field.
    bool isTextValid = true;
    /// Language code of the keyboard the field asks for.
    std::optional<std::string> languageCode;
    /// The installed keyboard of `languageCode`; none: the system's choice.
    std::optional<ui::TextInputMode> textInputMode() const {
        return languageCode ? ui::TextInputMode::firstOfLanguage(*languageCode) : std::nullopt;
    }

    ui::TextAlignment errorTextAlignment() const { return errorTextAlignment_; }
    void setErrorTextAlignment(ui::TextAlignment alignment);

    /// Binds `errorText` to a language key: resolved now and again on every language switch.
    void setErrorTextKey(std::optional<std::string> keyPath);
    const std::optional<std::string>& errorTextKey() const { return errorTextKey_; }

    /// Shows `text` (or `errorText`) under the underline in `font` (or the controller's error font).
    void showError(std::optional<std::string> text = std::nullopt, std::optional<ui::Font> font = std::nullopt);
    /// The error of a language key: its text (read as HTML when it holds "<html>"), in `font`
    /// (or the controller's error font; set even without a key), tappable when `tap` is given,
    /// with the delegate's invalid sign (or the default one) when the delegate gives signs.
    /// Nothing but the font for a missing or blank key.
    void showErrorWithKey(std::optional<std::string> keyPath, std::optional<ui::Font> font = std::nullopt,
                          std::shared_ptr<ui::GestureRecognizer> tap = nullptr);
    /// Also takes the error line's taps away.
    void hideError();
    bool isShowingError() const { return errorShown_; }
    ui::Label& errorLabel() const { return *errorLabel_; }

    /// The sign flows: asks the delegate, when it wants signs, whether the text is valid.
    void validationViewHandler();
    /// Puts the delegate's sign (or the default one) at the field's end.
    void showValidationView(bool isValid);
    /// Removes the sign.
    void removeValidationView();
    /// Runs after every change of the text, typed or set.
    void textFieldDidChange();

    /// The writing direction of `text`, by its first letter of a strong direction (Hebrew,
    /// Arabic and Persian letters read right to left, any other letter left to right). A
    /// natural alignment still takes the field's side: the direction is the text's reading
    /// order, not its place. Blank text leaves the direction as it was.
    void detectRightToLeft(const std::string& text);
    /// Left to right until a text says otherwise.
    ui::LayoutDirection writingDirection() const { return writingDirection_; }

    /// Pads the placeholder with spaces so that it reads centred; earlier padding is dropped
    /// first, so centring again never adds up.
    void centerPlaceholder();

    // The underline: the controller's normal colour at rest, its active colour (and thicker)
    // while the field edits; none without a colour.
    static constexpr ui::Float kNormalUnderline = 1;
    static constexpr ui::Float kActiveUnderline = 2;
    /// Space between a filled box's edges and the text.
    ui::Float horizontalTextInset = 0;
    /// Room a control laid over the box's left or right end takes from the text (0: none).
    ui::Float leftOverlayWidth = 0;
    ui::Float rightOverlayWidth = 0;
    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect editingRectForBounds(const ui::Rect& bounds) const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void setText(std::string text) override;
    void layoutSubviews() override;
    /// The error line hangs under the field: a shown error that takes taps (a link to another
    /// page) is part of the field's touch area.
    bool pointInside(const ui::Point& point, const ui::Event* event = nullptr) const override;
    const ui::View* underline() const { return underline_.get(); }
    const ui::Label* floatingPlaceholderLabel() const { return floating_.get(); }

private:
    TextFieldValidationTrailingViewDelegate* signDelegate() const;
    void resolveErrorText();
    void showDefaultValidationView(bool isValid);
    /// The attributed error text as it stands (an HTML error); none empties the line.
    void setAttributedErrorText(const std::optional<ui::AttributedString>& text);

    std::shared_ptr<ui::View> underline_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<ui::Label> floating_;
    ui::TextAlignment errorTextAlignment_ = ui::TextAlignment::left;
    ui::LayoutDirection writingDirection_ = ui::LayoutDirection::leftToRight;
    std::optional<std::string> errorTextKey_;
    bool errorShown_ = false;
    ui::Float centredForWidth_ = -1;
    foundation::NotificationObserver languageObserver_;
    foundation::NotificationObserver changeObserver_;
};

namespace ThemeBindings {
/// Material design fields: need the field's controller; colours re-applied at theme switches
/// (placeholder, active, normal), fonts and the error colour applied once.
void set_placeholderFont(MaterialDesignTextField& field, std::optional<std::string> keyPath);
void set_errorFont(MaterialDesignTextField& field, std::optional<std::string> keyPath);
void set_borderActiveColor(MaterialDesignTextField& field, std::optional<std::string> keyPath);
void set_borderInactiveColor(MaterialDesignTextField& field, std::optional<std::string> keyPath);
void set_placeholderColor(MaterialDesignTextField& field, std::optional<std::string> keyPath);
void set_errorTextColor(MaterialDesignTextField& field, std::optional<std::string> keyPath);
}  // namespace ThemeBindings

}  // namespace kartova
