#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"

#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/TextWithDefault.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <any>

namespace kartova {
namespace {

std::shared_ptr<ui::View> buildHeaderTopViewNib(std::any&) {
    auto top = ui::View::make<DefaultPurchaseHeaderTopView>();
    top->retailerImageView = ui::View::make<ui::ImageView>();
    top->topViewLabel = ui::View::make<ui::Label>();
    top->addSubview(top->retailerImageView);
    top->addSubview(top->topViewLabel);
    // Until a logo address arrives the strip carries the checkout's title.
    ThemeBindings::set_text(*top->topViewLabel, PurchaseLocalized::navigationBarTitle);
    auto& outlets = ui::outletsOf(*top);
    outlets.add(DefaultPurchaseHeaderTopView::nibName, "retailerImageView", top->retailerImageView);
    outlets.add(DefaultPurchaseHeaderTopView::nibName, "topViewLabel", top->topViewLabel);
    return top;
}

}  // namespace

DefaultPurchaseHeaderTopView::DefaultPurchaseHeaderTopView() {
    if (const auto purchase = DefaultPurchaseCustomizationLayer::current()) customLayer = purchase->headerCustomLayer;
}

void DefaultPurchaseHeaderTopView::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(nibName)) registry.registerNib(nibName, buildHeaderTopViewNib);
}

std::shared_ptr<DefaultPurchaseHeaderTopView> DefaultPurchaseHeaderTopView::initView() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return registry.loadNib<DefaultPurchaseHeaderTopView>(nibName);
}

void DefaultPurchaseHeaderTopView::awakeFromNib() {
    ui::View::awakeFromNib();
    topViewHeight = LayoutConstants::mainScreenWidth() / 3.5;
    ThemeBindings::setT_backgroundColor(*this, PurchaseTheme::NavigationBar::backgroundColor);
    if (retailerImageView) retailerImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    setTopViewLabelUI();
}

void DefaultPurchaseHeaderTopView::setTopViewLabelUI() {
    if (!topViewLabel) return;
    ThemeBindings::set_font(*topViewLabel, PurchaseTheme::NavigationBar::navigationControllerTintFont);
    ThemeBindings::set_textColor(*topViewLabel, PurchaseTheme::NavigationBar::navigationControllerTintColor);
    topViewLabel->setTextAlignment(ui::TextAlignment::center);
    if (!StoreLinks::isFromAppStore()) {
        topViewLabel->setAccessibilityElement(true);
        topViewLabel->setAccessibilityIdentifier("checkoutSummaryTitle");
    }
}

ui::Float DefaultPurchaseHeaderTopView::getLabelHeight() const { return 30; }

void DefaultPurchaseHeaderTopView::setCoveredHeight(ui::Float value) {
    if (coveredHeight == value) return;
    coveredHeight = value;
    setNeedsLayout();
}

ui::Float DefaultPurchaseHeaderTopView::getLabelYPosition() const { return Utilities::checkIphoneX() ? 48 : 24; }

void DefaultPurchaseHeaderTopView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    // The title just under the status area, clear of the back button in the corner.
    const ui::Float labelTop = getLabelYPosition();
    const ui::Float labelHeight = getLabelHeight();
    if (topViewLabel) topViewLabel->setFrame({48, labelTop, size.width - 96, labelHeight});
    if (!retailerImageView) return;
    // The logo under the title while the uncovered strip leaves it room; else on the title's line
    // in the corner across from the owner's corner button, as large as that button.
    const ui::Float top = labelTop + labelHeight + 2;
    const ui::Float room = size.height - std::max<ui::Float>(0, coveredHeight) - top - 6;
    if (room >= minimumLogoHeight) {
        retailerImageView->setFrame({size.width * 0.25, top, size.width * 0.5, room});
    } else {
        const ui::Float side = 33;
        // Leading is the left end left to right, the right end right to left.
        const bool atLeft = (cornerButton == CornerButton::trailing) != Utilities::isRTL();
        const ui::Float x = atLeft ? 15 : size.width - 15 - side;
        retailerImageView->setFrame({x, labelTop + (labelHeight - side) / 2, side, side});
    }
}

void DefaultPurchaseHeaderTopView::showHideLabels(bool show) {
    if (topViewLabel) topViewLabel->setAlpha(show ? 1 : 0);
    if (retailerImageView) retailerImageView->setAlpha(show ? 1 : 0);
}

void DefaultPurchaseHeaderTopView::setImageRetailer(const std::optional<std::string>& urlString, bool isSummuryScreen) {
    if (!urlString || !StringExtensions::isValidURL(*urlString)) return;
    if (retailerImageView) {
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        ImageViewExtensions::loadImage(retailerImageView, *urlString, options);
    }
    if (!topViewLabel) return;
    if (isSummuryScreen) {
        ThemeBindings::set_text(*topViewLabel, std::nullopt);
        topViewLabel->setText(localizedTextOr(PurchaseLocalized::GenericCells::summaryTitle, summaryTitle));
    } else {
        ThemeBindings::set_text(*topViewLabel, PurchaseLocalized::navigationBarTitle);
    }
}

}  // namespace kartova
