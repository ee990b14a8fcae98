
#include "kartova/productinfo/ProductInfoTextCells.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/ProductInfoTypes.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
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

// ---- CommentCell ---------------------------------------------------------------------------------

CommentCell::CommentCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
    commentTextView = ui::View::make<ui::TextView>();
    contentView()->addSubview(commentTextView);
    commentTextView->setAccessibilityIdentifier("CommentCell_commentTextView");
}

CommentCell::~CommentCell() {
    if (commentTextView) commentTextView->setDelegate(nullptr);
}

void CommentCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    setSemanticContentAttribute(productInfoTextDirection());
    setupUI();
}

void CommentCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (commentTextView) commentTextView->setFrame(contentView()->bounds().insetBy(8, 8));
}

void CommentCell::setupUI() {
    if (!commentTextView) return;
    auto& box = *commentTextView;
    box.setClipsToBounds(true);
    box.layer().setBorderColor(ui::Color::lightGray());
    box.layer().setBorderWidth(1);
    box.layer().setCornerRadius(5);
    box.setDelegate(this);
    box.setReturnKeyType(ui::ReturnKeyType::done);
    setTextViewInPlaceholderState();
}

void CommentCell::setTextViewInPlaceholderState() {
    ThemeBindings::set_text(*commentTextView, std::string(keys::text::SummaryCell::textViewPlaceholderText));
    commentTextView->setTextColor(ui::Color::lightGray());
}

void CommentCell::setTextViewInTextState() {
    // Unbound first, so a language change does not write the placeholder over the shopper's text.
    ThemeBindings::set_text(*commentTextView, std::nullopt);
    commentTextView->setText(std::string());
    commentTextView->setTextColor(ui::Color::black());
}

bool CommentCell::shouldChangeText(ui::TextView& view, ui::TextRange, const std::string& replacement) {
    if (replacement != "\n") return true;
    view.resignFirstResponder();
    return false;
}

void CommentCell::textViewDidBeginEditing(ui::TextView& view) {
    foundation::NotificationCenter::defaultCenter().post(std::string(CommentNotificationName));
    if (view.textColor() == ui::Color::lightGray()) setTextViewInTextState();
}

void CommentCell::textViewDidEndEditing(ui::TextView& view) {
    const auto text = view.text();
    if (StringExtensions::hasText(text)) {
        Manager::setComment(text, prodId, true);
        return;
    }
    setTextViewInPlaceholderState();
}

// ---- PromotionCell -------------------------------------------------------------------------------

void PromotionCell::awakeFromNib() {
    BorderedCollectionViewCell::awakeFromNib();
    // The nib's row: the icon, then the scrolling text with its width limit.
    stackView = productInfoTextRow(*contentView());
    stackView->setAlignment(ui::StackViewAlignment::center);
    contentView()->addSubview(stackView);
    promotionImageView = ui::View::make<ui::ImageView>();
    promotionLabel = ui::View::make<MarqueeLabel>(ui::Rect{});
    stackView->addArrangedSubview(promotionImageView);
    stackView->addArrangedSubview(promotionLabel);
    promotionImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    promotionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    widthConstraint = promotionLabel->widthAnchor().constraintLessThanOrEqualTo(contentView()->widthAnchor(), 0.8, 0);
    ui::LayoutConstraint::activate({promotionImageView->widthAnchor().constraintEqualToConstant(18),
                                    promotionImageView->heightAnchor().constraintEqualToConstant(18), widthConstraint});
    setupUI();
    stackView->setSemanticContentAttribute(productInfoTextDirection());
}

void PromotionCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (stackView) stackView->setFrame(contentView()->bounds().insetBy(8, 0));
}

void PromotionCell::setupUI() {
    setupPromoLabel();
    ThemeBindings::set_tintColor(*promotionImageView, std::string(keys::theme::BottomBar::starButtonFilledColor));
    promotionImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    tapGesture = std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
        if (const auto self = weakSelf.lock()) static_cast<PromotionCell&>(*self).tapAction();
    });
    addGestureRecognizer(tapGesture);
    if (Manager::defaultsGetBool(Platform::Modules::K_Custom_Price_Label_Support, DataStorageIdentificators::platform, false)) {
        widthConstraint->setActive(false);
    }
}

void PromotionCell::setupPromoLabel() {
    auto& label = *promotionLabel;
    ThemeBindings::set_font(label, std::string(ProductInfoTextKeys::priceTextFont));
    ThemeBindings::set_textColor(label, std::string(ProductInfoTextKeys::priceTextColor));
    label.setType(MarqueeType::continuous);
    label.setTextAlignment(ui::TextAlignment::left);
    label.setFadeLength(10);
    label.setAnimationCurve(ui::AnimationCurve::easeInOut);
    label.setLeadingBuffer(10);
    label.setTrailingBuffer(10);
    label.setSpeed(MarqueeLabel::SpeedLimit::rate(30));
    label.setBackgroundColor(ui::Color::clear());
}

void PromotionCell::setupContentMode() { promotionImageView->setContentMode(ui::ContentMode::scaleAspectFit); }

void PromotionCell::tapAction() {
    if (promotion && promotion->promotionType() == static_cast<std::int64_t>(PromotionCatalogType::popupProduct)) return;
    Utilities::print("Not a replace promo");
}

void PromotionCell::setupPromotionCell(const Promotion& promo) {
    promotion = promo;
    promotionLabel->setText(promo.promotionDescription());
}

void registerProductInfoTextNibs(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(CommentCell::kNibName)) {
        registry.registerNib(CommentCell::kNibName,
                             [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<CommentCell>(); });
    }
    if (!registry.hasNib(PromotionCell::kNibName)) {
        registry.registerNib(PromotionCell::kNibName,
                             [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<PromotionCell>(); });
    }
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
