#include "retailers/brenmoor/home/BrenmoorHomepageOrderHistoryCell.hpp"

#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {

BrenmoorHomepageOrderHistoryCell::BrenmoorHomepageOrderHistoryCell() {
    // The nib's layout: the title on top, the carousel's container below, the page control over it.
    superTitleLabel = ui::View::make<ui::Label>();
    scalledScrollContainer = ui::View::make<ui::View>();
    pageControl = ui::View::make<ui::PageControl>();
    contentView()->addSubview(superTitleLabel);
    contentView()->addSubview(scalledScrollContainer);
    contentView()->addSubview(pageControl);
    KARTOVA_OUTLET(superTitleLabel);
    KARTOVA_OUTLET(scalledScrollContainer);
    KARTOVA_OUTLET(pageControl);
}

void BrenmoorHomepageOrderHistoryCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<BrenmoorHomepageOrderHistoryCell>();
    });
}

void BrenmoorHomepageOrderHistoryCell::setupCell(const std::shared_ptr<SectionSettings>& settings) {
    orderSection_ = std::dynamic_pointer_cast<HPOrdersSectionSettings>(settings);
    if (dataIsFetched_) return;
    if (carousel) carousel->loadOrders();
    setupUI();
    dataIsFetched_ = true;
}

void BrenmoorHomepageOrderHistoryCell::setupUI() {
    setClipsToBounds(false);
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::HomePage::OrderHistoryCell::backgroundColor));
    setupOrderHistoryView();
    if (pageControl) pageControl->setHidden(true);
    setupSuperTitle();
    DeviceExtensions::setAccessibilityIdentifiers(*this);
    contentView()->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { didTapOnSection(); }));
}

void BrenmoorHomepageOrderHistoryCell::setupOrderHistoryView() {
    if (carousel) {
        carousel->loadOrders();
        if (carousel->scalledCollection) carousel->scalledCollection->reloadData(false, false, true);
        return;
    }
    if (!scalledScrollContainer) return;
    carousel = std::make_shared<OrderViewController>();
    carousel->delegate = this;
    // Loading the view builds the card carousel and reads the orders.
    orderHistoryView = carousel->viewPtr();
    scalledScrollContainer->setBackgroundColor(ui::Color::clear());
    scalledScrollContainer->setClipsToBounds(false);
    scalledScrollContainer->addSubview(orderHistoryView);
    // Pinned to the container's edges by the base's layout.
    setNeedsLayout();
}

void BrenmoorHomepageOrderHistoryCell::setupSuperTitle() {
    if (!superTitleLabel) return;
    using Theme = keys::theme::HomePage::OrderHistoryCell;
    superTitleLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*superTitleLabel, std::string(Theme::titleLabelTextFont));
    ThemeBindings::set_textColor(*superTitleLabel, std::string(Theme::titleLabelTextColor));
    superTitleLabel->setNumberOfLines(1);
    ThemeBindings::set_text(*superTitleLabel, std::string(keys::text::HomePage::OrderHistoryCell::titleLabelText));
}

void BrenmoorHomepageOrderHistoryCell::pageControlValueChanged() {
    if (!carousel || !carousel->scalledCollection || !pageControl) return;
    auto& scalled = *carousel->scalledCollection;
    const int count = scalled.numberOfItems();
    const long page = pageControl->currentPage();
    if (count < 1 || page >= count || !scalled.collectionView) return;
    scalled.collectionView->scrollToIndex(static_cast<int>(page), true, false, false);
}

void BrenmoorHomepageOrderHistoryCell::didTapOnSection() {
    if (!orderSection_) return;
    const auto layer = DefaultHomePageCustomizationLayer::current();
    if (!layer || !layer->homePageActionProvider()) return;
    layer->homePageActionProvider()->performSectionAction(orderSection_, nullptr);
}

void BrenmoorHomepageOrderHistoryCell::layoutSubviews() {
    const auto bounds = contentView()->bounds();
    superTitleLabel->setFrame(ui::Rect{16, 0, std::max(0.0, bounds.width() - 32), kTitleHeight});
    const ui::Rect below{0, kTitleHeight, bounds.width(), std::max(0.0, bounds.height() - kTitleHeight)};
    scalledScrollContainer->setFrame(below);
    pageControl->setFrame(ui::Rect{0, bounds.height() - 24, bounds.width(), 24});
    HomePageOrderHistoryCell::layoutSubviews();
}

}  // namespace kartova
