#include "kartova/elements/reusable/bubbles/TextBubbleFrameCell.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/reusable/bubbles/BubbleTextParsing.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

std::shared_ptr<ui::Label> textBubbleLabel(const std::shared_ptr<ui::View>& container) {
    auto label = ui::View::make<ui::Label>();
    if (container) container->addSubview(label);
    return label;
}

}  // namespace

TextBubbleFrameCell::TextBubbleFrameCell() : TextBubbleFrameCell(ui::Rect{}) {}

TextBubbleFrameCell::TextBubbleFrameCell(const ui::Rect& frame) : ReusebleCell(frame) {
    setupBubble(frame, false, false);
}

ui::Rect TextBubbleFrameCell::textRect() const {
    const auto size = viewFrame_.size;
    return {size.width * 0.2, size.height * 0.2, size.width * 0.6, size.height * 0.6};
}

void TextBubbleFrameCell::initTopLabel() {
    if (!topTextLabel_) {
        topTextLabel_ = textBubbleLabel(containerView);
        topTextLabel_->setAdjustsFontSizeToFitWidth(true);
    }
    const auto t = textRect();
    topTextLabel_->setFrame({t.origin.x, t.origin.y, t.size.width, t.size.height / 2});
}

void TextBubbleFrameCell::initBottomLabel() {
    if (!bottomTextLabel_) bottomTextLabel_ = textBubbleLabel(containerView);
    const auto t = textRect();
    bottomTextLabel_->setFrame({t.origin.x, t.origin.y + t.size.height / 2, t.size.width, t.size.height / 2});
}

void TextBubbleFrameCell::initMiddleLabel() {
    if (!middleLabel_) middleLabel_ = textBubbleLabel(containerView);
    const auto t = textRect();
    middleLabel_->setFrame({t.origin.x, t.origin.y + t.size.height / 4, t.size.width, t.size.height / 2});
}

void TextBubbleFrameCell::setupBubble(const ui::Rect& frame, bool updateOnly, bool hiddenTopLabel) {
    if (frame == viewFrame_ && !updateOnly) return;
    viewFrame_ = frame;
    if (hiddenTopLabel) {
        initMiddleLabel();
    } else {
        initTopLabel();
        initBottomLabel();
    }
    if (bubble_) {
        if (containerView) {
            auto& layer = containerView->layer();
            const double roundness = std::clamp(bubble_->roundnessScale.value_or(1.0), 0.0, 1.0);
            layer.setCornerRadius(roundness * viewFrame_.size.width * 0.5);
            layer.setBorderColor(bubble_->borderColor.value_or(ui::Color::black()));
            layer.setBorderWidth(bubble_->borderWidth.value_or(0.0));
            containerView->setBackgroundColor(bubble_->backgroundColor);
        }
        setAccessibility();
    }
    layer().setCornerRadius(viewFrame_.size.width * 0.5);
    setClipsToBounds(true);
    if (hiddenTopLabel) {
        if (middleLabel_) middleLabel_->setTextAlignment(ui::TextAlignment::center);
    } else {
        if (topTextLabel_) topTextLabel_->setTextAlignment(ui::TextAlignment::center);
        if (bottomTextLabel_) bottomTextLabel_->setTextAlignment(ui::TextAlignment::center);
    }
}

void TextBubbleFrameCell::showMode(bool middleOnly) {
    const auto park = [](const std::shared_ptr<ui::Label>& label, bool hidden) {
        if (!label) return;
        label->setHidden(hidden);
        if (hidden) label->setText("");
    };
    park(topTextLabel_, middleOnly);
    park(bottomTextLabel_, middleOnly);
    park(middleLabel_, !middleOnly);
}

void TextBubbleFrameCell::setBubble(std::shared_ptr<TextBubble> bubble) {
    if (bubblesEqual(bubble_.get(), bubble.get())) return;
    bubble_ = std::move(bubble);
    if (!bubble_) return;
    if (!bubble_->topText.empty() && !bubble_->bottomText.empty()) {
        isHiddenLabels_ = false;
        setupBubble(viewFrame_, true, false);
        showMode(false);
        std::pair<std::string, std::string> texts{bubble_->topText, bubble_->bottomText};
        const auto shelf = CustomizationLayer::current()->shelfCustomizationLayer();
        if (const auto* parsing = dynamic_cast<const BubbleTextParsing*>(shelf.get())) {
            texts = parsing->parseTextForBubble(bubble_->topText, bubble_->bottomText);
        }
        topTextLabel_->setText(texts.first);
        bottomTextLabel_->setText(texts.second);
        ThemeBindings::set_font(*topTextLabel_, std::string(keys::theme::BubblesView::topLabelTextFont));
        ThemeBindings::set_font(*bottomTextLabel_, std::string(keys::theme::BubblesView::bottomLabelTextFont));
        topTextLabel_->setTextColor(bubble_->textColor);
        bottomTextLabel_->setTextColor(bubble_->textColor);
    } else {
        isHiddenLabels_ = true;
        setupBubble(viewFrame_, true, true);
        showMode(true);
        middleLabel_->setText(!bubble_->bottomText.empty() ? bubble_->bottomText : bubble_->topText);
        ThemeBindings::set_font(*middleLabel_, std::string(keys::theme::BubblesView::bottomLabelTextFont));
        middleLabel_->setTextColor(bubble_->textColor);
    }
}

void TextBubbleFrameCell::setAccessibility() {
    const std::string top = bubble_ ? bubble_->topText : std::string();
    const std::string bottom = bubble_ ? bubble_->bottomText : std::string();
    if (!containerView) return;
    if (!StoreLinks::isFromAppStore()) {
        containerView->setAccessibilityElement(true);
        containerView->setAccessibilityIdentifier("textBubble_" + std::to_string(index));
    }
    containerView->setAccessibilityElement(true);
    containerView->setAccessibilityValue(top + " " + bottom);
}

void TextBubbleFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupBubble(attribute.originalFrame, false, isHiddenLabels_);
}

void TextBubbleFrameCell::prepareForReuse() {
    ReusebleCell::prepareForReuse();
    bubble_ = nullptr;
    for (const auto& label : {topTextLabel_, bottomTextLabel_, middleLabel_}) {
        if (label) label->setText("");
    }
}

}  // namespace kartova
