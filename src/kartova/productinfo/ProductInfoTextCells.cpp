
#include "kartova/productinfo/ProductInfoTextCells.hpp"

#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/layout/StackView.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kartova {
namespace {

using ProductInfoTextKeys = keys::theme::ProductInfoView;

ui::SemanticContentAttribute productInfoTextDirection() {
    return Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                              : ui::SemanticContentAttribute::forceLeftToRight;
}

std::shared_ptr<ui::StackView> productInfoTextRow(ui::View& cell) {
    auto stack = ui::View::make<ui::StackView>(cell.bounds());
    stack->setAxis(ui::LayoutConstraintAxis::horizontal);
    stack->setSpacing(6);
    stack->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    return stack;
}

bool productInfoIsWholeNumber(const std::string& text) {
    if (text.empty()) return false;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

}  // namespace

// ---- DescriptionCell ---------------------------------------------------------------------------

std::shared_ptr<DescriptionCell> DescriptionCell::fromNib() {
    return ui::ScreenRegistry::shared().loadNib<DescriptionCell>(kNibName);
}

void DescriptionCell::awakeFromNib() {
    BorderedCollectionViewCell::awakeFromNib();
    descrNameLabel = ui::View::make<ui::Label>();
    descrTextLabel = ui::View::make<ui::Label>();
    descrTextLabel->setNumberOfLines(0);
    ThemeBindings::set_font(*descrNameLabel, ProductInfoTextKeys::descriptionNameTextFont);
    ThemeBindings::set_textColor(*descrNameLabel, ProductInfoTextKeys::descriptionNameTextColor);
    ThemeBindings::set_font(*descrTextLabel, ProductInfoTextKeys::desctiptionTextTextFont);
    ThemeBindings::set_textColor(*descrTextLabel, ProductInfoTextKeys::desctiptionTextTextColor);
    stackView = productInfoTextRow(*contentView());
    stackView->setAxis(ui::LayoutConstraintAxis::vertical);
    stackView->addArrangedSubview(descrNameLabel);
    stackView->addArrangedSubview(descrTextLabel);
    contentView()->addSubview(stackView);
    stackView->setSemanticContentAttribute(productInfoTextDirection());
}

void DescriptionCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (stackView) stackView->setFrame(contentView()->bounds());
}

void DescriptionCell::set(const std::string& descriptionText, const std::string& key) {
    descrNameLabel->setHidden(!StringExtensions::hasText(key));
    descrTextLabel->setHidden(!StringExtensions::hasText(descriptionText));
    descrNameLabel->setText(key);
    descrTextLabel->setText(descriptionText);
}

// ---- LongTextCell ------------------------------------------------------------------------------

void LongTextCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    textLabel = ui::View::make<ui::Label>(contentView()->bounds());
    textLabel->setNumberOfLines(0);
    textLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    ThemeBindings::set_font(*textLabel, ProductInfoTextKeys::longTextTextFont);
    ThemeBindings::set_textColor(*textLabel, ProductInfoTextKeys::longTextTextColor);
    textLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    contentView()->addSubview(textLabel);
}

void LongTextCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The row's height was measured at the row's full width: the label takes all of it.
    if (textLabel) textLabel->setFrame(contentView()->bounds());
}

bool LongTextCell::keyShowsNoTitle(const std::string& key) { return key == "productInfo" || productInfoIsWholeNumber(key); }

ui::AttributedString LongTextCell::shownText(const std::string& text, const std::string& key) {
    auto& resources = ResourceManager::shared();
    ui::TextAttributes body;
    body.font = resources.UIFontBy(ProductInfoTextKeys::longTextTextFont);
    body.foregroundColor = resources.UIColorBy(ProductInfoTextKeys::longTextTextColor);
    if (keyShowsNoTitle(key)) return ui::AttributedString(text, body);
    ui::TextAttributes title;
    title.font = resources.UIFontBy(ProductInfoTextKeys::longTextKeyTextFont);
    title.foregroundColor = resources.UIColorBy(ProductInfoTextKeys::longTextKeyTextColor);
    ui::AttributedString shown(key + ": ", title);
    shown.append(ui::AttributedString(text, body));
    return shown;
}

