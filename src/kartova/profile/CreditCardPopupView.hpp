#pragma once

#include "foundation/Json.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "services/CardScannerViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Receives the payment-card form's scan request.
class CreditCardViewProtocol {
public:
    virtual ~CreditCardViewProtocol() = default;
    virtual void openScanner() {}
};

/// The payment-card form that the payment cards page shows in the popup container: holder's
/// first and last name, card number, security code, validity "MM/yy" and a hidden identity
/// number, over the picture of an empty card with a scan button. It keeps the stored card it
/// was opened with (none for a new card), clears masked values when their editing starts and
/// brings them back when left empty, moves the focus from field to field, and records in
/// `wasChanged` whether an edit changed any text. A stored card's number field shows the card's
/// masked digits and cannot be edited; a scanned card fills the form, its number included for a
/// new card. The form sends and stores nothing itself. Main thread only.
class CreditCardPopupView : public ui::View,
                            public ui::TextFieldDelegate,
                            public services::CardScannerDelegate,
                            public CreditCardViewProtocol {
public:
    static constexpr const char* nibName = "CreditCardPopupView";
    /// Tag of the first field; the others follow in focus order.
    static constexpr long firstFieldTag = 1000;

    static void registerNib(ui::ScreenRegistry& registry);
    /// The form from its nib, filled from `creditCard` (the stored card's record as JSON) when
    /// given; none when the nib yields no form.
    static std::shared_ptr<CreditCardPopupView> initCreditCardPopupView(const std::optional<Json>& creditCard);

    CreditCardPopupView();
    ~CreditCardPopupView() override;
    const char* typeName() const override { return "CreditCardPopupView"; }

    std::shared_ptr<ui::View> containerForImage;
    std::shared_ptr<ui::Button> openScannerButton;
    std::shared_ptr<ui::ImageView> defaultCardImage;
    std::shared_ptr<ui::MaterialLikeTextField> firstName;
    std::shared_ptr<ui::MaterialLikeTextField> lastName;
    std::shared_ptr<ui::MaterialLikeTextField> creditCardNumber;
    std::shared_ptr<ui::MaterialLikeTextField> cvv;
    std::shared_ptr<ui::MaterialLikeTextField> validDate;
    std::shared_ptr<ui::MaterialLikeTextField> passportId;
    /// The six fields in focus order.
    std::vector<std::shared_ptr<ui::MaterialLikeTextField>> textFields;
    /// Some edit ended with a text other than the one it started with; never goes back.
    bool wasChanged = false;
    /// The text of the field being edited, taken when its editing began.
    std::optional<std::string> textToCompare;
    /// A new card; false once filled from a stored card.
    bool isNew = true;
    /// The longest card number that can be typed.
    std::size_t maxNumberOfCharacters = 16;
    /// Receives the scan button's request; the form itself once loaded. Not owned.
    CreditCardViewProtocol* creditCardViewProtocol = nullptr;

    /// The stored card the form was opened with; an empty object for a new card.
    const Json& creditCardJson() const { return creditCardJson_; }
    /// Fills the number and validity fields from a stored card: its masked digits and its
    /// "cardExpirationDate" (a missing member empties the field).
    void setAdressJSONtoViewForInit(const Json& json, CreditCardPopupView& view);

    /// The form's values when every shown field holds a usable one (names given, a card number
    /// that passes the check digit, a three or four digit code, a month not yet over); else none,
    /// with each refused field showing its error.
    std::optional<NewCreditCard> validatedValues();

    /// The toolbar button over the number and code keyboards: number, then code, then validity.
    void nextButtonAction();
    /// The scan button.
    void scanCreditCard();
    void openScanner() override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;

    void userDidProvideCard(services::CardScannerViewController& scanner,
                            const std::optional<services::ScannedCard>& card) override;
    void userDidCancel(services::CardScannerViewController& scanner) override;

    void awakeFromNib() override;
    void layoutSubviews() override;

    /// The text a stored card's number field shows: its last digits behind "X"s.
    static std::string maskedNumber(const Json& json);

private:
    void setTextFields();
    void applyTextFieldsThemes();
    void setScanCardButton();
    void applyPlaceholders();
    void addReturnKeyOnKeyboard();

    Json creditCardJson_ = Json::object();
};

}  // namespace kartova
