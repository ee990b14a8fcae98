#include "kartova/profile/CreditCardView.hpp"

#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/FontRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

constexpr const char* kNumberFontName = "KreditFront-Regular";

bool smallPhone() { return DeviceClass::screen() == DeviceTypes::iphone5; }

}  // namespace

// Built in code: the first layout creates the sub-views.
CreditCardView::CreditCardView() { setNeedsLayout(); }

CreditCardView::CreditCardView(const ui::Rect& frame) : ui::View(frame) { setNeedsLayout(); }

const std::optional<ui::Font>& CreditCardView::creditCardNumberFont() {
    static const std::optional<ui::Font> font = render::FontRegistry::shared().hasFont(kNumberFontName)
                                                    ? std::optional(ui::Font::named(kNumberFontName, 35))
                                                    : std::nullopt;
    return font;
}

void CreditCardView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (isCreditCard) {
        setBackgroundImageView();
        setCreditCardNumberLabel();
        setCreditCardNameLabel();
    } else {
        setupPaymeanCardUI();
    }
}

void CreditCardView::updateData(const std::string& cardNumber, const std::string& cardHoldersName,
                                const std::string& cardType) {
    cardNumber_ = cardNumber;
    cardHoldersName_ = cardHoldersName;
    cardType_ = cardType;
}

void CreditCardView::setBackgroundImageView() {
    if (!backgroundImageView_) {
        backgroundImageView_ = ui::View::make<ui::ImageView>();
        backgroundImageView_->layer().setMasksToBounds(true);
        backgroundImageView_->layer().setCornerRadius(18);
        backgroundImageView_->setContentMode(ui::ContentMode::scaleAspectFill);
        addSubview(backgroundImageView_);
    }
    // Its own bounds: the view's frame is in its parent's space.
    backgroundImageView_->setFrame(bounds());
}

void CreditCardView::setCreditCardNumberLabel() {
    const auto size = frame().size;
    const ui::Float height = smallPhone() ? 45 : 45 + 5 * ui::Screen::main().scale();
    const ui::Rect rect{padding, size.height / 2 - height / 2, size.width - 2 * padding, height};
    if (!creditCardNumberLabel_) {
        creditCardNumberLabel_ = ui::View::make<ui::Label>(rect);
        if (const auto& font = creditCardNumberFont()) creditCardNumberLabel_->setFont(*font);
        creditCardNumberLabel_->setTextAlignment(ui::TextAlignment::center);
        creditCardNumberLabel_->setAdjustsFontSizeToFitWidth(true);
        creditCardNumberLabel_->setTextColor(ui::Color::white());
        creditCardNumberLabel_->setText(cardNumber_);
        creditCardNumberLabel_->setAccessibilityIdentifier("CreditCardView_numberLabel");
        addSubview(creditCardNumberLabel_);
    }
    creditCardNumberLabel_->setFrame(rect);
}

void CreditCardView::setCreditCardNameLabel() {
    if (!creditCardNumberLabel_) return;
    const auto number = creditCardNumberLabel_->frame();
    const ui::Float height = smallPhone() ? 16 : 16 + 2 * ui::Screen::main().scale();
    const ui::Float width = number.width() / 2;
    // The holder's name starts at the reading side's edge.
    const ui::Float x = Utilities::isRTL() ? frame().width() - 2 * padding - width : 2 * padding;
    const ui::Rect rect{x, number.maxY() + 4 * padding, width, height};
    if (!creditCardNameLabel_) {
        creditCardNameLabel_ = ui::View::make<ui::Label>(rect);
        creditCardNameLabel_->setAdjustsFontSizeToFitWidth(true);
        creditCardNameLabel_->setTextColor(ui::Color::white());
        if (const auto& font = creditCardNumberFont()) creditCardNameLabel_->setFont(*font);
        creditCardNameLabel_->setText(cardHoldersName_);
        creditCardNameLabel_->setAccessibilityIdentifier("CreditCardView_nameLabel");
        addSubview(creditCardNameLabel_);
    }
    creditCardNameLabel_->setFrame(rect);
}

void CreditCardView::setupPaymeanCardUI() {
    setBackgroundColor(ui::Color::white());
    layer().setCornerRadius(20);
    layer().setBorderColor(ui::Color::black());
    layer().setBorderWidth(4);
    if (!paymeanTypeImage_) {
        paymeanTypeImage_ = ui::View::make<ui::ImageView>();
        paymeanTypeImage_->setContentMode(ui::ContentMode::scaleAspectFit);
        paymeanTypeImage_->setUserInteractionEnabled(false);
        paymeanTypeImage_->setClipsToBounds(true);
        paymeanTypeImage_->layer().setMasksToBounds(true);
        addSubview(paymeanTypeImage_);
    }
    const auto size = frame().size;
    paymeanTypeImage_->setFrame(
        {(size.width - 0.75 * size.width) / 2, (size.height - 0.75 * size.height) / 2, 0.75 * size.width, 0.75 * size.height});
}

}  // namespace kartova
