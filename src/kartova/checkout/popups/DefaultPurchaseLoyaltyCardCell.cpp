#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/TextWithDefault.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/FirstResponder.hpp"

#include <algorithm>

namespace kartova {

namespace {
using Coupon = PurchaseTheme::CouponCell;
}  // namespace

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
    containerView->setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*containerView, 5, 2, {0.5, 1}, 0.35f, ui::Color::black());
    setMembershipField();
    membershipImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    membershipImageView->setImage(Utilities::getImage("loyaltyPurchase"));
    const auto setButton = [this](ui::Button& button, const char* image, void (DefaultPurchaseLoyaltyCardCell::*action)()) {
        button.setImage(Utilities::getImage(image), ui::controlStateNormal);
        button.addTarget(this, [this, action](ui::Control&) { (this->*action)(); }, ui::touchUpInside);
        button.imageView().setTintColor(ui::Color::black());
    };
    setButton(*sendButton, "Velmstad_Check", &DefaultPurchaseLoyaltyCardCell::sendMembershipCard);
    setButton(*scanButton, "Velmstad_Scan", &DefaultPurchaseLoyaltyCardCell::openMembershipScanPopup);
}

void DefaultPurchaseLoyaltyCardCell::setMembershipField() {
    numberField->setReturnKeyType(ui::ReturnKeyType::done);
    numberField->setDelegate(this);
    ThemeBindings::set_tintColor(*numberField, Coupon::textCursorColor);
    ThemeBindings::set_font(*numberField, Coupon::textFont);
    ThemeBindings::set_textColor(*numberField, Coupon::textColor);
    numberField->setPlaceholder(localizedTextOr(PurchaseLocalized::GenericCells::loyaltyCardPlaceholder, placeholderText));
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
    const bool rtl = Utilities::isRTL();
    const ui::Float picture = 44, button = 36;
    membershipImageView->setFrame({rtl ? card.width - 12 - picture : 12, 12, picture, picture});
    sendButton->setFrame({rtl ? 12 : card.width - 12 - button, 16, button, button});
    scanButton->setFrame({rtl ? 12 + button + 8 : card.width - 12 - 2 * button - 8, 16, button, button});
    const ui::Float fieldX = rtl ? 12 + 2 * button + 16 : 12 + picture + 10;
    const ui::Float fieldWidth = card.width - 24 - picture - 10 - 2 * button - 16;
    numberField->setFrame({fieldX, 16, fieldWidth, 36});
    // The long placeholder reads in a smaller size than the typed number, so it fits.
    if (!numberField->attributedPlaceholder()) {
        ui::TextAttributes small;
        small.font = ui::Font::system(11);
        small.foregroundColor = ui::Color::gray();
        numberField->setAttributedPlaceholder(
            ui::AttributedString(localizedTextOr(PurchaseLocalized::GenericCells::loyaltyCardPlaceholder, placeholderText), small));
    }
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
