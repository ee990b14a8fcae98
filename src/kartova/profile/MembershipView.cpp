#include "kartova/profile/MembershipView.hpp"

#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using Texts = keys::text::MembershipPopup;

constexpr ui::Float kMargin = 20;
constexpr ui::Float kPicture = 56;
constexpr ui::Float kFieldHeight = 56;
constexpr ui::Float kGap = 12;

}  // namespace

MembershipView::MembershipView() {
    // What the form's nib holds.
    retailerImage = ui::View::make<ui::ImageView>();
    retailerImage->setContentMode(ui::ContentMode::scaleAspectFit);
    retailerImage->setAccessibilityIdentifier("MembershipView_retailerImage");
    retailerTitle = ui::View::make<ui::Label>();
    retailerTitle->setFont(ui::Font::boldSystem(20));
    // As many lines as the title needs: on the compact phone it takes a third.
    retailerTitle->setNumberOfLines(0);
    ThemeBindings::set_text(*retailerTitle, std::string(Texts::retailerTitle));
    retailerTitle->setAccessibilityIdentifier("MembershipView_retailerTitle");
    userNameField = MaterialLikeTextFields::make();
    ThemeBindings::set_placeholder(*userNameField, std::string(Texts::userNamePlaceholder));
    userNameField->setAccessibilityIdentifier("MembershipView_userNameField");
    passwordField = MaterialLikeTextFields::make();
    passwordField->setSecureTextEntry(true);
    ThemeBindings::set_placeholder(*passwordField, std::string(Texts::passwordPlaceholder));
    passwordField->setAccessibilityIdentifier("MembershipView_passwordField");
    forgetPasswordButton = ui::View::make<ui::Button>();
    ThemeBindings::_setTitle(*forgetPasswordButton, std::string(Texts::forgetPasswordButtonTitle), ui::controlStateNormal);
    forgetPasswordButton->setTitleColor(ResourceManager::shared().UIColorBy("Root.Colors.Brand"), ui::controlStateNormal);
    forgetPasswordButton->setAccessibilityIdentifier("MembershipView_forgetPasswordButton");
    alreadyVerifiedContainer = ui::View::make<ui::View>();
    alreadyVerifiedContainer->setHidden(true);
    alreadyVerifiedContainer->layer().setCornerRadius(8);
    alreadyVerifiedContainer->setBackgroundColor(ui::Color::rgb255(226, 241, 235));
    alreadyVerifiedContainer->setAccessibilityIdentifier("MembershipView_alreadyVerifiedContainer");
    alreadyVerifiedLabel = ui::View::make<ui::Label>();
    alreadyVerifiedLabel->setTextAlignment(ui::TextAlignment::center);
    // The note takes two lines of its box, smaller on a narrow phone, rather than an ellipsis.
    alreadyVerifiedLabel->setNumberOfLines(2);
    alreadyVerifiedLabel->setAdjustsFontSizeToFitWidth(true);
    alreadyVerifiedLabel->setMinimumScaleFactor(0.6);
    ThemeBindings::set_text(*alreadyVerifiedLabel, std::string(Texts::alreadyVerifiedLabel));
    alreadyVerifiedContainer->addSubview(alreadyVerifiedLabel);
    scalledScrollContainer = ui::View::make<ui::View>();
    scalledScrollContainer->setAccessibilityIdentifier("MembershipView_scalledScrollContainer");
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(retailerImage), std::static_pointer_cast<ui::View>(retailerTitle),
          std::static_pointer_cast<ui::View>(userNameField), std::static_pointer_cast<ui::View>(passwordField),
          std::static_pointer_cast<ui::View>(forgetPasswordButton), alreadyVerifiedContainer, scalledScrollContainer}) {
        addSubview(part);
    }
}

std::shared_ptr<MembershipView> MembershipView::initMembershipView(const std::optional<std::string>& /*cardId*/) {
    auto view = ui::View::make<MembershipView>();
    view->awakeFromNib();
    return view;
}

void MembershipView::awakeFromNib() {
    ui::View::awakeFromNib();
    setTextFields();
    for (const auto& field : {userNameField, passwordField}) {
        ElementCustomization::setCustomization(*field, AddressPopupTheme::nameField);
    }
}

void setUpMembershipFields(const std::vector<std::shared_ptr<ui::MaterialLikeTextField>>& fields,
                           ui::TextFieldDelegate* delegate, long firstTag) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto& field = *fields[i];
        // The field offsets its text rectangle rather than shrinking it.
        const ui::Float inset = Utilities::isRTL() ? -12 : 12;
        field.setTextFieldInsets({inset, 6});
        field.setPlaceholderInsets({inset, 10});
        field.animateViewsForTextEntry();
        field.setDelegate(delegate);
        field.setTag(firstTag + static_cast<long>(i));
        field.setReturnKeyType(ui::ReturnKeyType::next);
        ThemeBindings::set_tintColor(field, std::string(keys::theme::KovaPopup::textCursorColor));
    }
    if (!fields.empty()) fields.back()->setReturnKeyType(ui::ReturnKeyType::done);
}

void MembershipView::setTextFields() {
    textFields.push_back(userNameField);
    textFields.push_back(passwordField);
    setUpMembershipFields(textFields, this, kFirstTag);
}

void MembershipView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float w = bounds().width();
    const ui::Float inner = std::max<ui::Float>(0, w - 2 * kMargin);
    const bool rtl = Utilities::isRTL();
    // Picture on the reading side, the title beside it.
    const ui::Float pictureX = rtl ? w - kMargin - kPicture : kMargin;
    retailerImage->setFrame({pictureX, kMargin, kPicture, kPicture});
    const ui::Float titleWidth = std::max<ui::Float>(0, inner - kPicture - kGap);
    const ui::Float titleX = rtl ? kMargin : kMargin + kPicture + kGap;
    // Centred on the picture, two lines high at least, never reaching the first field.
    const ui::Float fieldsTop = kMargin + kPicture + 2 * kGap;
    const ui::Float centre = kMargin + kPicture / 2 + ratailerTitleCenterY;
    const ui::Float room = 2 * std::max<ui::Float>(0, std::min(centre, fieldsTop - kGap / 2 - centre));
    const ui::Float needed = retailerTitle->sizeThatFits({titleWidth, 10000}).height;
    const ui::Float titleHeight = std::min(room, std::max<ui::Float>(52, std::ceil(needed)));
    retailerTitle->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    retailerTitle->setFrame({titleX, centre - titleHeight / 2, titleWidth, titleHeight});
    ui::Float y = fieldsTop;
    for (const auto& field : {userNameField, passwordField}) {
        field->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
        field->setFrame({kMargin, y, inner, kFieldHeight});
        y += kFieldHeight + kGap;
    }
    forgetPasswordButton->setContentHorizontalAlignment(rtl ? ui::ContentHorizontalAlignment::left
                                                            : ui::ContentHorizontalAlignment::right);
    forgetPasswordButton->setFrame({kMargin, y, inner, 32});
    y += 32 + kGap;
    // The notice's two lines keep a margin inside their box, as the fields keep theirs; while it
    // is hidden the cards move up into its place.
    constexpr ui::Float kNoticeHeight = 60;
    alreadyVerifiedContainer->setFrame({kMargin, y, inner, kNoticeHeight});
    alreadyVerifiedLabel->setFrame(alreadyVerifiedContainer->bounds().insetBy(14, 8));
    if (!alreadyVerifiedContainer->isHidden()) y += kNoticeHeight + kGap;
    scalledScrollContainer->setFrame({0, y, w, std::max<ui::Float>(0, bounds().height() - y)});
}

}  // namespace kartova
