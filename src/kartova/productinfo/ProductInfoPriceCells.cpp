
#include "kartova/productinfo/ProductInfoPriceCells.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/DefaultPriceView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"

#include <algorithm>

namespace kartova {

void BorderedCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    if (!borders) return;
    for (const auto& border : *borders) {
        const auto& own = subviews();
        if (border && std::find(own.begin(), own.end(), border) != own.end()) border->removeFromSuperview();
    }
    borders->clear();
}

void PriceSingleCell::awakeFromNib() {
    BorderedCollectionViewCell::awakeFromNib();
    CenteredPriceViewWithPromotion::registerNib();
    priceView = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
    priceView->setFrame(frame());
    priceView->setBottomDetailsMode(BottomDetailsMode::themed(keys::theme::ProductInfoView::productAveragePriceLabelTextColor,
                                                              keys::theme::ProductInfoView::productAveragePriceLabelTextFont));
    addSubview(priceView);
}

void PriceSingleCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (priceView) priceView->setFrame(bounds());
}

void PriceCell::awakeFromNib() {
    BorderedCollectionViewCell::awakeFromNib();
    // The nib's row: the price, then the shop image with its width constraint.
    stackView_ = ui::View::make<ui::StackView>();
    stackView_->setAxis(ui::LayoutConstraintAxis::horizontal);
    stackView_->setAlignment(ui::StackViewAlignment::fill);
    stackView_->setDistribution(ui::StackViewDistribution::fill);
    contentView()->addSubview(stackView_);
    productPriceView_ = ui::View::make<DefaultPriceView>();
    shopImageView_ = ui::View::make<ui::ImageView>();
    shopImageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    stackView_->addArrangedSubview(productPriceView_);
    stackView_->addArrangedSubview(shopImageView_);
    shopImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    shopImageViewWidth_ = shopImageView_->widthAnchor().constraintEqualToConstant(0);
    ui::LayoutConstraint::activate({shopImageViewWidth_});
    productPriceView = productPriceView_;
    shopImageView = shopImageView_;
    shopImageViewWidth = shopImageViewWidth_;
    stackView = stackView_;

    stackView_->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                               : ui::SemanticContentAttribute::forceLeftToRight);
    productPriceView_->configure();
}

void PriceCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (stackView_) stackView_->setFrame(contentView()->bounds());
    updateshopImage();
}

void PriceCell::updateshopImage() {
    const auto image = shopImageView.lock();
    const auto row = stackView.lock();
    const auto price = productPriceView.lock();
    const auto width = shopImageViewWidth.lock();
    if (!image || !image->image() || !row || !price || !width) return;
    const auto size = image->image()->size();
    if (size.height <= 0) return;
    auto constant = size.width * (row->frame().size.height / size.height);
    const auto room = row->frame().size.width - price->frame().size.width;
    if (room < constant) constant = room;
    if (width->constant() != constant) width->setConstant(constant);
}

DefaultPriceCellCustomizationLayer::DefaultPriceCellCustomizationLayer(const std::shared_ptr<CustomPriceCell>& forCell)
    : cell(forCell) {}

std::shared_ptr<KovaPriceView> DefaultPriceCellCustomizationLayer::initPriceView() {
    auto view = ui::View::make<DefaultPriceView>();
    view->configure();
    return view;
}

void CustomPriceCell::configureCustomizationLayer() {
    const auto self = std::static_pointer_cast<CustomPriceCell>(shared_from_this());
    const auto shelfLayer = ShelfCustomizationLayer::current();
    customizationLayer = shelfLayer ? shelfLayer->getCustomPriceCellCustomizationLayer(self) : nullptr;
    if (!customizationLayer) customizationLayer = std::make_shared<DefaultPriceCellCustomizationLayer>(self);
}

void CustomPriceCell::configureUI() {
    if (priceView_) return;
    if (!customizationLayer) configureCustomizationLayer();
    if (!view) {
        view = ui::View::make<ui::View>();
        contentView()->addSubview(view);
    }
    priceView_ = customizationLayer->initPriceView();
    if (!priceView_) return;
    view->addSubview(priceView_);
    productPriceView = priceView_;
    setNeedsLayout();
}

void CustomPriceCell::setPrice(const std::string& productId) {
    configureUI();
    const auto product = Manager::DBGetProductByID(productId);
    const auto price = productPriceView.lock();
    if (!product || !price) return;
    const auto shelfLayer = ShelfCustomizationLayer::current();
    price->showProductPriceLabel(*product, shelfLayer ? shelfLayer->priceCurrencySymbolType() : CurrencySymbolType::before,
                                 false);
}

void CustomPriceCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (view) view->setFrame(contentView()->bounds());
    if (priceView_) priceView_->setFrame(view ? view->bounds() : contentView()->bounds());
}

void registerProductInfoPriceNibs(ui::ScreenRegistry& registry) {
    if (registry.hasNib(PriceSingleCell::kNibName)) return;
    registry.registerNib(PriceSingleCell::kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<PriceSingleCell>();
    });
    registry.registerNib(PriceCell::kNibName, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<PriceCell>(); });
    registry.registerNib(CustomPriceCell::kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = ui::View::make<CustomPriceCell>();
        cell->view = ui::View::make<ui::View>();
        cell->contentView()->addSubview(cell->view);
        return cell;
    });
}

}  // namespace kartova
