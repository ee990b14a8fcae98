#include "kartova/elements/widgets/CreditCardLabel.hpp"

#include "kartova/util/ViewExtensions.hpp"
#include "kartova/resources/ThemeBindings.hpp"

namespace kartova {

CreditCardLabel::CreditCardLabel(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setAutoresizesSubviews(true);
    containerView_ = ui::View::make<ui::View>(bounds());
    addSubview(containerView_);
    // Virtual calls reach this class's own steps here, as intended: subclasses are made whole first.
    CreditCardLabel::setupGradientLayer();
    CreditCardLabel::setupLabel();
    ViewExtensions::dropShadow(*this, ui::Color::black(), 0.8f, {0, 1}, 0.5, true, true);
}

void CreditCardLabel::setupGradientLayer() {
    gradientLayer_ = ui::GradientLayer::create();
    // Evenly spaced stripes, top to bottom.
    gradientLayer_->setColors({ui::Color::white(), ui::Color::lightGray(), ui::Color::white(), ui::Color::lightGray()});
    containerView_->layer().addSublayer(gradientLayer_);
    gradientLayer_->setFrame(bounds());
}

void CreditCardLabel::setupLabel() {
    label_ = ui::View::make<ui::Label>(bounds());
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    label_->setNumberOfLines(0);
    // A card's number and expiry read left to right in every language: a right-to-left line
    // would put the last group of digits first.
    label_->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    ViewExtensions::dropShadow(*label_, ui::Color::white(), 0.3f, {0, -1}, 1, true, true);
    // The label only masks the container: a mask on this platform is never also a subview.
    containerView_->setMaskView(label_);
}

void CreditCardLabel::set_font(std::optional<std::string> keyPath) { ThemeBindings::set_font(*label_, std::move(keyPath)); }

void CreditCardLabel::layoutSubviews() {
    ui::View::layoutSubviews();
    gradientLayer_->setFrame(bounds());
    label_->setFrame(bounds());
    containerView_->setFrame(bounds());
}

}  // namespace kartova
