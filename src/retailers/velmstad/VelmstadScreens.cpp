#include "retailers/velmstad/VelmstadScreens.hpp"

#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"
#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

namespace kartova {

namespace {

constexpr ui::Float kPromotionRowHeight = 44;

/// A product row's promotions as a checkout card holds them: the product's name over a column of
/// promotion cells, an "or" under every one but the last.
class VelmstadPromotionsSample : public ui::ViewController, public ui::CollectionViewDataSource {
public:
    const char* typeName() const override { return "VelmstadPromotionsSample"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgb255(244, 246, 245));
        card = ui::View::make<ui::View>();
        card->setBackgroundColor(ui::Color::white());
        card->layer().setCornerRadius(8);
        view().addSubview(card);
        nameLabel = ui::View::make<ui::Label>();
        ThemeBindings::set_font(*nameLabel, std::string(PurchaseTheme::ProductCell::productNameLabelTextFont));
        ThemeBindings::set_textColor(*nameLabel, std::string(PurchaseTheme::ProductCell::productNameLabelTextColor));
        nameLabel->setHidden(true);
        card->addSubview(nameLabel);
        layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->setMinimumLineSpacing(0);
        promotionsView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
        promotionsView->setBackgroundColor(ui::Color::clear());
        promotionsView->registerNib(VelmstadPurchaseProductPromoCell::nibName, VelmstadPurchaseProductPromoCell::nibName);
        promotionsView->setDataSource(this);
        card->addSubview(promotionsView);
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        const ui::Float width = bounds.width() - 32;
        const ui::Float rows = static_cast<ui::Float>(promotions.size());
        const ui::Float top = nameLabel->text().empty() ? 12 : 44;
        card->setFrame({16, 96, width, top + 12 + rows * (kPromotionRowHeight + 16)});
        nameLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
        nameLabel->setFrame({16, 12, width - 32, 24});
        promotionsView->setFrame({16, top, width - 32, rows * (kPromotionRowHeight + 16)});
        layout->setItemSize({width - 32, kPromotionRowHeight + 16});
        promotionsView->reloadData();
    }

    long numberOfItemsInSection(ui::CollectionView&, long) override { return static_cast<long>(promotions.size()); }

    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override {
        auto cell = collectionView.dequeueReusableCell(VelmstadPurchaseProductPromoCell::nibName, indexPath);
        if (auto* promo = dynamic_cast<VelmstadPurchaseProductPromoCell*>(cell.get())) {
            const auto index = static_cast<std::size_t>(indexPath.item);
            promo->setupInnerPromotionCell(promotions[index], index + 1 == promotions.size());
        }
        return cell;
    }

    std::vector<Promotion> promotions;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout;
    std::shared_ptr<ui::CollectionView> promotionsView;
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

void showVelmstadPromotions(ui::ViewController& screen, const std::string& productName,
                            const std::vector<Promotion>& promotions) {
    auto* sample = dynamic_cast<VelmstadPromotionsSample*>(&screen);
    if (!sample) return;
    sample->view();
    sample->promotions = promotions;
    sample->nameLabel->setText(productName);
    sample->nameLabel->setHidden(productName.empty());
    sample->view().setNeedsLayout();
}

}  // namespace kartova
