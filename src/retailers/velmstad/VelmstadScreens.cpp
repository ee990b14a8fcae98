#include "retailers/velmstad/VelmstadScreens.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"
#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/ScrollView.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

namespace {

constexpr ui::Float kPromotionRowHeight = 44;
constexpr ui::Float kPromotionRowPitch = kPromotionRowHeight + 16;
constexpr ui::Float kPictureSide = 56;
constexpr ui::Float kMargin = 16;

/// One product row of the sample: the product's picture, name and price over a column of its
/// promotion cells.
struct VelmstadPromotionsCard {
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> priceLabel;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout;
    std::shared_ptr<ui::CollectionView> promotionsView;
    std::vector<Promotion> promotions;
};

/// Product rows with their promotions as the checkout and order lists hold them: a card per
/// product, its promotions in a collection that names the cell's interface file, an "or" under
/// every one but the last.
class VelmstadPromotionsSample : public ui::ViewController, public ui::CollectionViewDataSource {
public:
    const char* typeName() const override { return "VelmstadPromotionsSample"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgb255(244, 246, 245));
        list = ui::View::make<ui::ScrollView>();
        list->setBackgroundColor(ui::Color::clear());
        view().addSubview(list);
    }

    void show(const std::vector<VelmstadPromotionsRow>& rows) {
        view();
        for (const auto& card : cards) card.card->removeFromSuperview();
        cards.clear();
        for (const auto& row : rows) {
            VelmstadPromotionsCard made;
            made.promotions = row.promotions;
            made.card = ui::View::make<ui::View>();
            made.card->setBackgroundColor(ui::Color::white());
            made.card->layer().setCornerRadius(8);
            made.picture = ui::View::make<ui::ImageView>();
            made.picture->setContentMode(ui::ContentMode::scaleAspectFit);
            made.nameLabel = ui::View::make<ui::Label>();
            ThemeBindings::set_font(*made.nameLabel, std::string(PurchaseTheme::ProductCell::productNameLabelTextFont));
            ThemeBindings::set_textColor(*made.nameLabel, std::string(PurchaseTheme::ProductCell::productNameLabelTextColor));
            made.nameLabel->setNumberOfLines(2);
            made.priceLabel = ui::View::make<ui::Label>();
            ThemeBindings::set_font(*made.priceLabel, std::string(PurchaseTheme::ProductCell::priceTextFont));
            ThemeBindings::set_textColor(*made.priceLabel, std::string(PurchaseTheme::ProductCell::priceTextColor));
            if (const auto product = Manager::DBGetProductByID(row.productId)) {
                made.nameLabel->setText(product->productName());
                const auto variant = product->activeVariant();
                if (const auto price = variant ? variant->productVariantInventoryPrice() : std::nullopt) {
                    made.priceLabel->setText(KovaPriceView::priceText(*price));
                }
                const auto url = product->imageURLString();
                if (!url.empty()) ImageViewExtensions::loadImage(made.picture, url);
            }
            made.layout = std::make_shared<ui::CollectionViewFlowLayout>();
            made.layout->setMinimumLineSpacing(0);
            made.promotionsView = ui::View::make<ui::CollectionView>(ui::Rect{}, made.layout);
            made.promotionsView->setBackgroundColor(ui::Color::clear());
            made.promotionsView->registerNib(VelmstadPurchaseProductPromoCell::nibName,
                                             VelmstadPurchaseProductPromoCell::nibName);
            made.promotionsView->setDataSource(this);
            made.card->addSubview(made.picture);
            made.card->addSubview(made.nameLabel);
            made.card->addSubview(made.priceLabel);
            made.card->addSubview(made.promotionsView);
            list->addSubview(made.card);
            cards.push_back(std::move(made));
        }
        view().setNeedsLayout();
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        const ui::Float top = view().safeAreaInsets().top;
        list->setFrame({0, top, bounds.width(), bounds.height() - top});
        const bool rtl = Utilities::isRTL();
        const ui::Float width = bounds.width() - 2 * kMargin;
        const ui::Float inner = width - 2 * kMargin;
        const ui::Float textWidth = inner - kPictureSide - 12;
        // The reading side: the picture leads, the texts follow it.
        const auto lead = [&](ui::Float x, ui::Float w) { return rtl ? width - x - w : x; };
        ui::Float y = kMargin;
        for (auto& made : cards) {
            const ui::Float rows = static_cast<ui::Float>(made.promotions.size());
            const ui::Float head = kMargin + kPictureSide + 8;
            made.card->setFrame({kMargin, y, width, head + rows * kPromotionRowPitch + 4});
            made.picture->setFrame({lead(kMargin, kPictureSide), kMargin, kPictureSide, kPictureSide});
            const ui::Float textX = kMargin + kPictureSide + 12;
            made.nameLabel->setFrame({lead(textX, textWidth), kMargin, textWidth, 36});
            made.priceLabel->setFrame({lead(textX, textWidth), kMargin + 38, textWidth, 20});
            const auto alignment = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
            made.nameLabel->setTextAlignment(alignment);
            made.priceLabel->setTextAlignment(alignment);
            made.promotionsView->setFrame({kMargin, head, inner, rows * kPromotionRowPitch});
            made.layout->setItemSize({inner, kPromotionRowPitch});
            made.promotionsView->reloadData();
            y += made.card->frame().height() + 12;
        }
        list->setContentSize({bounds.width(), y + kMargin});
    }

    long numberOfItemsInSection(ui::CollectionView& collectionView, long) override {
        const auto* made = cardOf(collectionView);
        return made ? static_cast<long>(made->promotions.size()) : 0;
    }

    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override {
        auto cell = collectionView.dequeueReusableCell(VelmstadPurchaseProductPromoCell::nibName, indexPath);
        const auto* made = cardOf(collectionView);
        if (auto* promo = dynamic_cast<VelmstadPurchaseProductPromoCell*>(cell.get()); promo && made) {
            const auto index = static_cast<std::size_t>(indexPath.item);
            promo->setupInnerPromotionCell(made->promotions[index], index + 1 == made->promotions.size());
        }
        return cell;
    }

    std::shared_ptr<ui::ScrollView> list;
    std::vector<VelmstadPromotionsCard> cards;

private:
    const VelmstadPromotionsCard* cardOf(const ui::CollectionView& collectionView) const {
        for (const auto& made : cards) {
            if (made.promotionsView.get() == &collectionView) return &made;
        }
        return nullptr;
    }
};

}  // namespace

void registerVelmstadScreens(ui::ScreenRegistry& registry) {
    registerVelmstadNibs(registry);
    // The layer is in place before the screen is made, as when the SDK starts as Velmstad.
    registry.registerScreen("Velmstad", "OrderHistoryViewController", [] {
        CustomizationLayer::set(std::make_shared<VelmstadCustomizationLayer>());
        return std::make_shared<OrderHistoryViewController>();
    });
    registry.registerScreen("Velmstad", VelmstadPurchaseProductPromoCell::nibName, [] {
        CustomizationLayer::set(std::make_shared<VelmstadCustomizationLayer>());
        return std::make_shared<VelmstadPromotionsSample>();
    });
}

void showVelmstadPromotions(ui::ViewController& screen, const std::vector<VelmstadPromotionsRow>& rows) {
    if (auto* sample = dynamic_cast<VelmstadPromotionsSample*>(&screen)) sample->show(rows);
}

}  // namespace kartova
