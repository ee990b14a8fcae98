#include "kartova/basket/BuyButtonStateViews.hpp"

#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

using BuyStateTheme = ThemeManagerKeys::BasketView;
using BuyStateText = LocalizeManagerKeys::BasketView;

std::string buyStateText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

std::shared_ptr<ui::Label> buyStateLabel(const char* fontKey, const char* colourKey) {
    auto label = ui::View::make<ui::Label>();
    ThemeBindings::set_font(*label, std::string(fontKey));
    ThemeBindings::set_textColor(*label, std::string(colourKey));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setNumberOfLines(1);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

}  // namespace

// ---- Alternating text ------------------------------------------------------------------------------

BuyButtonViewWithAlternatingText::BuyButtonViewWithAlternatingText(const ui::Rect& frame)
    : DefaultBuyButtonStateView(frame), buyLabel(ui::View::make<ui::Label>()) {}

void BuyButtonViewWithAlternatingText::setupView(const char* backgroundKey) {
    ThemeBindings::setT_backgroundColor(*this, std::string(backgroundKey));
    setupBuyLabel();
    setupTextArray();
}

void BuyButtonViewWithAlternatingText::setupBuyLabel() {
    ThemeBindings::set_textColor(*buyLabel, std::string(BuyStateTheme::buyButtonTextColor));
    buyLabel->setNumberOfLines(1);
    buyLabel->setTextAlignment(ui::TextAlignment::center);
    buyLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(*buyLabel, std::string(BuyStateTheme::buyButtonFont));
    buyLabel->setUserInteractionEnabled(true);
    containerView->setUserInteractionEnabled(true);
    containerView->addSubview(buyLabel);
}

void BuyButtonViewWithAlternatingText::setupTextArray() {
    clearData();
    for (auto& text : baseTexts()) addText(std::move(text));
}

void BuyButtonViewWithAlternatingText::layoutSubviews() {
    DefaultBuyButtonStateView::layoutSubviews();
    layoutBuyLabel();
}

void BuyButtonViewWithAlternatingText::layoutBuyLabel() { buyLabel->setFrame(containerView->bounds()); }

void BuyButtonViewWithAlternatingText::startAnimation() {
    if (isAnimating) return;
    currentIndex = 0;
    DefaultBuyButtonStateView::startAnimationWith([this] { fadingAnimation(); });
}

void BuyButtonViewWithAlternatingText::fadingAnimation() {
    if (texts.size() < 2) return;
    currentIndex = (currentIndex + 1) % static_cast<int>(texts.size());
    auto label = buyLabel;
    const double duration = animationDuration;
    const auto text = texts[static_cast<std::size_t>(currentIndex)];
    ui::View::animate(
        duration, [label] { label->setAlpha(0); },
        [label, text, duration](bool) {
            label->setText(text);
            ui::View::animate(duration, [label] { label->setAlpha(1); });
        });
}

void BuyButtonViewWithAlternatingText::loadData(const std::shared_ptr<DefaultBuyButtonViewDataModel>& data) {
    if (!data || !data->sum) return;
    setupTextArray();
    if (texts.empty()) return;
    texts.front() += " " + data->sumWithSymbol().value_or("");
    buyLabel->setText(texts.front());
}

BuyButtonViewForUserIsAnonymousState::BuyButtonViewForUserIsAnonymousState(const ui::Rect& frame)
    : BuyButtonViewWithAlternatingText(frame),
      firstString(buyStateText(BuyStateText::buyButtonTitleClickToContinue)),
      secondString(buyStateText(BuyStateText::buyButtonTitleForUserIsAnonymous)) {
    setupView(BuyStateTheme::buyButtonBackgroundColor);
}

BuyButtonViewForAllowToPurchaseState::BuyButtonViewForAllowToPurchaseState(const ui::Rect& frame)
    : BuyButtonViewWithAlternatingText(frame), string(buyStateText(BuyStateText::buyButtonTitleClickToContinue)) {
    setupView(BuyStateTheme::buyButtonBackgroundColor);
}

BuyButtonViewForAllowPartiallyState::BuyButtonViewForAllowPartiallyState(const ui::Rect& frame)
    : BuyButtonViewWithAlternatingText(frame),
      firstString(buyStateText(BuyStateText::buyAvailableButtonTitle)),
      secondString(buyStateText(BuyStateText::buyButtonTitleClickToContinueWithAvaillableProducts)) {
    setupView(BuyStateTheme::buyButtonBackgroundColor);
}

BuyButtonViewForMaintenanceState::BuyButtonViewForMaintenanceState(const ui::Rect& frame)
    : BuyButtonViewWithAlternatingText(frame), title(buyStateText(BuyStateText::buyButtonTitleForMaintenance)) {
    setupView(BuyStateTheme::buyButtonDisabledBackgroundColor);
    ThemeBindings::set_textColor(*buyLabel, std::string(BuyStateTheme::buyButtonDisabledTextColor));
    buyLabel->setText(title);
}

BuyButtonViewForEmptyCart::BuyButtonViewForEmptyCart(const ui::Rect& frame)
    : BuyButtonViewWithAlternatingText(frame), firstString(buyStateText(BuyStateText::buyButtonTitleClickToContinue)) {
    setupView(BuyStateTheme::emptyBasketBuyButtonBackgroundColor);
}

// ---- In progress ------------------------------------------------------------------------------------

