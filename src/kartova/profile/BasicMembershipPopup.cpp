#include "kartova/profile/BasicMembershipPopup.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/profile/MembershipCardCells.hpp"
#include "kartova/profile/MembershipView.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/layout/StackView.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace kartova {

namespace {

using MembershipTexts = keys::text::MembershipPopup;
using MembershipTheme = keys::theme::MemebershipPopupScreen;

constexpr ui::Float kPopupTitleHeight = 52;
constexpr ui::Float kPopupFieldHeight = 56;
constexpr ui::Float kPopupFieldGap = 8;
constexpr ui::Float kPopupButtonHeight = 32;
/// The carousel's share of the popup's height.
constexpr ui::Float kPopupCarouselShare = 0.3;

std::vector<UserMemberShip> membershipCardsOf(const std::optional<KartovaUser>& user) {
    std::vector<UserMemberShip> cards;
    if (!user) return cards;
    for (const auto& card : user->getUserMemberships()) cards.push_back(card);
    return cards;
}

}  // namespace

BasicMembershipPopup::BasicMembershipPopup() {
    // What the nib holds.
    retailerTitle = ui::View::make<ui::Label>();
    retailerTitle->setAccessibilityIdentifier("BasicMembershipPopup_retailerTitle");
    scalledScrollContainer = ui::View::make<ui::View>();
    scalledScrollContainer->setAccessibilityIdentifier("BasicMembershipPopup_scalledScrollContainer");
    userNameField = MaterialLikeTextFields::make();
    userNameField->setAccessibilityIdentifier("BasicMembershipPopup_userNameField");
    passwordField = MaterialLikeTextFields::make();
    passwordField->setSecureTextEntry(true);
    passwordField->setAccessibilityIdentifier("BasicMembershipPopup_passwordField");
    forgetPasswordButton = ui::View::make<ui::Button>();
    forgetPasswordButton->setAccessibilityIdentifier("BasicMembershipPopup_forgetPasswordButton");
    alreadyVerifiedContainer = ui::View::make<ui::View>();
    alreadyVerifiedContainer->setAccessibilityIdentifier("BasicMembershipPopup_alreadyVerifiedContainer");
    alreadyVerifiedContainer->setHidden(true);
    alreadyVerifiedLabel = ui::View::make<ui::Label>();
    alreadyVerifiedLabel->setAccessibilityIdentifier("BasicMembershipPopup_alreadyVerifiedLabel");
    alreadyVerifiedContainer->addSubview(alreadyVerifiedLabel);
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(scalledScrollContainer), std::static_pointer_cast<ui::View>(retailerTitle),
          std::static_pointer_cast<ui::View>(userNameField), std::static_pointer_cast<ui::View>(passwordField),
          std::static_pointer_cast<ui::View>(forgetPasswordButton), alreadyVerifiedContainer}) {
        addSubview(part);
    }
}

BasicMembershipPopup::~BasicMembershipPopup() {
    if (scalledCollectionView) scalledCollectionView->delegate = nullptr;
}

void BasicMembershipPopup::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        // The nib's size; the container re-sizes the popup to its stack.
        return ui::View::make<BasicMembershipPopup>();
    });
}

// --- Opening -----------------------------------------------------------------------------------

std::shared_ptr<KovaMembershipPopup> KovaMembershipPopup::initBasicMembershipView(const Params& params) {
    auto& registry = ui::ScreenRegistry::shared();
    BasicMembershipPopup::registerNib(registry);
    auto popup = registry.loadNib<BasicMembershipPopup>(BasicMembershipPopup::kNibName);
    if (!popup) {
        Utilities::print("Could not init view from nib");
        return nullptr;
    }
    popup->padding = ProfileCards::devicePadding();
    const auto user = Manager::DBGetCurrentUser(true);
    const auto cards = membershipCardsOf(user);
    const auto catalogue = db::Database::open();
    if (!catalogue) {
        Utilities::print("Failed get Sources");
        return nullptr;
    }
    std::vector<Retailer> retailers;
    for (const auto& retailer : catalogue->objects<Retailer>()) retailers.push_back(retailer);

    const auto state = ProfileCards::param<MembershipState>(params, Constants::K_MEMBERSHIP_STATE).value_or(MembershipState::choose);
    const auto card = ProfileCards::param<UserMemberShip>(params, Constants::K_DATA);
    if (state == MembershipState::choose && user && BasicMembershipPopup::hasCardOfEveryRetailer(retailers, cards)) {
        popup->alreadyHaveAllCards();
        return popup;
    }
    if (card) {
        const auto own = std::find_if(cards.begin(), cards.end(),
                                      [&](const UserMemberShip& c) { return c.uniqLocalID() == card->uniqLocalID(); });
        // A card that is not the shopper's (any more) is shown as given.
        popup->selectedCard = own != cards.end() ? *own : *card;
        popup->isNew = false;
        const auto source = std::find_if(retailers.begin(), retailers.end(), [&](const Retailer& r) {
            return r.retailerId() == popup->selectedCard->sourceID();
        });
        if (source != retailers.end()) {
            popup->selectedSource = *source;
            popup->membershipList = {*source};
        }
        popup->setInitialViewState(state);
        if (popup->scalledCollectionView) popup->scalledCollectionView->reloadData(false, false, true);
    } else {
        popup->loadNeededMembershipCards();
        popup->setInitialViewState(state);
    }
    return popup;
}

