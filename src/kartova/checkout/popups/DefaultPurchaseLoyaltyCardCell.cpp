#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"

#include "kartova/checkout/views/CardNumberRow.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/TextWithDefault.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/FirstResponder.hpp"

#include <algorithm>

namespace kartova {

DefaultPurchaseLoyaltyCardCell::DefaultPurchaseLoyaltyCardCell()
    : containerView(ui::View::make<ui::View>()),
      membershipImageView(ui::View::make<ui::ImageView>()),
      scanButton(ui::View::make<ui::Button>()),
      sendButton(ui::View::make<ui::Button>()),
      privacyTextView(ui::View::make<ui::TextView>(ui::Rect{})),
      numberField(ui::View::make<ui::TextField>()) {
    contentView()->addSubview(containerView);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             membershipImageView, numberField, scanButton, sendButton, privacyTextView}) {
        containerView->addSubview(view);
    }
    awakeFromNib();
}

void DefaultPurchaseLoyaltyCardCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
    setupMemberShipView();
    setMembershipTextView();
}

void DefaultPurchaseLoyaltyCardCell::setupMemberShipView() {
    CardNumberRow::styleCard(*containerView);
    CardNumberRow::styleNumberField(*numberField, this,
                                    localizedTextOr(PurchaseLocalized::GenericCells::loyaltyCardPlaceholder, placeholderText));
    membershipImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    membershipImageView->setImage(Utilities::getImage("loyaltyPurchase"));
    CardNumberRow::styleButton(*sendButton, "Velmstad_Check", this, [this] { sendMembershipCard(); });
    CardNumberRow::styleButton(*scanButton, "Velmstad_Scan", this, [this] { openMembershipScanPopup(); });
}

void DefaultPurchaseLoyaltyCardCell::setMembershipTextView() {
    privacyTextView->setBackgroundColor(ui::Color::clear());
    auto& resources = ResourceManager::shared();
    const std::string text = resources.LocalizedStringBy(keys::text::MembershipPopup::webUserInfoText);
    ui::AttributedString notice(text);
    const auto address =
        Manager::defaultsGetString("platformData.privacy_policy_url", DataStorageIdentificators::platform, false);
    const std::string link = resources.LocalizedStringBy(keys::text::MembershipPopup::webUserInfoLinkText);
    if (!address.empty() && !link.empty()) {
        if (const auto at = text.find(link); at != std::string::npos) {
            ui::TextAttributes linked;
            linked.link = address;
            linked.foregroundColor = ui::Color::blueColor();
            const std::size_t start = ui::utf16Length(std::string_view(text).substr(0, at));
            notice.addAttributes(linked, {start, ui::utf16Length(link)});
        }
    }
    privacyTextView->setAttributedText(notice);
    privacyTextView->setTextColor(ui::Color::black());
    privacyTextView->setSelectable(true);
    privacyTextView->setUserInteractionEnabled(true);
    privacyTextView->setEditable(false);
    privacyTextView->setDelegate(this);
}

void DefaultPurchaseLoyaltyCardCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    containerView->setFrame({12, 4, size.width - 24, size.height - 8});
    const auto card = containerView->bounds().size;
    const auto row = CardNumberRow::layout(card.width, Utilities::isRTL());
    membershipImageView->setFrame(row.picture);
    sendButton->setFrame(row.send);
    scanButton->setFrame(row.scan);
    numberField->setFrame(row.field);
    // The long placeholder reads in a smaller size than the typed number, so it fits.
    CardNumberRow::setSmallPlaceholder(
        *numberField, localizedTextOr(PurchaseLocalized::GenericCells::loyaltyCardPlaceholder, placeholderText), 11);
    privacyTextView->setFrame({8, 60, card.width - 16, std::max<ui::Float>(0, card.height - 64)});
}

void DefaultPurchaseLoyaltyCardCell::sendMembershipCard() {
    const std::string text = numberField->text();
    if (text.empty()) return;
    numberField->resignFirstResponder();
    if (host.setMembershipCard) host.setMembershipCard(text);
}

void DefaultPurchaseLoyaltyCardCell::openMembershipScanPopup() {
    ui::endEditing(*this, true);
    if (host.openCardReader) host.openCardReader();
}

bool DefaultPurchaseLoyaltyCardCell::textFieldShouldReturn(ui::TextField& /*field*/) {
    sendMembershipCard();
    ui::endEditing(*this, true);
    return true;
}

void DefaultPurchaseLoyaltyCardCell::textFieldDidBeginEditing(ui::TextField& /*field*/) {
    if (host.hidePopup) host.hidePopup();
}

bool DefaultPurchaseLoyaltyCardCell::shouldInteractWithURL(ui::TextView& /*view*/, const std::string& /*url*/,
                                                            ui::TextRange /*range*/) {
    ui::endEditing(*this, true);
    if (host.showInfo) host.showInfo();
    return false;
}

}  // namespace kartova
