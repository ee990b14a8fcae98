#include "kartova/shelfparts/tile/DefaultPriceView.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

constexpr unsigned kDefaultPriceViewAllFlexible = ui::flexibleLeftMargin | ui::flexibleWidth | ui::flexibleRightMargin |
                                                  ui::flexibleTopMargin | ui::flexibleHeight | ui::flexibleBottomMargin;
// The platform's system grey, not a theme colour: the struck price looks the same in every theme.
constexpr ui::Color kDefaultPriceViewSystemGray{142.0 / 255.0, 142.0 / 255.0, 147.0 / 255.0, 1};

}  // namespace

DefaultPriceView::DefaultPriceView(const ui::Rect& frame) : KovaPriceView(frame) {
    setFrame(ui::Rect{{0, 0}, frame.size});
    setBackgroundColor(ui::Color::clear());
}

void DefaultPriceView::configure() {
    setFrame(ui::Rect{{0, 0}, frame().size});
    setAutoresizingMask(kDefaultPriceViewAllFlexible);
    initStackView();
    initNewPriceLabel();
    initPriceLabel();
    stackView_->setAutoresizingMask(kDefaultPriceViewAllFlexible);
}

void DefaultPriceView::initStackView() {
    stackView_ = ui::View::make<ui::StackView>(frame());
    stackView_->setAxis(ui::LayoutConstraintAxis::horizontal);
    stackView_->setDistribution(ui::StackViewDistribution::fillEqually);
    stackView_->setAlignment(ui::StackViewAlignment::fill);
    stackView_->setSpacing(32);
    addSubview(stackView_);
}

void DefaultPriceView::initNewPriceLabel() {
    if (newPriceLabel_) return;
    newPriceLabel_ = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*newPriceLabel_, std::string(keys::theme::ShelfView::productPriceLabelTextColor));
    ThemeBindings::set_font(*newPriceLabel_, std::string(keys::theme::ShelfView::productAdditionalPriceLabelTextFont));
    newPriceLabel_->setTextAlignment(ui::TextAlignment::center);
    newPriceLabel_->setBackgroundColor(ui::Color::clear());
    newPriceLabel_->setText("");
    newPriceLabel_->setHidden(true);
    stackView_->addArrangedSubview(newPriceLabel_);
}

void DefaultPriceView::initPriceLabel() {
    if (priceLabel_) return;
    priceLabel_ = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*priceLabel_, std::string(keys::theme::ShelfView::productPriceLabelTextColor));
    ThemeBindings::set_font(*priceLabel_, std::string(keys::theme::ShelfView::productPriceLabelTextFont));
    priceLabel_->setTextAlignment(ui::TextAlignment::center);
    priceLabel_->setBackgroundColor(ui::Color::clear());
    stackView_->addArrangedSubview(priceLabel_);
}

void DefaultPriceView::layoutSubviews() {
    KovaPriceView::layoutSubviews();
    if (priceLabel_) priceLabel_->setFrame(frame());
}

void DefaultPriceView::priceDidSet() {
    if (!priceLabel_) return;
    priceLabel_->setText(currentPrice);
    if (promoPrice()) configureWithPromoPrice(*promoPrice());
}

void DefaultPriceView::configureWithPromoPrice(const std::string& priceValue) {
    if (!priceLabel_ || !newPriceLabel_) return;
    const std::string regular = priceLabel_->text();
    priceLabel_->setText(priceValue);
    priceLabel_->setTextAlignment(ui::TextAlignment::left);
    newPriceLabel_->setHidden(false);
    const ui::Font font = newPriceLabel_->font();
    const auto generation = ++strikeGeneration_;
    std::weak_ptr<ui::Label> weakLabel = newPriceLabel_;
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    dispatch::DispatchQueue::global(dispatch::QoS::background).async([=] {
        auto struck = generateStrokeString(regular, font);
        dispatch::DispatchQueue::main().async([=, struck = std::move(struck)] {
            auto self = std::static_pointer_cast<DefaultPriceView>(weakSelf.lock());
            auto label = weakLabel.lock();
            // A later promotion or its end wins over a text built for an earlier one.
            if (!self || !label || self->strikeGeneration_ != generation) return;
            label->setAttributedText(struck);
        });
    });
}

ui::AttributedString DefaultPriceView::generateStrokeString(const std::string& text, const ui::Font& font) {
    ui::AttributedString struck(text);
    ui::TextAttributes attributes;
    attributes.strikethroughStyle = ui::UnderlineStyle::single;
    attributes.strikethroughColor = kDefaultPriceViewSystemGray;
    attributes.foregroundColor = kDefaultPriceViewSystemGray;
    attributes.font = font;
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::right;
    attributes.paragraphStyle = paragraph;
    struck.addAttributes(attributes, {0, struck.length()});
    return struck;
}

void DefaultPriceView::updatePromoPrice() {
    ++strikeGeneration_;
    if (newPriceLabel_) newPriceLabel_->setHidden(true);
    if (priceLabel_) priceLabel_->setTextAlignment(ui::TextAlignment::center);
}

}  // namespace kartova
