#include "kartova/checkout/views/DefaultPurchaseGiftCardCell.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/TextWithDefault.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {
using GiftCoupon = PurchaseTheme::CouponCell;
}  // namespace

DefaultPurchaseGiftCardCell::DefaultPurchaseGiftCardCell()
    : containerView(ui::View::make<ui::View>()),
      cardImageView(ui::View::make<ui::ImageView>()),
      scanButton(ui::View::make<ui::Button>()),
      sendButton(ui::View::make<ui::Button>()),
      numberField(ui::View::make<ui::TextField>()),
      errorLabel(ui::View::make<ui::Label>()) {
    contentView()->addSubview(containerView);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{cardImageView, numberField, scanButton,
                                                                             sendButton, errorLabel}) {
        containerView->addSubview(view);
    }
    awakeFromNib();
}

void DefaultPurchaseGiftCardCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setupCouponView();
}

void DefaultPurchaseGiftCardCell::setupCouponView() {
    setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
    containerView->setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*containerView, 5, 2, {0.5, 1}, 0.35f, ui::Color::black());
    setGiftCardField();
    cardImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ImageViewExtensions::animateChangeOfImages(*cardImageView, Utilities::getImage("giftPurchase"), 0.2);
    const auto setButton = [this](ui::Button& button, const char* image, void (DefaultPurchaseGiftCardCell::*action)()) {
        button.setImage(Utilities::getImage(image), ui::controlStateNormal);
        button.addTarget(this, [this, action](ui::Control&) { (this->*action)(); }, ui::touchUpInside);
        button.imageView().setTintColor(ui::Color::black());
    };
    setButton(*sendButton, "Velmstad_Check", &DefaultPurchaseGiftCardCell::sendGiftCard);
    setButton(*scanButton, "Velmstad_Scan", &DefaultPurchaseGiftCardCell::openGiftCardScanPopup);
    errorLabel->setHidden(true);
    errorLabel->setNumberOfLines(1);
    errorLabel->setFont(ui::Font::system(12));
    errorLabel->setTextColor(ui::Color::rgba(0.78, 0.06, 0.18));
}

void DefaultPurchaseGiftCardCell::setGiftCardField() {
    numberField->setReturnKeyType(ui::ReturnKeyType::done);
    numberField->setDelegate(this);
    ThemeBindings::set_tintColor(*numberField, GiftCoupon::textCursorColor);
    ThemeBindings::set_font(*numberField, GiftCoupon::textFont);
    ThemeBindings::set_textColor(*numberField, GiftCoupon::textColor);
    numberField->setPlaceholder(localizedTextOr(PurchaseLocalized::GenericCells::giftCardPlaceholder, placeholderText));
}

void DefaultPurchaseGiftCardCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    containerView->setFrame({12, 4, size.width - 24, size.height - 8});
    const auto card = containerView->bounds().size;
    const bool rtl = Utilities::isRTL();
    const ui::Float picture = 44, button = 36;
    // The picture reaches 4 points beyond its place on every side.
    cardImageView->setFrame({(rtl ? card.width - 12 - picture : 12) - 4, 12 - 4, picture + 8, picture + 8});
    sendButton->setFrame({rtl ? 12 : card.width - 12 - button, 16, button, button});
    scanButton->setFrame({rtl ? 12 + button + 8 : card.width - 12 - 2 * button - 8, 16, button, button});
    const ui::Float fieldX = rtl ? 12 + 2 * button + 16 : 12 + picture + 10;
    const ui::Float fieldWidth = card.width - 24 - picture - 10 - 2 * button - 16;
    numberField->setFrame({fieldX, 16, fieldWidth, 36});
    // The placeholder reads a size smaller than the typed number, so it fits the field.
    if (!numberField->attributedPlaceholder()) {
        ui::TextAttributes small;
        small.font = ui::Font::system(13);
        small.foregroundColor = ui::Color::gray();
        numberField->setAttributedPlaceholder(
            ui::AttributedString(localizedTextOr(PurchaseLocalized::GenericCells::giftCardPlaceholder, placeholderText), small));
    }
    numberField->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    errorLabel->setFrame({fieldX, 54, fieldWidth, 16});
    errorLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
}

void DefaultPurchaseGiftCardCell::sendGiftCard() {
    const std::string text = numberField->text();
    if (text.empty()) return;
    numberField->resignFirstResponder();
    const auto refusal = host.setGiftCard ? host.setGiftCard(text) : std::nullopt;
    errorLabel->setText(refusal.value_or(""));
    errorLabel->setHidden(!refusal);
}

void DefaultPurchaseGiftCardCell::openGiftCardScanPopup() {
    ui::endEditing(*this, true);
    if (host.openCardReader) host.openCardReader();
}

bool DefaultPurchaseGiftCardCell::textFieldShouldReturn(ui::TextField& /*field*/) {
    sendGiftCard();
    ui::endEditing(*this, true);
    return true;
}

void DefaultPurchaseGiftCardCell::textFieldDidBeginEditing(ui::TextField& /*field*/) {
    if (host.hidePopup) host.hidePopup();
}

}  // namespace kartova