bool BasicMembershipPopup::hasCardOfEveryRetailer(const std::vector<Retailer>& retailers,
                                                  const std::vector<UserMemberShip>& cards) {
    std::set<std::int64_t> withCard;
    for (const auto& card : cards) withCard.insert(card.sourceID());
    return std::all_of(retailers.begin(), retailers.end(),
                       [&](const Retailer& retailer) { return withCard.count(retailer.retailerId()) != 0; });
}

void BasicMembershipPopup::awakeFromNib() {
    KovaMembershipPopup::awakeFromNib();
    if (frame().height() <= 0) setFrame({0, 0, 335, 420});
    setBackgroundColor(ui::Color::white());
    retailerTitleTop = frame().height() * 0.33;
    initialConstant = retailerTitleTop;
    setScalledScroll();
    setTextFields();
    applyTheme();
    applyPlaceholders();
    setForgetPasswordButton();
    setRetailerTitleLabel();
    setAlreadyVerifiedModules();
}

PopUpContainerView* BasicMembershipPopup::container() const {
    auto* stack = dynamic_cast<ui::StackView*>(superview());
    return stack ? dynamic_cast<PopUpContainerView*>(stack->superview()) : nullptr;
}

void BasicMembershipPopup::layoutSubviews() {
    KovaMembershipPopup::layoutSubviews();
    if (auto* popupContainer = container()) popupContainer->switchTapGesture(false);
    stackViewLeadingMargin = multiplyerForTextFieldsStackViewPaddings * padding;
    stackViewTrailingMargin = multiplyerForTextFieldsStackViewPaddings * padding;

    // The title, the carousel under it, then the fields (or the verified box over them).
    const ui::Float w = bounds().width();
    const ui::Float h = bounds().height();
    const ui::Float inner = std::max<ui::Float>(0, w - stackViewLeadingMargin - stackViewTrailingMargin);
    retailerTitle->setFrame({stackViewLeadingMargin, retailerTitleTop, inner, kPopupTitleHeight});
    const ui::Float carouselTop = retailerTitleTop + kPopupTitleHeight;
    const ui::Float carouselHeight = std::round(h * kPopupCarouselShare);
    scalledScrollContainer->setFrame({0, carouselTop, w, carouselHeight});
    const bool rtl = Utilities::isRTL();
    ui::Float y = padding + kPopupTitleHeight + carouselHeight + kPopupFieldGap;
    for (const auto& field : {userNameField, passwordField}) {
        field->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
        field->setFrame({stackViewLeadingMargin, y, inner, kPopupFieldHeight});
        y += kPopupFieldHeight + kPopupFieldGap;
    }
    forgetPasswordButton->setContentHorizontalAlignment(rtl ? ui::ContentHorizontalAlignment::left
                                                            : ui::ContentHorizontalAlignment::right);
    forgetPasswordButton->setFrame({stackViewLeadingMargin, y, inner, kPopupButtonHeight});
    const ui::Float formTop = padding + kPopupTitleHeight + carouselHeight + kPopupFieldGap;
    alreadyVerifiedContainer->setFrame({stackViewLeadingMargin, formTop, inner, std::max<ui::Float>(0, y + kPopupButtonHeight - formTop)});
    alreadyVerifiedLabel->setFrame(alreadyVerifiedContainer->bounds().insetBy(12, 8));
    setScalledScroll();
}