BuyButtonViewForInProgressState::BuyButtonViewForInProgressState(const ui::Rect& frame)
    : DefaultBuyButtonStateView(frame), dots_(ui::View::make<DotsIndicatorView>()) {
    ThemeBindings::setT_backgroundColor(*this, std::string(BuyStateTheme::buyButtonBackgroundColor));
    setHidden(true);
}

void BuyButtonViewForInProgressState::tintColorDidChange() { color = tintColor(); }

void BuyButtonViewForInProgressState::startAnimation() {
    if (isAnimating) return;
    setHidden(false);
    isAnimating = true;
    containerView->layer().setSpeed(1);
    setUpAnimation();
}

void BuyButtonViewForInProgressState::setUpAnimation() {
    const ui::Rect inner = containerView->frame().insetBy(padding, padding);
    const ui::Float side = std::min(inner.size.width, inner.size.height);
    for (const auto& sublayer : std::vector(containerView->layer().sublayers())) sublayer->removeFromSuperlayer();
    dots_->setUpDotsAnimation(containerView->layer(), {side, side}, color);
}

void BuyButtonViewForInProgressState::stopAnimation() {
    if (!isAnimating) return;
    setHidden(true);
    isAnimating = false;
    for (const auto& sublayer : std::vector(containerView->layer().sublayers())) sublayer->removeFromSuperlayer();
}

// ---- Below the minimum ------------------------------------------------------------------------------

BuyButtonViewForNotAllowToPurchaseState::BuyButtonViewForNotAllowToPurchaseState(const ui::Rect& frame)
    : DefaultBuyButtonStateView(frame),
      stackView(ui::View::make<ui::View>()),
      firstLabelInStackView(buyStateLabel(BuyStateTheme::buyButtonDisabledFirstLabelTextFont,
                                          BuyStateTheme::buyButtonDisabledTextColor)),
      secondLabelInStackView(buyStateLabel(BuyStateTheme::buyButtonDisabledSecondLabelTextFont,
                                           BuyStateTheme::buyButtonDisabledTextColor)),
      minOrderLabel(buyStateLabel(BuyStateTheme::buyButtonFont, BuyStateTheme::buyButtonDisabledTextColor)),
      firstStringInStackText(buyStateText(BuyStateText::buyButtonTitleClickToContinue)),
      prefixSecondStringInStackText(buyStateText(BuyStateText::buyButtonTitleForNotAllowPrefix)),
      postfixStringInStackText(buyStateText(BuyStateText::buyButtonTitleForNotAllowPostfix)),
      minOrderLabelText(buyStateText(BuyStateText::buyButtonTitleForMinimialOrderValue)) {
    ThemeBindings::setT_backgroundColor(*this, std::string(BuyStateTheme::buyButtonDisabledBackgroundColor));
    stackView->addSubview(firstLabelInStackView);
    stackView->addSubview(secondLabelInStackView);
    containerView->addSubview(stackView);
    minOrderLabel->setText(minOrderLabelText);
    minOrderLabel->setAlpha(0);
    containerView->addSubview(minOrderLabel);
}

void BuyButtonViewForNotAllowToPurchaseState::layoutSubviews() {
    DefaultBuyButtonStateView::layoutSubviews();
    const ui::Rect c = containerView->bounds();
    const double f = DeviceClass::screen() == DeviceTypes::iphone5 ? 0.05 : 0.1;
    const ui::Float inset = c.size.height * f;
    stackView->setFrame({0, inset, c.size.width, c.size.height - 2 * inset});
    const auto stack = stackView->bounds().size;
    firstLabelInStackView->setFrame({0, 0, stack.width, 0.48 * stack.height});
    secondLabelInStackView->setFrame({0, 0.48 * stack.height + 0.04 * stack.height, stack.width, 0.48 * stack.height});
    minOrderLabel->setFrame(c);
}

void BuyButtonViewForNotAllowToPurchaseState::loadData(const std::shared_ptr<DefaultBuyButtonViewDataModel>& data) {
    if (!data || !data->sum || !data->diffrence || !data->minPriceValue) return;
    firstLabelInStackView->setText(firstStringInStackText + " " + data->sumWithSymbol().value_or(""));
    secondLabelInStackView->setText(prefixSecondStringInStackText + " " + data->diffrenceWithSymbol().value_or("") +
                                    " " + postfixStringInStackText);
    minOrderLabel->setText(minOrderLabelText + " " + data->minPriceValueWithSymbol().value_or(""));
}

void BuyButtonViewForNotAllowToPurchaseState::startAnimation() {
    if (isAnimating) return;
    stackView->setAlpha(1);
    minOrderLabel->setAlpha(0);
    stackView->setTag(0);
    minOrderLabel->setTag(0);
    DefaultBuyButtonStateView::startAnimationWith([this] { fadingAnimation(); });
}

void BuyButtonViewForNotAllowToPurchaseState::fadingAnimation() {
    auto stack = stackView;
    auto minimum = minOrderLabel;
    const double duration = animationDuration;
    ui::View::animate(
        duration,
        [stack, minimum] {
            const auto& hiding = stack->alpha() == 1 ? std::static_pointer_cast<ui::View>(stack)
                                                     : std::static_pointer_cast<ui::View>(minimum);
            hiding->setAlpha(0);
            hiding->setTag(1);
        },
        [stack, minimum, duration](bool) {
            ui::View::animate(duration, [stack, minimum] {
                if (stack->alpha() == 0 && stack->tag() == 0) {
                    stack->setAlpha(1);
                    minimum->setTag(0);
                } else {
                    minimum->setAlpha(1);
                    stack->setTag(0);
                }
            });
        });
}

}  // namespace kartova
