#pragma once

#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class DotsIndicatorView;

/// A state with one centred line that cycles through its texts every 4 s (fading out, changing
/// while invisible, fading in).
class BuyButtonViewWithAlternatingText : public DefaultBuyButtonStateView {
public:
    explicit BuyButtonViewWithAlternatingText(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewWithAlternatingText"; }

    const std::shared_ptr<ui::Label> buyLabel;
    std::vector<std::string> texts;
    int currentIndex = 0;

    void addText(std::string text) { texts.push_back(std::move(text)); }
    void clearData() { texts.clear(); }
    virtual void layoutBuyLabel();
    virtual void fadingAnimation();
    void startAnimation() override;
    void layoutSubviews() override;
    /// The texts in the order the state shows them without an amount.
    virtual std::vector<std::string> baseTexts() const = 0;
    /// Refills the texts with the sum after the first one and shows it at once.
    void loadData(const std::shared_ptr<DefaultBuyButtonViewDataModel>& data) override;

protected:
    /// Background key, label setup and first texts; subclasses call it from their constructor.
    void setupView(const char* backgroundKey);
    void setupBuyLabel();
    void setupTextArray();
};

class BuyButtonViewForUserIsAnonymousState : public BuyButtonViewWithAlternatingText {
public:
    explicit BuyButtonViewForUserIsAnonymousState(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewForUserIsAnonymousState"; }
    std::vector<std::string> baseTexts() const override { return {firstString, secondString}; }
    const std::string firstString;
    const std::string secondString;
};

class BuyButtonViewForAllowToPurchaseState : public BuyButtonViewWithAlternatingText {
public:
    explicit BuyButtonViewForAllowToPurchaseState(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewForAllowToPurchaseState"; }
    std::vector<std::string> baseTexts() const override { return {string}; }
    const std::string string;
};

class BuyButtonViewForAllowPartiallyState : public BuyButtonViewWithAlternatingText {
public:
    explicit BuyButtonViewForAllowPartiallyState(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewForAllowPartiallyState"; }
    std::vector<std::string> baseTexts() const override { return {firstString, secondString}; }
    const std::string firstString;
    const std::string secondString;
};

class BuyButtonViewForMaintenanceState : public BuyButtonViewWithAlternatingText {
public:
    explicit BuyButtonViewForMaintenanceState(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewForMaintenanceState"; }
    std::vector<std::string> baseTexts() const override { return {title}; }
    /// Amounts do not apply to maintenance.
    void loadData(const std::shared_ptr<DefaultBuyButtonViewDataModel>& /*data*/) override {}
    const std::string title;
};

class BuyButtonViewForEmptyCart : public BuyButtonViewWithAlternatingText {
public:
    explicit BuyButtonViewForEmptyCart(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewForEmptyCart"; }
    std::vector<std::string> baseTexts() const override { return {firstString}; }
    const std::string firstString;
};

/// Three pulsing dots; the view is hidden exactly while its animation is stopped.
class BuyButtonViewForInProgressState : public DefaultBuyButtonStateView {
public:
    explicit BuyButtonViewForInProgressState(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewForInProgressState"; }

    ui::Float padding = 8.0;
    ui::Color color = ui::Color::white();

    void startAnimation() override;
    void stopAnimation() override;
    void tintColorDidChange() override;

private:
    void setUpAnimation();
    /// Draws the dots (the SDK's busy indicator's drawing).
    std::shared_ptr<DotsIndicatorView> dots_;
};

/// Below the minimum order value: a two-line message (sum; amount missing) swapping every 4 s
/// with the one-line minimum order value.
class BuyButtonViewForNotAllowToPurchaseState : public DefaultBuyButtonStateView {
public:
    explicit BuyButtonViewForNotAllowToPurchaseState(const ui::Rect& frame);
    const char* typeName() const override { return "BuyButtonViewForNotAllowToPurchaseState"; }

    const std::shared_ptr<ui::View> stackView;
    const std::shared_ptr<ui::Label> firstLabelInStackView;
    const std::shared_ptr<ui::Label> secondLabelInStackView;
    const std::shared_ptr<ui::Label> minOrderLabel;
    const std::string firstStringInStackText;
    const std::string prefixSecondStringInStackText;
    const std::string postfixStringInStackText;
    const std::string minOrderLabelText;

    void startAnimation() override;
    void loadData(const std::shared_ptr<DefaultBuyButtonViewDataModel>& data) override;
    void layoutSubviews() override;
    virtual void fadingAnimation();
};

}  // namespace kartova
