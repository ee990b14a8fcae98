#include "kartova/checkout/views/DefaultPurchaseGiftCardCell.hpp"

#include "kartova/checkout/views/CardNumberRow.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/TextWithDefault.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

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
    CardNumberRow::styleCard(*containerView);
    CardNumberRow::styleNumberField(*numberField, this,
                                    localizedTextOr(PurchaseLocalized::GenericCells::giftCardPlaceholder, placeholderText));
    cardImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ImageViewExtensions::animateChangeOfImages(*cardImageView, Utilities::getImage("giftPurchase"), 0.2);
    CardNumberRow::styleButton(*sendButton, "Velmstad_Check", this, [this] { sendGiftCard(); });
    CardNumberRow::styleButton(*scanButton, "Velmstad_Scan", this, [this] { openGiftCardScanPopup(); });
    errorLabel->setHidden(true);
    errorLabel->setNumberOfLines(1);
    errorLabel->setFont(ui::Font::system(12));
    errorLabel->setTextColor(ui::Color::rgba(0.78, 0.06, 0.18));
}

void DefaultPurchaseGiftCardCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    containerView->setFrame({12, 4, size.width - 24, size.height - 8});
    const bool rtl = Utilities::isRTL();
    const auto row = CardNumberRow::layout(containerView->bounds().size.width, rtl);
    // The picture reaches 4 points beyond its place on every side.
    cardImageView->setFrame(row.picture.insetBy(-4, -4));
    sendButton->setFrame(row.send);
    scanButton->setFrame(row.scan);
    numberField->setFrame(row.field);
    // The placeholder reads a size smaller than the typed number, so it fits the field.
    CardNumberRow::setSmallPlaceholder(
        *numberField, localizedTextOr(PurchaseLocalized::GenericCells::giftCardPlaceholder, placeholderText), 13);
    numberField->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    errorLabel->setFrame({row.field.minX(), 54, row.field.width(), 16});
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