void BasicMembershipPopup::setScalledScroll() {
    const ui::Float w = scalledScrollContainer->frame().width();
    const ui::Float h = scalledScrollContainer->frame().height();
    if (!scalledCollectionView) {
        scalledCollectionView = std::make_shared<ScalledView>(ui::Rect{0, 0, w, h}, false, false, std::nullopt, false);
        scalledCollectionView->setBackgroundColor(ui::Color::white());
        scalledCollectionView->delegate = this;
        scalledScrollContainer->addSubview(scalledCollectionView);
        scalledCollectionView->collectionView->registerCell<MembershipCardFrameCell>(kMembershipCellIdent);
        scalledCollectionView->setUserInteractionEnabled(true);
    }
    auto& configurator = scalledCollectionView->scalledLayout->configurator;
    // Cards of a card's proportions, the centre one a little larger.
    const ui::Float cardHeight = std::round(h * 0.8);
    configurator.itemSize = {std::round(cardHeight * 1.55), cardHeight};
    configurator.itemMegaSize = {std::round(h * 1.55), std::round(h)};
    configurator.megaOffsetY = 0;
    // The carousel is mirrored in a right-to-left layout, so its size is compared, not its frame;
    // cards laid out while it had no size are hidden until it reloads at its new size.
    if (scalledCollectionView->bounds().size != ui::Size{w, h}) {
        scalledCollectionView->setBounds({0, 0, w, h});
        scalledCollectionView->setCenter({w / 2, h / 2});
        scalledCollectionView->updateCollectionViewFrame();
        if (w > 0 && h > 0) scalledCollectionView->reloadData(false, false, true);
    }
}

void BasicMembershipPopup::setTextFields() {
    textFields.push_back(userNameField);
    textFields.push_back(passwordField);
    setUpMembershipFields(textFields, this, kFirstTag);
}

void BasicMembershipPopup::applyTheme() {
    auto& resources = ResourceManager::shared();
    ThemeBindings::set_borderActiveColor(*userNameField, std::string(MembershipTheme::userNameFieldBorderActiveColor));
    ThemeBindings::set_borderInactiveColor(*userNameField, std::string(MembershipTheme::userNameFieldBorderInactiveColor));
    ThemeBindings::set_font(*userNameField, std::string(MembershipTheme::userNameFieldTextFont));
    ThemeBindings::set_textColor(*userNameField, std::string(MembershipTheme::userNameFieldTextColor));
    userNameField->placeholderLabel().setFont(resources.UIFontBy(MembershipTheme::userNameFieldPlaceholderFont));
    ThemeBindings::set_borderActiveColor(*passwordField, std::string(MembershipTheme::passwordFieldBorderActiveColor));
    ThemeBindings::set_borderInactiveColor(*passwordField, std::string(MembershipTheme::passwordFieldBorderInactiveColor));
    ThemeBindings::set_font(*passwordField, std::string(MembershipTheme::passwordFieldTextFont));
    ThemeBindings::set_textColor(*passwordField, std::string(MembershipTheme::passwordFieldTextColor));
    passwordField->placeholderLabel().setFont(resources.UIFontBy(MembershipTheme::passwordFieldPlaceholderFont));
    // One placeholder colour serves both fields.
    ThemeBindings::set_placeholderColor(*userNameField, std::string(MembershipTheme::passwordFieldPlaceholderColor));
    ThemeBindings::set_placeholderColor(*passwordField, std::string(MembershipTheme::passwordFieldPlaceholderColor));
}

void BasicMembershipPopup::applyPlaceholders() {
    auto& resources = ResourceManager::shared();
    userNameField->setPlaceholder(resources.LocalizedStringBy(MembershipTexts::userNamePlaceholder));
    passwordField->setPlaceholder(resources.LocalizedStringBy(MembershipTexts::passwordPlaceholder));
}

void BasicMembershipPopup::setForgetPasswordButton() {
    ThemeBindings::_setTitle(*forgetPasswordButton, std::string(MembershipTexts::forgetPasswordButtonTitle), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*forgetPasswordButton, std::string(MembershipTheme::forgetPasswordButtonTextColor), ui::controlStateNormal);
    forgetPasswordButton->titleLabel().setFont(ResourceManager::shared().UIFontBy(MembershipTheme::forgetPasswordButtonFont));
}

void BasicMembershipPopup::setRetailerTitleLabel() {
    ThemeBindings::set_textColor(*retailerTitle, std::string(MembershipTheme::retailerTitleLabelTextColor));
    ThemeBindings::set_font(*retailerTitle, std::string(MembershipTheme::retailerTitleLabelTextFont));
    ThemeBindings::set_text(*retailerTitle, std::string(MembershipTexts::retailerTitle));
    retailerTitle->setTextAlignment(ui::TextAlignment::center);
    retailerTitle->setNumberOfLines(2);
}