void LongTextCell::set(const std::string& text, const std::string& key) {
    if (keyShowsNoTitle(key)) {
        textLabel->setText(text);
    } else {
        textLabel->setAttributedText(shownText(text, key));
    }
}

// ---- PropertiesCell ----------------------------------------------------------------------------

void PropertiesCell::awakeFromNib() {
    BorderedCollectionViewCell::awakeFromNib();
    propertyType = ui::View::make<ui::Label>();
    propertyQty = ui::View::make<ui::Label>();
    unitsLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_font(*propertyType, ProductInfoTextKeys::propertiesTypeTextFont);
    ThemeBindings::set_textColor(*propertyType, ProductInfoTextKeys::propertiesTypeTextColor);
    for (const auto& label : {propertyQty, unitsLabel}) {
        ThemeBindings::set_font(*label, ProductInfoTextKeys::propertiesQuantityTextFont);
        ThemeBindings::set_textColor(*label, ProductInfoTextKeys::propertiesQuantityTextColor);
    }
    propertyQty->setTextAlignment(ui::TextAlignment::right);
    stackView = productInfoTextRow(*contentView());
    stackView->addArrangedSubview(propertyType);
    stackView->addArrangedSubview(propertyQty);
    stackView->addArrangedSubview(unitsLabel);
    contentView()->addSubview(stackView);
    stackView->setSemanticContentAttribute(productInfoTextDirection());
}

void PropertiesCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (stackView) stackView->setFrame(contentView()->bounds());
}

void PropertiesCell::setPropQtyText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    constexpr std::string_view digits = "1234567890.";
    const auto isDigit = [&digits](char c) { return digits.find(c) != std::string_view::npos; };
    // The amount: the text less its non-digit ends; the unit: the text less its digit ends.
    std::size_t first = 0, last = text->size();
    while (first < last && !isDigit((*text)[first])) ++first;
    while (last > first && !isDigit((*text)[last - 1])) --last;
    const std::string number = text->substr(first, last - first);
    std::size_t unitFirst = 0, unitLast = text->size();
    while (unitFirst < unitLast && isDigit((*text)[unitFirst])) ++unitFirst;
    while (unitLast > unitFirst && isDigit((*text)[unitLast - 1])) --unitLast;
    std::string units = text->substr(unitFirst, unitLast - unitFirst);
    // A comparison sign before the amount belongs to it: "<0.5" is less than half, not 0.5 "<".
    std::string sign;
    for (const std::string_view mark : {"<", ">", "\u2264", "\u2265", "~"}) {
        if (units.rfind(mark, 0) == 0 && text->rfind(mark, 0) == 0) {
            sign = std::string(mark);
            units.erase(0, mark.size());
            while (!units.empty() && isDigit(units.front())) units.erase(0, 1);
            break;
        }
    }

    char* end = nullptr;
    errno = 0;
    const double value = number.empty() ? 0 : std::strtod(number.c_str(), &end);
    if (!number.empty() && end == number.c_str() + number.size() && errno == 0) {
        char formatted[64];
        std::snprintf(formatted, sizeof formatted, "%.1f", value);
        propertyQty->setText(sign + formatted);
    } else {
        std::string shown;
        for (const char c : number) {
            if (c != '|') shown.push_back(c);
        }
        propertyQty->setText(sign + shown);
    }
    unitsLabel->setText(units);
}

void registerProductInfoTextNibs(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(DescriptionCell::kNibName)) {
        registry.registerNib(DescriptionCell::kNibName,
                             [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<DescriptionCell>(); });
    }
    if (!registry.hasNib(LongTextCell::kNibName)) {
        registry.registerNib(LongTextCell::kNibName,
                             [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<LongTextCell>(); });
    }
    if (!registry.hasNib(PropertiesCell::kNibName)) {
        registry.registerNib(PropertiesCell::kNibName,
                             [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<PropertiesCell>(); });
    }
}

}  // namespace kartova
