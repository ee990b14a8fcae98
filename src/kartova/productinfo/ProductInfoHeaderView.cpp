
#include "kartova/productinfo/ProductInfoHeaderView.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/ProductInfoTypes.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

constexpr const char* kProductInfoHeaderTitlesPrefix = "MetaData.AttributesTitles.";
constexpr double kProductInfoHeaderImageSide = 24;

std::string productInfoHeaderTitleText(const std::string& title) {
    auto text = ResourceManager::shared().LocalizedStringBy(kProductInfoHeaderTitlesPrefix + title);
    return text.empty() ? title : text;
}

}  // namespace

void ProductInfoHeaderView::awakeFromNib() {
    ui::CollectionReusableView::awakeFromNib();
    auto image = ui::View::make<ui::ImageView>();
    auto label = ui::View::make<ui::Label>();
    stack_ = ui::View::make<ui::StackView>(bounds());
    stack_->setAxis(ui::LayoutConstraintAxis::horizontal);
    stack_->setAlignment(ui::StackViewAlignment::center);
    stack_->setSpacing(8);
    stack_->addArrangedSubview(image);
    stack_->addArrangedSubview(label);
    image->widthAnchor().constraintEqualToConstant(kProductInfoHeaderImageSide)->setActive(true);
    image->heightAnchor().constraintEqualToConstant(kProductInfoHeaderImageSide)->setActive(true);
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    addSubview(stack_);
    mainStackView = stack_;
    headerImageView = image;
    title = label;

    ThemeBindings::set_font(*label, keys::theme::ProductInfoView::headerTitleTextFont);
    ThemeBindings::set_textColor(*label, keys::theme::ProductInfoView::headerTitleTextColor);
    image->setBackgroundColor(ui::Color::clear());
    image->setHidden(true);
}

void ProductInfoHeaderView::layoutSubviews() {
    ui::CollectionReusableView::layoutSubviews();
    if (stack_) stack_->setFrame(bounds().insetBy(16, 0));
}

void ProductInfoHeaderView::setDirection() {
    const bool rtl = Utilities::isRTL();
    if (const auto stack = mainStackView.lock()) {
        stack->setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                               : ui::SemanticContentAttribute::forceLeftToRight);
    }
    if (const auto label = title.lock()) label->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::center);
}

void ProductInfoHeaderView::setData(ProductInfoSections section) {
    setDirection();
    if (const auto label = title.lock()) label->setText(headerTitle(section));
    if (const auto image = headerImageView.lock()) {
        image->setHidden(true);
        image->setImage(nullptr);
    }
}

void ProductInfoHeaderView::setDataFromMetadata(const std::string& titleKey, std::shared_ptr<const ui::Image> image) {
    setDirection();
    if (const auto label = title.lock()) label->setText(productInfoHeaderTitleText(titleKey));
    const auto view = headerImageView.lock();
    if (!view) return;
    if (image) {
        view->setImage(std::move(image));
        view->setHidden(false);
        view->setTintColor(ResourceManager::shared().UIColorBy(keys::theme::ProductInfoView::headerTitleTextColor));
    } else {
        view->setImage(nullptr);
        view->setHidden(true);
    }
}

void ProductInfoHeaderView::setAccessibilityIdentifierFor(const std::string& titleKey) {
    if (!StoreLinks::isFromAppStore()) setAccessibilityIdentifier("headerView_" + titleKey);
    setAccessibilityElement(true);
    setAccessibilityLabel(productInfoHeaderTitleText(titleKey));
}

void registerProductInfoHeaderNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(ProductInfoHeaderView::kNibName)) return;
    registry.registerNib(ProductInfoHeaderView::kNibName,
                         [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<ProductInfoHeaderView>(); });
}

}  // namespace kartova
