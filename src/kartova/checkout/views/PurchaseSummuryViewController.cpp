#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/DefaultSummuryViewCustomLayer.hpp"
#include "kartova/checkout/views/DefaultPurchaseSummuryViewDataCell.hpp"
#include "kartova/checkout/views/FinishViewPage.hpp"
#include "kartova/checkout/views/PurchaseProductPromoCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/DefaultHeaderPurchaseSummury.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/elements/widgets/WholeTextTableView.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {
namespace {

std::shared_ptr<DefaultPurchaseCustomizationLayer> summaryScreenPurchaseLayer() {
    const auto root = CustomizationLayer::current();
    return root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer()) : nullptr;
}

bool summaryScreenHasNotch() {
    const auto model = DeviceClass::screen();
    return model == DeviceTypes::iphoneX || model == DeviceTypes::iphoneXSMAX;
}

}  // namespace

PurchaseSummuryViewController::PurchaseSummuryViewController() {
    const auto purchase = summaryScreenPurchaseLayer();
    customLayer = purchase && purchase->summuryLayer ? purchase->summuryLayer
                                                     : std::make_shared<DefaultSummuryViewCustomLayer>();
}

PurchaseSummuryViewController::~PurchaseSummuryViewController() {
    *alive_ = false;
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
    for (auto* disposable : {&messagesDisposable_, &placingDisposable_}) {
        if (*disposable) (*disposable)->dispose();
    }
}

void PurchaseSummuryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    tableView = ui::View::make<WholeTextTableView>(view().bounds());
    bottomBar = ui::View::make<ui::View>();
    bottomBarLabel = ui::View::make<ui::Label>();
    view().addSubview(tableView);
    view().addSubview(bottomBar);
    bottomBar->addSubview(bottomBarLabel);
    KARTOVA_OUTLET(tableView);
    KARTOVA_OUTLET(bottomBar);
    KARTOVA_OUTLET(bottomBarLabel);

    customLayer->setControll(std::static_pointer_cast<PurchaseSummuryViewController>(shared_from_this()));
    customLayer->setup(*tableView);
    customLayer->initNavBar();
    customLayer->setupBottomBar();
    bottomBarHeight = summaryScreenHasNotch() ? 72 : 60;
    ThemeBindings::setT_backgroundColor(view(), PurchaseTheme::backgroundColor);
    ui::setAccessibilityIdentifiers(*this);

    // A placement that ends without the finish card is told here, where the shopper tapped,
    // with the server's reason when there was one.
    if (const auto purchase = summaryScreenPurchaseLayer()) {
        std::weak_ptr<bool> alive = alive_;
        std::weak_ptr<DefaultPurchaseCustomizationLayer> weakPurchase = purchase;
        messagesDisposable_ = purchase->orderMessages().observeValues([this, alive, weakPurchase](const std::string& text) {
            const auto layer = weakPurchase.lock();
            if (alive.lock() && layer && layer->isPlacingOrder().value()) lastOrderMessage_ = text;
        });
        placingDisposable_ = purchase->isPlacingOrder().signal().observeValues([this, alive, weakPurchase](bool placing) {
            const auto layer = weakPurchase.lock();
            if (!alive.lock() || !layer) return;
            // The bar looks busy while the order is placed.
            bottomBar->setAlpha(placing ? placingBarAlpha : 1);
            if (placing) {
                lastOrderMessage_.clear();
                return;
            }
            if (layer->isFinishViewShown().value()) return;
            if (lastOrderMessage_.empty()) {
                lastOrderMessage_ = ResourceManager::shared().LocalizedStringBy(keys::text::PurchaseCheckout::orderPlaceFailedText);
            }
            auto alert = ui::AlertController::make(std::nullopt, lastOrderMessage_, ui::AlertController::Style::alert);
            alert->addAction(ui::AlertAction::make(std::string("OK"), ui::AlertAction::Style::cancel));
            present(alert, true);
        });
    }
}

void PurchaseSummuryViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    tableView->reloadData();
}

void PurchaseSummuryViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto size = view().bounds().size;
    // The top distance counts from below the status bar, as the device's safe area does.
    const ui::Float statusBar = summaryScreenHasNotch() ? 44 : 20;
    ui::Float top = std::max<ui::Float>(0, statusBar + tableViewToTopConstraint);
    // Without a header to scroll under it, the bar would cover the first row.
    if (!customLayer->header() && fakeNavBar) top = std::max(top, fakeNavBar->frame().maxY());
    tableView->setFrame({0, top, size.width, std::max<ui::Float>(0, size.height - top - bottomBarHeight)});
    bottomBar->setFrame({0, size.height - bottomBarHeight, size.width, bottomBarHeight});
    bottomBarLabel->setFrame({16, 0, size.width - 32, bottomBarHeight});
    if (fakeNavBar) fakeNavBar->setFrame({0, 0, size.width, fakeNavBar->frame().size.height});
}

// ---- Table ----------------------------------------------------------------------------------

long PurchaseSummuryViewController::numberOfRowsInSection(ui::TableView&, long section) {
    return customLayer->numberOfRows(section);
}

std::shared_ptr<ui::TableViewCell> PurchaseSummuryViewController::cellForRowAt(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    return customLayer->cellForRow(indexPath, table);
}

std::optional<ui::Float> PurchaseSummuryViewController::heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    return customLayer->heightForRow(indexPath, table);
}

std::optional<ui::Float> PurchaseSummuryViewController::heightForHeaderInSection(ui::TableView&, long section) {
    return customLayer->heightForHeader(section);
}

std::shared_ptr<ui::View> PurchaseSummuryViewController::viewForHeaderInSection(ui::TableView&, long section) {
    return customLayer->viewForHeader(section);
}

void PurchaseSummuryViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    customLayer->scrollViewDidScroll(scrollView);
}

// ---- Floating bar -------------------------------------------------------------------------

void PurchaseSummuryViewController::initFloatingNavigationBar() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    if (fakeNavBar) return;
    const ui::Float height = DeviceClass::screen() == DeviceTypes::iphoneX ? 88 : 64;
    fakeNavBar = ui::View::make<PurchaseFakeNavigationBar>();
    fakeNavBar->setFrame({0, 0, view().bounds().size.width, height});
    // Without a header title to give way to, the bar is the page's title from the start.
    fakeNavBar->setAlpha(customLayer->isFloatingNavBar() && navigationBarThreshold() ? 0 : 1);
    view().addSubview(fakeNavBar);
    view().bringSubviewToFront(fakeNavBar.get());
    initBackButton();
}

void PurchaseSummuryViewController::initBackButton() {
    const ui::Float top = DeviceClass::screen() == DeviceTypes::iphoneX ? 50 : 25.5;
    backButton = ui::View::make<ui::Button>();
    // The arrow leads the bar, on its right right to left, and points back that way.
    const bool rtl = Utilities::isRTL();
    backButton->setFrame({rtl ? view().bounds().size.width - 15 - 33 : 15, top, 33, 33});
    backButton->setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                                : ui::SemanticContentAttribute::forceLeftToRight);
    backButton->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    if (const auto image = Utilities::getImage("navigationBarBackBtn")) {
        backButton->setBackgroundImage(
            image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate)->imageFlippedForRightToLeftLayoutDirection(),
            ui::controlStateNormal);
    }
    backButton->setTintColor(ui::Color::black());
    std::weak_ptr<bool> alive = alive_;
    backButton->addTarget(this, [this, alive](ui::Control&) {
        if (alive.lock()) dissmissMe();
    }, ui::touchUpInside);
    if (!StoreLinks::isFromAppStore()) {
        backButton->setAccessibilityElement(true);
        backButton->setAccessibilityIdentifier("PurchaseSummuryViewController_backButton");
    }
    view().addSubview(backButton);
    view().bringSubviewToFront(backButton.get());
}

std::optional<ui::Float> PurchaseSummuryViewController::navigationBarThreshold() const {
    const auto& header = customLayer->header();
    const auto title = header && header->topView ? header->topView->topViewLabel : nullptr;
    if (!title || !fakeNavBar) return std::nullopt;
    const auto frame = title->frame();
    return frame.origin.y + frame.size.height - fakeNavBar->frame().size.height + 8;
}

void PurchaseSummuryViewController::showHideNavigationBar() {
    if (!fakeNavBar || !customLayer->isFloatingNavBar()) return;
    const auto threshold = navigationBarThreshold();
    if (!threshold) return;
    if (tableView->contentOffset().y >= *threshold) {
        showNavigationBar();
    } else {
        hideNavigationBar();
    }
}

void PurchaseSummuryViewController::setHeaderTitleAlpha(double alpha) {
    const auto& header = customLayer->header();
    if (!header || !header->topView) return;
    if (header->topView->topViewLabel) header->topView->topViewLabel->setAlpha(alpha);
    if (header->topView->retailerImageView) header->topView->retailerImageView->setAlpha(alpha);
}

void PurchaseSummuryViewController::showNavigationBar() {
    setHeaderTitleAlpha(0);
    fakeNavBar->setAlpha(1);
}

void PurchaseSummuryViewController::hideNavigationBar() {
    fakeNavBar->setAlpha(0);
    setHeaderTitleAlpha(1);
}

// ---- Accept bar and back ------------------------------------------------------------------

void PurchaseSummuryViewController::setupBottomPanel() {
    setupUIBottomBar();
    std::weak_ptr<bool> alive = alive_;
    bottomBar->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this, alive](ui::GestureRecognizer&) {
        if (alive.lock()) acceptButtonAction();
    }));
    ThemeBindings::set_text(*bottomBarLabel, PurchaseLocalized::BottomPanel::payAndPlaceOrder);
}

void PurchaseSummuryViewController::setupUIBottomBar() {
    using Bar = PurchaseTheme::BottomView;
    ThemeBindings::setT_backgroundColor(*bottomBar, Bar::completedBackgroundColor);
    bottomBarLabel->setBackgroundColor(ui::Color::clear());
    ThemeBindings::set_font(*bottomBarLabel, Bar::completedTopLabelTextFont);
    ThemeBindings::set_textColor(*bottomBarLabel, Bar::completedTopLabelTextColor);
    bottomBarLabel->setTextAlignment(ui::TextAlignment::center);
}

void PurchaseSummuryViewController::acceptButtonAction() { customLayer->acceptButtonAction(); }

void PurchaseSummuryViewController::dissmissMe() {
    if (const auto purchase = summaryScreenPurchaseLayer()) purchase->nextPage();
    if (const auto events = KovaEventManager::current()) events->backToCheckout();
}

void registerSummaryScreens(ui::ScreenRegistry& registry) {
    DefaultPurchaseSummuryViewDataCell::registerNib();
    if (!registry.hasNib(PurchaseProductPromoCell::reuseIdentifier)) {
        registry.registerNib(PurchaseProductPromoCell::reuseIdentifier, [](std::any&) -> std::shared_ptr<ui::View> {
            return ui::View::make<PurchaseProductPromoCell>();
        });
    }
    registry.registerScreen(PurchaseSummuryViewController::storyboardName, PurchaseSummuryViewController::identifier,
                            ui::ScreenRegistry::factoryOf<PurchaseSummuryViewController>());
    registry.registerScreen(FinishViewPage::storyboardName, FinishViewPage::identifier,
                            ui::ScreenRegistry::factoryOf<FinishViewPage>());
}

}  // namespace kartova
