#include "kartova/profile/CreditCardCell.hpp"

#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/elements/widgets/CreditCardLabel.hpp"
#include "kartova/keys/ThemeKeysCreditCardPopup.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>

namespace kartova {
namespace {

constexpr std::size_t kCardDigits = 16;
constexpr ui::EdgeInsets kBrandCaps{0, 24, 0, 24};
using Images = keys::theme::CreditCardPopupScreen::Images;
using Fonts = keys::theme::BottomCardViews;

}  // namespace

CreditCardCellViewModel::CreditCardCellViewModel(UserCreditCard userCreditCard, bool showCheckMark)
    : shouldShowCheckMarkForActiveCard(showCheckMark), userCreditCard_(std::move(userCreditCard)) {}

std::optional<std::string> CreditCardCellViewModel::maskedNumber(const std::optional<std::string>& lastDigits) {
    if (!lastDigits) return std::nullopt;
    std::string text = *lastDigits;
    if (text.size() < kCardDigits) text.insert(0, kCardDigits - text.size(), 'X');
    return StringExtensions::chunkFormatted(text, {4, 4, 4, 4}, U' ');
}

std::string_view CreditCardCellViewModel::backgroundImageKey(const std::optional<std::string>& type) {
    // The backend's brand names, compared exactly.
    if (type == "MasterCard") return Images::mastercard;
    if (type == "American") return Images::amex;
    if (type == "diners") return Images::diners;
    if (type == "IsraCard") return Images::isracard;
    return Images::visa;
}

std::shared_ptr<const ui::Image> CreditCardCellViewModel::backgroundCardImage() const {
    return ResourceManager::shared().UIImageBy(backgroundImageKey(userCreditCard_.type()), true);
}

bool CreditCardCellViewModel::isCreditCardActive() const { return DefaultActivationService().isActive(userCreditCard_); }

CreditCardCell::CreditCardCell() { setupUI(); }

CreditCardCell::CreditCardCell(const ui::Rect& frame) : ReusebleCell(frame) { setupUI(); }

void CreditCardCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    setupUI();
}

void CreditCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupUI();
}

void CreditCardCell::setupUI() {
    setupFrontContainer();
    setupMainView();
    setupBackgroundImageView();
    setupCardNumberLabel();
    setupCardNameLabel();
    initCheckMarkView();
    ViewExtensions::addPlatformCardShadow(*this);
}

void CreditCardCell::setupFrontContainer() {
    if (!frontContainer) {
        frontContainer = ui::View::make<ui::View>();
        frontContainer->setClipsToBounds(true);
        addSubview(frontContainer);
    }
    frontContainer->setFrame({{0, 0}, containerViewFrame.size});
}

void CreditCardCell::setupMainView() {
    if (!mainView) {
        mainView = ui::View::make<ui::View>();
        ViewExtensions::setCardView(*mainView, 16, 2, {0.5, 1}, 0.35f, ui::Color::black());
        mainView->setClipsToBounds(true);
        frontContainer->addSubview(mainView);
    }
    mainView->setFrame(frontContainer->frame());
}

void CreditCardCell::setupBackgroundImageView() {
    if (!backgroundCardImageView) {
        backgroundCardImageView = ui::View::make<ui::ImageView>();
        backgroundCardImageView->setContentMode(ui::ContentMode::scaleAspectFill);
        mainView->addSubview(backgroundCardImageView);
    }
    backgroundCardImageView->setFrame(mainView->frame());
    // All four corners rounded to a fifth of the shorter side.
    const auto size = containerViewFrame.size;
    backgroundCardImageView->layer().setCornerRadius(std::min(size.width, size.height) / 5);
    backgroundCardImageView->layer().setMasksToBounds(true);
}

void CreditCardCell::setupCardNumberLabel() {
    const auto m = mainView->frame().size;
    const ui::Rect rect{0.08 * m.width, (m.height - 0.11 * m.height) / 2 + 10, 0.84 * m.width, 0.11 * m.height};
    if (!cardNumberLabel) {
        cardNumberLabel = ui::View::make<CreditCardLabel>(rect);
        cardNumberLabel->setNumberOfLines(1);
        cardNumberLabel->set_font(std::string(Fonts::creditCardNumberFont));
        cardNumberLabel->setAccessibilityIdentifier("CreditCardCell_cardNumberLabel");
        mainView->addSubview(cardNumberLabel);
    }
    cardNumberLabel->setFrame(rect);
}

void CreditCardCell::setupCardNameLabel() {
    const auto m = mainView->frame().size;
    const ui::Rect rect{0, 0.76 * m.height, m.width, 0.12 * m.height};
    if (!expirationDateLabel) {
        expirationDateLabel = ui::View::make<CreditCardLabel>(rect);
        expirationDateLabel->setNumberOfLines(0);
        expirationDateLabel->set_font(std::string(Fonts::creditCardNameFont));
        expirationDateLabel->setAccessibilityIdentifier("CreditCardCell_expirationDateLabel");
        mainView->addSubview(expirationDateLabel);
    }
    expirationDateLabel->setFrame(rect);
}

void CreditCardCell::initCheckMarkView() {
    const auto c = containerViewFrame.size;
    const ui::Float side = c.height / 6;
    if (!checkMarkView) {
        checkMarkView = ui::View::make<CheckMarkView>();
        checkMarkView->setAccessibilityIdentifier("CreditCardCell_checkMarkView");
        mainView->addSubview(checkMarkView);
    }
    // The carousel mirrors its cards' order right to left, and the mark its corner with it.
    const ui::Float x = Utilities::isRTL() ? 0.75 * side : c.width - 1.75 * side;
    checkMarkView->setFrame({x, 0.75 * side, side, side});
    ViewExtensions::dropShadow(*checkMarkView, ui::Color::white(), 0.16f, {0, 2}, 4, true, true);
    checkMarkView->padding = 0.3 * side;
    checkMarkView->lineWidth = 2;
}

void CreditCardCell::setupCell(const CreditCardCellViewModel& viewModel) {
    setupUI();
    configure(viewModel);
    showCheckMarkIfNeeded(viewModel);
}

void CreditCardCell::configure(const CreditCardCellViewModel& viewModel) {
    // The brand picture's rounded ends keep their shape on any card width.
    if (auto image = viewModel.backgroundCardImage()) backgroundCardImageView->setImage(image->resizableImage(kBrandCaps));
    expirationDateLabel->setText(viewModel.expirationDate().value_or(""));
    cardNumberLabel->setText(viewModel.cardNumber().value_or(""));
}

void CreditCardCell::showCheckMarkIfNeeded(const CreditCardCellViewModel& viewModel) {
    if (!viewModel.shouldShowCheckMarkForActiveCard) return;
    checkMarkWithAnimation = viewModel.shouldAnimateCheckMark;
    setState(viewModel.isCreditCardActive() ? CreditCardState::active : CreditCardState::inactive);
}

void CreditCardCell::setState(CreditCardState state) {
    if (state == state_) return;
    state_ = state;
    changeVisualState(checkMarkWithAnimation);
    if (delegate) delegate->creditCardCellDidChangeState();
}

void CreditCardCell::changeVisualState(bool animated) {
    if (!checkMarkView) return;
    const auto target = state_ == CreditCardState::active ? CheckMarkState::success : CheckMarkState::empty;
    if (checkMarkView->state() == target) return;
    checkMarkView->set(target, animated);
    checkMarkView->layoutIfNeeded();
}

}  // namespace kartova
