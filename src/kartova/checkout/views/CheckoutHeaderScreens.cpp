#include "kartova/checkout/views/CheckoutHeaderScreens.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "kartova/checkout/views/DefaultCheckoutAmountsView.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "reactive/Scheduler.hpp"
#include "kartova/checkout/views/DefaultHeaderPurchaseSummury.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/checkout/views/DefaultPurchaseSectionHeader.hpp"
#include "kartova/checkout/views/DefaultPurchaseSummuryPromoCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseFakeNavigationBar.hpp"
#include "kartova/checkout/views/PurchaseHeaderSummuryView.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void CheckoutHeaderPage::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    ThemeBindings::setT_backgroundColor(view(), PurchaseTheme::backgroundColor);
    const ui::Float barHeight = DeviceClass::screen() == DeviceTypes::iphoneX ? 88 : 64;
    switch (shows_) {
        case Shows::fakeNavigationBar:
            fakeNavBar = ui::View::make<PurchaseFakeNavigationBar>(ui::Rect{0, 0, view().bounds().size.width, barHeight});
            view().addSubview(fakeNavBar);
            break;
        case Shows::tableHeader:
            tableHeader = ui::View::make<DefaultPurchaseTableViewHeader>(ui::Rect{});
            tableHeader->setupUI();
            view().addSubview(tableHeader);
            priceTableHeader();
            break;
        case Shows::summaryCard:
            summaryCard = DefaultPurchaseHeaderSummuryView::initView();
            if (summaryCard) view().addSubview(summaryCard);
            break;
        case Shows::summaryHeader:
            summaryHeader = ui::View::make<DefaultHeaderPurchaseSummury>(ui::Rect{});
            view().addSubview(summaryHeader);
            break;
        case Shows::historyPanel:
            historyPanel = PurchaseHeaderSummuryView::initSummuryView(AnalyticsContext{AnalyticsEvent::Screen::checkout});
            if (historyPanel) view().addSubview(historyPanel);
            break;
    }
}

void CheckoutHeaderPage::priceTableHeader() {
    const auto checkout = DefaultCheckoutManager::manager().current();
    if (!checkout->allProducts) return;
    // As the checkout page does: the card's loaders run until the calculation's result is in.
    if (tableHeader->summuryView) tableHeader->summuryView->showActivityIndicators();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    pricing_ = checkout->performPriceCalculation().observeOn(rx::QueueScheduler::main()).startWithValues([weak](bool) {
        const auto page = std::static_pointer_cast<CheckoutHeaderPage>(weak.lock());
        if (!page || !page->tableHeader || !page->tableHeader->summuryView) return;
        page->tableHeader->summuryView->hideActivityIndicators();
        page->tableHeader->summuryView->setData();
    });
}

CheckoutHeaderPage::~CheckoutHeaderPage() {
    if (pricing_) pricing_->dispose();
}

void CheckoutHeaderPage::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    const auto checkout = DefaultCheckoutManager::manager().current();
    const auto purchase = DefaultPurchaseCustomizationLayer::current();
    if (tableHeader) {
        if (purchase && purchase->headerCustomLayer) purchase->headerCustomLayer->setData(*checkout, false);
        tableHeader->setupHeaderSize(true);
    }
    if (summaryCard && purchase && purchase->headerSummuryViewCustomLayer) {
        purchase->headerSummuryViewCustomLayer->setData(false);
    }
    if (summaryHeader) {
        // As the summary page builds it: sized once, then filled in the summary's look.
        summaryHeader->setupHeaderSize(true);
        summaryHeader->setRetailerImage();
        if (purchase && purchase->headerSummuryViewCustomLayer) purchase->headerSummuryViewCustomLayer->setData(true);
    }
    if (historyPanel && this->purchase) historyPanel->setData(*this->purchase);
    view().setNeedsLayout();
}

void CheckoutHeaderPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto width = view().bounds().size.width;
    if (fakeNavBar) fakeNavBar->setFrame({0, 0, width, fakeNavBar->frame().size.height});
    if (tableHeader) tableHeader->setFrame({0, 20, tableHeader->frame().size.width, tableHeader->frame().size.height});
    if (summaryCard) {
        ui::Float height = DefaultPurchaseHeaderSummuryView::fixedHeight + summaryCard->getGiftCardsContainerHeight();
        summaryCard->setFrame({8, 40, width - 16, height});
    }
    if (historyPanel) {
        const auto height = PurchaseSummaryCardView::fixedHeight + historyPanel->getGiftCardsContainerHeight();
        historyPanel->setFrame({8, 40, width - 16, height});
    }
    if (summaryHeader) summaryHeader->setFrame({0, 0, summaryHeader->frame().size.width, summaryHeader->frame().size.height});
}

void registerCheckoutHeaderScreens(ui::ScreenRegistry& registry) {
    // The table header's price block for every retailer; a retailer's own block replaces it.
    DefaultCheckoutAmountsView::registerNib(registry);
    DefaultPurchaseSectionHeader::registerNib(registry);
    DefaultPurchaseHeaderTopView::registerNib(registry);
    DefaultPurchaseHeaderSummuryView::registerNib(registry);
    DefaultPurchaseSummuryPromoCell::registerNib(registry);
    PurchaseHeaderSummuryView::registerNib(registry);
    using Shows = CheckoutHeaderPage::Shows;
    for (const auto& [name, shows] : {std::pair{"PurchaseFakeNavigationBar", Shows::fakeNavigationBar},
                                      std::pair{"DefaultPurchaseTableViewHeader", Shows::tableHeader},
                                      std::pair{"DefaultPurchaseHeaderSummuryView", Shows::summaryCard},
                                      std::pair{"DefaultHeaderPurchaseSummury", Shows::summaryHeader},
                                      std::pair{"PurchaseHeaderSummuryView", Shows::historyPanel}}) {
        const auto page = shows;
        registry.registerScreen("Purchase", name, [page] { return std::make_shared<CheckoutHeaderPage>(page); });
    }
}

}  // namespace kartova