void BasicMembershipPopup::setAlreadyVerifiedModules() {
    ThemeBindings::setT_backgroundColor(*alreadyVerifiedContainer, std::string(MembershipTheme::alreadyVerifiedContainerBackgroundColor));
    const ui::Float radius = std::max<ui::Float>(alreadyVerifiedContainer->frame().height() / 15, 8);
    ViewExtensions::setCardView(*alreadyVerifiedContainer, radius, 2, {0.5, 1}, 0.35f, ui::Color::black());
    alreadyVerifiedLabel->setTextAlignment(ui::TextAlignment::center);
    alreadyVerifiedLabel->setAdjustsFontSizeToFitWidth(true);
    alreadyVerifiedLabel->setNumberOfLines(3);
    ThemeBindings::set_font(*alreadyVerifiedLabel, std::string(MembershipTheme::alreadyVerifiedLabelTextFont));
    ThemeBindings::set_textColor(*alreadyVerifiedLabel, std::string(MembershipTheme::alreadyVerifiedLabelTextColor));
    ThemeBindings::set_text(*alreadyVerifiedLabel, std::string(MembershipTexts::alreadyVerifiedLabel));
    verifiedTap_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { hideAlreadyVerified(); });
    alreadyVerifiedContainer->addGestureRecognizer(verifiedTap_);
}

// --- States ------------------------------------------------------------------------------------

void BasicMembershipPopup::loadNeededMembershipCards() {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    const auto catalogue = db::Database::open();
    if (!catalogue) {
        Utilities::print("Failed get Sources");
        return;
    }
    std::set<std::int64_t> withCard;
    for (const auto& card : user->getUserMemberships()) withCard.insert(card.sourceID());
    std::vector<Retailer> list;
    for (const auto& retailer : catalogue->objects<Retailer>()) {
        if (withCard.count(retailer.retailerId()) == 0) list.push_back(retailer);
    }
    membershipList = std::move(list);
    if (scalledCollectionView) scalledCollectionView->reloadData(false, false, true);
}

void BasicMembershipPopup::alreadyHaveAllCards() {
    retailerTitle->setNumberOfLines(2);
    ThemeBindings::set_text(*retailerTitle, std::string(MembershipTexts::alreadyHaveAllCardsRetailerTitle));
    scalledScrollContainer->setHidden(true);
    alreadyVerifiedContainer->setHidden(true);
    hideShowFields(true, 0);
}

void BasicMembershipPopup::hideShowFields(bool hidden, double duration) {
    const double alpha = hidden ? 0 : 1;
    ui::View::animate(duration, [this, alpha] {
        userNameField->setAlpha(alpha);
        passwordField->setAlpha(alpha);
        forgetPasswordButton->setAlpha(alpha);
    });
}

void BasicMembershipPopup::animateMainAnchorLabel(ui::Float to, double duration) {
    ui::View::animate(duration, [this, to] {
        retailerTitleTop = to;
        layoutSubviews();
    });
}

void BasicMembershipPopup::setInitialViewState(MembershipState state) {
    switch (state) {
        case MembershipState::choose:
            hideShowFields(true, 0);
            scalledScrollContainer->setHidden(false);
            alreadyVerifiedContainer->setHidden(true);
            break;
        case MembershipState::edit:
            break;
        case MembershipState::alreadyVerified:
            animateMainAnchorLabel(0, 0);
            hideShowFields(true, 0);
            alreadyVerifiedContainer->setHidden(false);
            scalledScrollContainer->setUserInteractionEnabled(false);
            ThemeBindings::set_text(*retailerTitle, std::nullopt);
            retailerTitle->setText(selectedSource ? selectedSource->retailerName() : std::string());
            setFieldsFromSelectedData();
            break;
    }
}

void BasicMembershipPopup::changeState(MembershipState state) {
    switch (state) {
        case MembershipState::edit:
            animateMainAnchorLabel(padding, membershipAnimationDuration);
            hideShowFields(false, membershipAnimationDuration);
            if (scalledCollectionView) scalledCollectionView->collectionView->setScrollEnabled(false);
            break;
        case MembershipState::choose:
            animateMainAnchorLabel(initialConstant, membershipAnimationDuration);
            hideShowFields(true, membershipAnimationDuration);
            if (scalledCollectionView) scalledCollectionView->collectionView->setScrollEnabled(true);
            break;
        case MembershipState::alreadyVerified:
            break;
    }
}

