#include "kartova/shelfparts/tile/LoyaltyPriceView.hpp"

#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/shelfparts/tile/ShelfLotaltyPriceViewModel.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {
namespace {

constexpr unsigned kLoyaltyPriceViewAllFlexible = ui::flexibleLeftMargin | ui::flexibleWidth | ui::flexibleRightMargin |
                                                  ui::flexibleTopMargin | ui::flexibleHeight | ui::flexibleBottomMargin;

std::shared_ptr<ui::Label> loyaltyPriceViewLabel(ui::View& parent) {
    auto label = ui::View::make<ui::Label>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}

// The prices on one row (payable price, struck regular price, and at the far end the loyalty price
// with the club's image); the cost per unit under the payable price.
std::shared_ptr<ui::View> buildLoyaltyPriceView(std::any&) {
    auto view = ui::View::make<LoyaltyPriceView>(ui::Rect{0, 0, 300, 64});
    // The row reads in the language's direction: the payable price first, the club's price and
    // image at its far end.
    view->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                          : ui::SemanticContentAttribute::forceLeftToRight);
    auto discount = loyaltyPriceViewLabel(*view);
    auto basic = loyaltyPriceViewLabel(*view);
    auto loyalty = loyaltyPriceViewLabel(*view);
    auto details = loyaltyPriceViewLabel(*view);
    auto image = ui::View::make<ui::ImageView>();
    image->setTranslatesAutoresizingMaskIntoConstraints(false);
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    view->addSubview(image);

    const auto margin = 8.0;
    ui::LayoutConstraint::activate({
        discount->leadingAnchor().constraintEqualTo(view->leadingAnchor(), margin),
        discount->topAnchor().constraintEqualTo(view->topAnchor(), 4),
        basic->leadingAnchor().constraintEqualTo(discount->trailingAnchor(), 6),
        basic->centerYAnchor().constraintEqualTo(discount->centerYAnchor()),
        image->trailingAnchor().constraintEqualTo(view->trailingAnchor(), -margin),
        image->centerYAnchor().constraintEqualTo(discount->centerYAnchor()),
        image->widthAnchor().constraintEqualToConstant(22),
        image->heightAnchor().constraintEqualToConstant(22),
        loyalty->trailingAnchor().constraintEqualTo(image->leadingAnchor(), -4),
        loyalty->centerYAnchor().constraintEqualTo(discount->centerYAnchor()),
        details->leadingAnchor().constraintEqualTo(discount->leadingAnchor()),
    });
    // Without a loyalty price the details line rests at the bottom; with one it follows the
    // payable price closely, as the loyalty price's own details.
    auto resting = details->bottomAnchor().constraintEqualTo(view->bottomAnchor(), -4);
    resting->setPriority(ui::LayoutPriority::defaultLow);
    resting->setActive(true);
    view->loyaltyDetailsToDiscountConstraint = details->topAnchor().constraintEqualTo(discount->bottomAnchor(), 2);

    view->discountPriceLabel = discount;
    view->basicPriceLabel = basic;
    view->loyaltyPriceLabel = loyalty;
    view->loyaltyPriceImageView = image;
    view->loyaltyPriceDetailsLabel = details;
    auto& outlets = ui::outletsOf(*view);
    const char* type = LoyaltyPriceView::nibName;
    outlets.add(type, "discountPriceLabel", discount);
    outlets.add(type, "basicPriceLabel", basic);
    outlets.add(type, "loyaltyPriceLabel", loyalty);
    outlets.add(type, "loyaltyPriceImageView", image);
    outlets.add(type, "loyaltyPriceDetailsLabel", details);
    return view;
}

}  // namespace

LoyaltyPriceView::LoyaltyPriceView(const ui::Rect& frame) : KovaPriceView(frame) {}

void LoyaltyPriceView::registerNib() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(nibName)) registry.registerNib(nibName, buildLoyaltyPriceView);
}

std::shared_ptr<LoyaltyPriceView> LoyaltyPriceView::initFromNib() {
    registerNib();
    auto view = ui::ScreenRegistry::shared().loadNib<LoyaltyPriceView>(nibName);
    if (!view) return ui::View::make<LoyaltyPriceView>();
    view->setFrame(ui::Rect{{0, 0}, view->frame().size});
    view->setAutoresizingMask(kLoyaltyPriceViewAllFlexible);
    return view;
}

void LoyaltyPriceView::priceDidSet() {
    const auto* model = dynamic_cast<const LoyaltyPriceViewModel*>(priceViewModel().get());
    if (!model) {
        // A product without a price: nothing of the previous product may stay on screen.
        for (const auto& weak : {discountPriceLabel, basicPriceLabel, loyaltyPriceLabel, loyaltyPriceDetailsLabel}) {
            if (auto label = weak.lock()) label->setAttributedText({});
        }
        if (auto label = loyaltyPriceLabel.lock()) label->setHidden(true);
        if (auto label = loyaltyPriceDetailsLabel.lock()) label->setHidden(true);
        if (auto image = loyaltyPriceImageView.lock()) image->setHidden(true);
        if (loyaltyDetailsToDiscountConstraint) loyaltyDetailsToDiscountConstraint->setActive(false);
        return;
    }
    if (auto label = basicPriceLabel.lock()) label->setAttributedText(model->oldPrice().value_or(ui::AttributedString()));
    if (auto label = discountPriceLabel.lock()) label->setAttributedText(model->mainPrice());
    const auto& loyalty = model->loyaltyViewModel();
    if (auto label = loyaltyPriceLabel.lock()) {
        if (loyalty) label->setAttributedText(loyalty->price);
        label->setHidden(!loyalty);
    }
    if (loyaltyDetailsToDiscountConstraint) loyaltyDetailsToDiscountConstraint->setActive(loyalty.has_value());
    if (auto label = loyaltyPriceDetailsLabel.lock()) {
        if (model->costPerUnit()) label->setAttributedText(*model->costPerUnit());
        label->setHidden(!model->costPerUnit());
    }
    if (auto image = loyaltyPriceImageView.lock()) {
        if (loyalty) ElementCustomization::setCustomization(*image, loyalty->imageKey);
        image->setHidden(!loyalty);
    }
    setNeedsLayout();
}

}  // namespace kartova