void BasicMembershipPopup::hideAlreadyVerified() {
    ui::View::animate(
        membershipAnimationDuration,
        [this] {
            alreadyVerifiedContainer->setAlpha(0);
            hideShowFields(false, membershipAnimationDuration);
        },
        [this](bool) { setFieldsFromSelectedData(); });
}

void BasicMembershipPopup::setFieldsFromSelectedData() {
    if (!selectedCard || !selectedCard->isManaged() || selectedCard->isInvalidated()) return;
    userNameField->setText(selectedCard->login().value_or(""));
    // The password is never kept, so there is none to show.
    passwordField->setText("");
}

// --- Validation --------------------------------------------------------------------------------

void BasicMembershipPopup::validate(std::function<void(bool valid)> completion) {
    if (!userNameField->text().empty() && !passwordField->text().empty()) {
        if (completion) completion(true);
        return;
    }
    auto& empty = userNameField->text().empty() ? *userNameField : *passwordField;
    empty.showError("", std::nullopt);
    ViewAnimations::shakeFor(*this, 2);
    if (completion) completion(false);
}

// --- Text fields -------------------------------------------------------------------------------

void BasicMembershipPopup::textFieldDidBeginEditing(ui::TextField& field) {
    if (!dynamic_cast<ui::MaterialLikeTextField*>(&field)) return;
    textToCompare = field.text();
    if (auto* popupContainer = container()) popupContainer->switchTapGesture(true);
}

void BasicMembershipPopup::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason /*reason*/) {
    if (!dynamic_cast<ui::MaterialLikeTextField*>(&field)) return;
    if (&field == userNameField.get()) saveLogin(field.text());
    if (&field == passwordField.get()) savePassword(field.text());
    if (field.text() != textToCompare.value_or("")) wasChanged_ = true;
    if (auto* popupContainer = container()) popupContainer->switchTapGesture(false);
}

bool BasicMembershipPopup::textFieldShouldReturn(ui::TextField& field) {
    if (auto* next = dynamic_cast<ui::MaterialLikeTextField*>(viewWithTag(field.tag() + 1))) next->becomeFirstResponder();
    if (field.tag() - kFirstTag == static_cast<long>(textFields.size()) - 1) field.resignFirstResponder();
    return false;
}

// --- Carousel ----------------------------------------------------------------------------------

int BasicMembershipPopup::numberOfItems() { return static_cast<int>(membershipList.size()); }

std::shared_ptr<ReusebleCell> BasicMembershipPopup::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    std::shared_ptr<ReusebleCell> cell = scaleView.dequeueReusableCell(kMembershipCellIdent, index);
    if (auto card = std::dynamic_pointer_cast<MembershipCardFrameCell>(cell);
        card && index >= 0 && static_cast<std::size_t>(index) < membershipList.size()) {
        card->setupCell({{std::string(Constants::K_DATA), membershipList[static_cast<std::size_t>(index)]}});
    } else if (!card) {
        cell = std::make_shared<ReusebleCell>();
    }
    if (!StoreLinks::isFromAppStore()) {
        cell->setAccessibilityElement(true);
        cell->setAccessibilityIdentifier("basicMembership_" + std::to_string(index));
    }
    return cell;
}

void BasicMembershipPopup::scaledScrollDidSelectViewAtIndex(int index) {
    Manager::generateFeedback(FeedbackType::light);
    didSelectItem(index);
}

void BasicMembershipPopup::didSelectItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= membershipList.size()) return;
    if (userNameField->alpha() != 0) {
        changeState(MembershipState::choose);
        ThemeBindings::set_text(*retailerTitle, std::string(MembershipTexts::retailerTitle));
        return;
    }
    changeState(MembershipState::edit);
    // The chosen card comes to the middle, under its name.
    if (scalledCollectionView) scalledCollectionView->collectionView->scrollToIndex(index, true, false, false);
    const auto& retailer = membershipList[static_cast<std::size_t>(index)];
    ThemeBindings::set_text(*retailerTitle, std::nullopt);
    retailerTitle->setText(retailer.retailerName());
    auto json = membershipJson();
    json["source_id"] = retailer.retailerId();
    setMembershipJson(std::move(json));
}

void BasicMembershipPopup::scaledScrollDidAddViewAtIndex(int index) {
    if (scalledCollectionView) scalledCollectionView->collectionView->scrollToIndex(index, true, false, false);
}

}  // namespace kartova
