#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/popups/CheckoutPopupLifecycle.hpp"

#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"
#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/checkout/popups/PurchaseTimeslotsPopupView.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/WholeTextTableView.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/checkout/CheckoutCartEvents.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/views/CheckoutGiftCards.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"
#include "kartova/checkout/views/DefaultPurchaseGiftCardCell.hpp"
#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/checkout/popups/PurchaseGiftCardsReaderPopupView.hpp"
#include "kartova/checkout/views/DefaultPurchaseDataCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/checkout/views/DefaultPurchaseSectionHeader.hpp"
#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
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
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/Path.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/text/FirstResponder.hpp"
#include "dispatch/MainQueue.hpp"
#include "reactive/Scheduler.hpp"

#include <algorithm>
#include <vector>

namespace kartova {


namespace {

constexpr const char* cartModifiedTitle = "PurchaseCheckout.CartModified.TitleText";
constexpr const char* cartModifiedMessage = "PurchaseCheckout.CartModified.MessageText";
constexpr const char* cartModifiedConfirm = "PurchaseCheckout.CartModified.ConfirmText";
constexpr const char* cartModifiedCancel = "PurchaseCheckout.CartModified.CancelText";
constexpr const char* orderStartFailed = "PurchaseCheckout.OrderStartFailedText";

constexpr long checkoutGiftCardSection = 0;
constexpr long checkoutMembershipSection = 1;
constexpr long checkoutSliderSection = 2;
constexpr long checkoutDataSection = 3;
constexpr long checkoutUnavailableSection = 4;
constexpr long checkoutAvailableSection = 5;

std::string checkoutScreenText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

// A closed entry row has no height: nothing of it may show over the rows below or take taps.
void showEntryRow(ui::TableViewCell& row, bool open) {
    row.setClipsToBounds(true);
    row.contentView()->setHidden(!open);
}

std::shared_ptr<DefaultPurchaseCustomizationLayer> checkoutScreenPurchaseLayer() {
    const auto root = CustomizationLayer::current();
    auto layer = root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer())
                      : nullptr;
    return layer;
}

}  // namespace

ui::Float checkoutOffsetClearOfSheet(const std::vector<CheckoutRowSpan>& rows, ui::Float offset, ui::Float visibleTop,
                                     ui::Float sheetTop, ui::Float lowestOffset) {
    // Half a point of overlap is a rounding, not a cut.
    constexpr ui::Float kCheckoutCutTolerance = 0.5;
    for (const auto& row : rows) {
        const ui::Float top = row.top - offset;
        const ui::Float bottom = row.bottom - offset;
        if (top >= sheetTop - kCheckoutCutTolerance || bottom <= sheetTop + kCheckoutCutTolerance) continue;
        // Above the sheet when the row fits between the bar and the sheet, else wholly under it.
        if (row.bottom - row.top <= sheetTop - visibleTop) return row.bottom - sheetTop;
        return std::max(lowestOffset, row.top - sheetTop);
    }
    return offset;
}

DefaultPurchaseBottomPanelStates checkoutBottomPanelState(const DefaultCheckoutDataModel* checkout, bool popupOpen,
                                                          std::optional<DefaultPurchaseBottomPanelStates> current) {
    using S = DefaultPurchaseBottomPanelStates;
    if (current == S::loadingDatabase) return S::loadingDatabase;
    if (popupOpen) return S::popup;
    if (!checkout) return S::normal;
    // A failed or refused calculation shows even while details are missing: the shopper must
    // know the basket cannot be bought as it is.
    const bool failed = checkout->currentError() != DefaultPurchaseAPIErrors::none;
    if (checkout->isCalculating()) return failed ? current.value_or(S::normal) : S::loading;
    if (failed) return S::error;
    return checkout->isPurchaseDetailsFilled() ? S::filled : S::normal;
}

// ---- Screen -------------------------------------------------------------------------------

PurchaseCheckoutViewController::PurchaseCheckoutViewController()
    : purchaseLayer(checkoutScreenPurchaseLayer()),
      customLayer(purchaseLayer ? purchaseLayer->checkoutLayer : std::make_shared<DefaultCheckoutViewCustomLayer>()) {
    popupMaximumHeight = DeviceClass::screen() == DeviceTypes::iphoneX ? 274 : 240;
}

PurchaseCheckoutViewController::~PurchaseCheckoutViewController() {
    *alive_ = false;
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
    for (auto* disposable : {&changesDisposable_, &messagesDisposable_, &orderDisposable_}) {
        if (*disposable) (*disposable)->dispose();
    }
}

std::shared_ptr<DefaultCheckoutDataModel> PurchaseCheckoutViewController::currentPurchase() const {
    return customLayer->currentPurchase.lock();
}

void PurchaseCheckoutViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    customLayer->controll = std::static_pointer_cast<PurchaseCheckoutViewController>(shared_from_this());
    view().setBackgroundColor(ui::Color::white());
    tableView = ui::View::make<WholeTextTableView>(view().bounds());
    popupContainer = ui::View::make<ui::View>();
    popupContainer->layer().setShadowColor(ui::Color::black());
    popupContainer->layer().setShadowOffset({0, -2});
    popupContainer->layer().setShadowRadius(6);
    bottomPanelContainer = ui::View::make<ui::View>();
    // A soft edge above the bar: the rows scroll under it, and a row it covers reads as passing
    // beneath it rather than cut off.
    bottomPanelContainer->layer().setShadowColor(ui::Color::black());
    bottomPanelContainer->layer().setShadowOffset({0, -1});
    bottomPanelContainer->layer().setShadowRadius(4);
    bottomPanelContainer->layer().setShadowOpacity(0.18);
    view().addSubview(tableView);
    view().addSubview(popupContainer);
    view().addSubview(bottomPanelContainer);
    currentTransitionState = VelmstadPurchaseCardControllerTransitionState::shelfTransition;
    setIsPopUpOpened(false);
    if (const auto events = KovaEventManager::current()) {
        for (const auto& delegate : events->delegates()) delegate->sendScreenName(Json{{"screenName", "Checkout screen"}});
    }
    initFloatingNavigationBar();

    bottomPanel = DefaultPurchaseBottomPanel::initFromNib();
    std::weak_ptr<bool> alive = alive_;
    bottomPanel->texts.checkout = [this, alive]() -> std::shared_ptr<DefaultCheckoutDataModel> {
        return alive.lock() ? currentPurchase() : nullptr;
    };
    bottomPanel->texts.errorText = [this, alive](const std::optional<ui::AttributedString>& currentText) {
        return alive.lock() ? errorStateText(currentText) : ui::AttributedString();
    };
    bottomPanel->texts.popupText = [this, alive] {
        const auto checkout = alive.lock() ? currentPurchase() : nullptr;
        if (!checkout) return std::string();
        return textBottomBarPopupState(checkout->currentPopupState, customLayer->isGiftCardSectionShowed,
                                       customLayer->isLoyaltyCardSectionShowed);
    };
    bottomPanelContainer->addSubview(bottomPanel);
    auto tap = std::make_shared<ui::TapGestureRecognizer>([this, alive](ui::GestureRecognizer&) {
        if (alive.lock()) bottomPanelAction();
    });
    bottomPanelContainer->addGestureRecognizer(tap);
    // The bar drags an open popup down; it does nothing while no popup is up.
    bottomPanelPan = std::make_shared<ui::PanGestureRecognizer>([this, alive](ui::GestureRecognizer& gesture) {
        if (alive.lock()) bottomPanelPanGestureHandler(static_cast<ui::PanGestureRecognizer&>(gesture));
    });
    bottomPanelPan->setEnabled(false);
    bottomPanelContainer->addGestureRecognizer(bottomPanelPan);

    selections = std::make_shared<CheckoutSelections>(
        [this, alive]() -> std::shared_ptr<DefaultCheckoutDataModel> { return alive.lock() ? currentPurchase() : nullptr; },
        [this, alive](double delay, bool) {
            if (!alive.lock()) return;
            hidePopupAnimation(delay, false, [this, alive] {
                if (alive.lock()) reloadCheckout();
            });
        },
        [this, alive] {
            if (alive.lock()) reloadPriceData();
        });
    attachTimeslotsPopup(*this);
    setupTableView();
    updateHeader();
    KARTOVA_OUTLET(tableView);
    KARTOVA_OUTLET(bottomPanelContainer);
    KARTOVA_OUTLET(popupContainer);
    ui::setAccessibilityIdentifiers(*this);
    layoutCheckout();
    observeCheckout();
    bottomPanelHandler();
    reloadPriceData();
    if (const auto events = KovaEventManager::current()) events->checkoutEnter();
}

void PurchaseCheckoutViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    initFloatingNavigationBar();
    std::weak_ptr<bool> alive = alive_;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    // A catalogue update rewrites the products under the checkout: stop listening while it
    // writes, listen again (and refresh once) when it is done.
    beginWritingObserver_ = centre.addObserver(DefaultDataBaseManager::DataBaseDidBeginWriting,
                                               [this, alive](const foundation::Notification&) {
                                                   if (!alive.lock()) return;
                                                   customLayer->notificationProdToken.invalidate();
                                               });
    downloadFinishedObserver_ = centre.addObserver(DefaultDataBaseManager::DataBaseDownloadFinished,
                                                   [this, alive](const foundation::Notification&) {
                                                       if (alive.lock()) observeCheckout();
                                                   });
}

void PurchaseCheckoutViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    std::weak_ptr<bool> alive = alive_;
    refreshObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        DefaultDataBaseManager::DataBaseDownloadFinished, [this, alive](const foundation::Notification&) {
            dispatch::MainQueue::shared().async([this, alive] {
                if (!alive.lock()) return;
                const auto checkout = currentPurchase();
                if (!checkout || !checkout->allProducts || checkout->allProducts->isEmpty()) return;
                checkout->updateProducts();
                reloadPriceData();
                if (purchaseLayer) purchaseLayer->hideLoadingView();
            });
        });
    currentTransitionState = VelmstadPurchaseCardControllerTransitionState::initialTransition;
}

void PurchaseCheckoutViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    beginWritingObserver_.remove();
    downloadFinishedObserver_.remove();
    refreshObserver_.remove();
}

void PurchaseCheckoutViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    layoutCheckout();
}

void PurchaseCheckoutViewController::layoutCheckout() {
    const auto size = view().bounds().size;
    const bool notched = Utilities::checkIphoneX();
    const ui::Float barHeight = bottomPanelBarHeight + (notched ? 20 : 0) - bottomPanelLowering_;
    const auto model = DeviceClass::screen();
    tableView->setFrame({0, tableViewToTopConstraint, size.width, size.height - tableViewToTopConstraint - barHeight});
    bottomPanelContainer->setFrame({0, size.height - barHeight, size.width, barHeight});
    bottomPanel->setFrame(bottomPanelContainer->bounds());
    popupContainer->setFrame({0, size.height - barHeight - popupMaximumHeight + popupBottomConstraint, size.width,
                              popupMaximumHeight});
    // A light shadow along its top edge tells the raised sheet from the white page behind it.
    popupContainer->layer().setShadowPath(ui::Path::rect(popupContainer->bounds()));
    if (fakeNavBar) {
        const ui::Float height = model == DeviceTypes::iphoneX ? 88 : 64;
        fakeNavBar->setFrame({0, 0, size.width, height});
    }
}

void PurchaseCheckoutViewController::setupTableView() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    ThemeBindings::setT_backgroundColor(*tableView, PurchaseTheme::backgroundColor);
    setTableViewPosition(true);
    tableView->registerClass<CheckoutProductCell>(CheckoutProductCell::reuseIdentifier);
    tableView->registerClass<DefaultPurchaseDataCell>(DefaultPurchaseDataCell::reuseIdentifier);
    tableView->registerClass<DefaultPurchaseGiftCardCell>(DefaultPurchaseGiftCardCell::reuseIdentifier);
    tableView->registerClass<DefaultPurchaseLoyaltyCardCell>(DefaultPurchaseLoyaltyCardCell::reuseIdentifier);
    tableView->registerClass<ui::TableViewCell>("PlainCell");
    tableView->registerClass<DefaultPurchaseSliderCell>(DefaultPurchaseSliderCell::reuseIdentifier);
    // A checkout that opens with the shopper's saved address (or store) has its slots asked
    // for at once, so its Delivery row opens a filled picker.
    if (selections) selections->updateTimeSlots();
}

void PurchaseCheckoutViewController::setTableViewPosition(bool isFloatingBar) {
    const auto model = DeviceClass::screen();
    const bool small = model == DeviceTypes::iphone5 || model == DeviceTypes::iphone6 || model == DeviceTypes::iphonePlus;
    // The floating bar is drawn over the table, so the table starts higher under it.
    ui::EdgeInsets insets;
    if (small) {
        tableViewToTopConstraint = isFloatingBar ? 20 : 44;
        insets.top = isFloatingBar ? -20 : -44;
        insets.bottom = isFloatingBar ? -20 : 44;
    } else {
        tableViewToTopConstraint = 44;
        insets.top = isFloatingBar ? -20 : 44;
        insets.bottom = -20;
    }
    tableInsets_ = insets;
    insets.bottom += sheetInset_;
    tableView->setContentInset(insets);
}

void PurchaseCheckoutViewController::keepRowsClearOfSheet(bool raised) {
    if (!tableView) return;
    auto insets = tableView->contentInset();
    if (!raised) {
        // The page scrolls no further than its own content again.
        sheetInset_ = 0;
        insets.bottom = tableInsets_.bottom;
        tableView->setContentInset(insets);
        const auto offset = tableView->contentOffset();
        const auto highest = tableView->maximumContentOffset().y;
        if (offset.y > highest) tableView->setContentOffset({offset.x, std::max(highest, tableView->minimumContentOffset().y)}, true);
        return;
    }
    // The raised sheet covers the table's lower part; the rows behind it may scroll up out of it.
    const auto size = view().bounds().size;
    const bool notched = Utilities::checkIphoneX();
    const ui::Float barHeight = bottomPanelBarHeight + (notched ? 20 : 0) - bottomPanelLowering_;
    const ui::Float sheetTopInView = size.height - barHeight - popupMaximumHeight;
    const ui::Float tableTop = tableView->frame().origin.y;
    const ui::Float sheetTop = sheetTopInView - tableTop;
    sheetInset_ = popupMaximumHeight;
    insets.bottom = tableInsets_.bottom + sheetInset_;
    tableView->setContentInset(insets);
    const ui::Float barBottom = fakeNavBar ? fakeNavBar->frame().maxY() : 0;
    std::vector<CheckoutRowSpan> rows;
    if (const auto& header = tableView->tableHeaderView()) rows.push_back({header->frame().minY(), header->frame().maxY()});
    for (long section = 0; section < tableView->numberOfSections(); ++section) {
        if (const auto* head = tableView->headerView(section)) rows.push_back({head->frame().minY(), head->frame().maxY()});
    }
    for (const auto* cell : tableView->visibleCells()) {
        if (!cell->isHidden() && cell->frame().size.height > 0) rows.push_back({cell->frame().minY(), cell->frame().maxY()});
    }
    const auto offset = tableView->contentOffset();
    const auto clear = checkoutOffsetClearOfSheet(rows, offset.y, std::max<ui::Float>(0, barBottom - tableTop), sheetTop,
                                                  tableView->minimumContentOffset().y);
    if (clear != offset.y) tableView->setContentOffset({offset.x, clear}, true);
}

void PurchaseCheckoutViewController::updateHeader() {
    const auto checkout = currentPurchase();
    if (!tableHeader) {
        // Built once, for the checkout the page opens with; later calls refresh its price card.
        tableHeader = ui::View::make<DefaultPurchaseTableViewHeader>(ui::Rect{});
        tableHeader->setupUI();
        customLayer->header = tableHeader;
        if (purchaseLayer && purchaseLayer->headerCustomLayer && checkout) {
            purchaseLayer->headerCustomLayer->setData(*checkout, false);
        }
        if (tableHeader->topView) {
            tableHeader->topView->setHidden(false);
            // The page's cross closes it from the title line's far end.
            tableHeader->topView->cornerButton = DefaultPurchaseHeaderTopView::CornerButton::trailing;
            topViewLabel = tableHeader->topView->topViewLabel;
        }
        tableHeader->setupHeaderSize(true);
        changeMainHeaderHeight(tableHeader, false, nullptr);
        return;
    }
    if (tableHeader->summuryView) tableHeader->summuryView->setData();
}

void PurchaseCheckoutViewController::changeMainHeaderHeight(const std::shared_ptr<DefaultPurchaseTableViewHeader>& header,
                                                            bool animation, std::function<void()> completion) {
    if (!header) {
        if (completion) completion();
        return;
    }
    tableView->setTableHeaderView(header);
    auto table = tableView;
    ui::View::animate(animation ? 0.25 : 0.01, 0, 0, [table] { table->layoutIfNeeded(); },
                      [completion = std::move(completion)](bool) {
                          if (completion) completion();
                      });
}

void PurchaseCheckoutViewController::observeCheckout() {
    if (changesDisposable_) changesDisposable_->dispose();
    customLayer->controll = std::static_pointer_cast<PurchaseCheckoutViewController>(shared_from_this());
    // The layer turns each change of the products into row updates.
    customLayer->observerProducts();
    customLayer->observeSliderProducts();
    const auto checkout = currentPurchase();
    if (!checkout) return;
    std::weak_ptr<bool> alive = alive_;
    // The model's own state (prices, delivery data) shows in the header, the data rows and the bar.
    changesDisposable_ = checkout->changes().observeValues([this, alive](const DefaultCheckoutDataModel::Change& change) {
        if (!alive.lock()) return;
        updateHeader();
        if (change == DefaultCheckoutDataModel::Change::shipping && tableView->numberOfSections() > checkoutDataSection) {
            tableView->reloadSections({checkoutDataSection}, ui::RowAnimation::none);
        }
        bottomPanelHandler();
    });
}

void PurchaseCheckoutViewController::reloadCheckout() {
    updateHeader();
    tableView->reloadData();
    bottomPanelHandler();
}

void PurchaseCheckoutViewController::updateTableViewSection(long section, std::function<void()> completion) {
    tableView->performBatchUpdates([&] { tableView->reloadSections({section}, ui::RowAnimation::fade); },
                                   [completion = std::move(completion)](bool) {
                                       if (completion) completion();
                                   });
}

long PurchaseCheckoutViewController::numberOfSections(ui::TableView&) { return customLayer->numberOfSections(); }

long PurchaseCheckoutViewController::numberOfRowsInSection(ui::TableView&, long section) {
    return customLayer->numberOfRows(section);
}

std::shared_ptr<ui::TableViewCell> PurchaseCheckoutViewController::cellForRowAt(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    const auto checkout = currentPurchase();
    if (checkout && indexPath.section == checkoutDataSection) {
        const auto rows = checkout->getDataSectionCount();
        auto cell = std::dynamic_pointer_cast<DefaultPurchaseDataCell>(
            table.dequeueReusableCell(DefaultPurchaseDataCell::reuseIdentifier, indexPath));
        if (cell && static_cast<std::size_t>(indexPath.row()) < rows.size()) {
            cell->purchaseObject = checkout;
            cell->fill(rows[static_cast<std::size_t>(indexPath.row())]);
        }
        return cell;
    }
    if (checkout && (indexPath.section == checkoutUnavailableSection || indexPath.section == checkoutAvailableSection)) {
        const auto product = indexPath.section == checkoutAvailableSection ? checkout->getProduct(indexPath.row())
                                                                           : checkout->getUnavailableProduct(indexPath.row());
        auto cell = std::dynamic_pointer_cast<CheckoutProductCell>(
            table.dequeueReusableCell(CheckoutProductCell::reuseIdentifier, indexPath));
        if (cell && product) {
            // Only lines that can be bought take up a promotion.
            cell->checkoutDelegate = indexPath.section == checkoutAvailableSection ? productCellDelegate() : nullptr;
            cell->setupCell(std::make_shared<CheckoutProductCellViewModel>(*product, checkout));
        }
        return cell;
    }
    if (checkout && indexPath.section == checkoutSliderSection) {
        auto cell = std::dynamic_pointer_cast<DefaultPurchaseSliderCell>(
            table.dequeueReusableCell(DefaultPurchaseSliderCell::reuseIdentifier, indexPath));
        if (cell) {
            cell->setProducts(checkout->sliderProducts);
            // The layer moves an added suggestion into the order; its product observation
            // then asks for the new prices.
            cell->delegate = customLayer;
        }
        return cell;
    }
    if (checkout && indexPath.section == checkoutGiftCardSection) {
        auto cell = std::dynamic_pointer_cast<DefaultPurchaseGiftCardCell>(
            table.dequeueReusableCell(DefaultPurchaseGiftCardCell::reuseIdentifier, indexPath));
        if (cell) {
            cell->host = giftCardRowHost();
            showEntryRow(*cell, customLayer->isGiftCardSectionShowed);
            return cell;
        }
    }
    if (checkout && indexPath.section == checkoutMembershipSection) {
        auto cell = std::dynamic_pointer_cast<DefaultPurchaseLoyaltyCardCell>(
            table.dequeueReusableCell(DefaultPurchaseLoyaltyCardCell::reuseIdentifier, indexPath));
        if (cell) {
            cell->host = loyaltyCardRowHost();
            showEntryRow(*cell, customLayer->isLoyaltyCardSectionShowed);
            return cell;
        }
    }
    return table.dequeueReusableCell("PlainCell", indexPath);
}

DefaultPurchaseGiftCardCell::Host PurchaseCheckoutViewController::giftCardRowHost() {
    std::weak_ptr<bool> alive = alive_;
    DefaultPurchaseGiftCardCell::Host host;
    host.setGiftCard = [this, alive](const std::string& number) -> std::optional<std::string> {
        if (!alive.lock()) return std::nullopt;
        const auto checkout = currentPurchase();
        // A number the card cannot have stays in the row with the reason; a taken one goes with
        // the next price call and the order, and the row closes once the header has it.
        if (auto refusal = applyGiftCardNumber(checkout.get(), number)) return refusal;
        customLayer->setGiftCard(trimmedCardNumber(number));
        reloadPriceData();
        return std::nullopt;
    };
    host.openCardReader = [this, alive] {
        if (alive.lock()) openCardReader(CheckoutCardReaderTarget::giftCard);
    };
    host.hidePopup = [this, alive] {
        if (alive.lock()) hidePopupAnimation(0, false);
    };
    return host;
}

DefaultPurchaseLoyaltyCardCell::Host PurchaseCheckoutViewController::loyaltyCardRowHost() {
    std::weak_ptr<bool> alive = alive_;
    DefaultPurchaseLoyaltyCardCell::Host host;
    host.setMembershipCard = [this, alive](const std::string& number) {
        if (!alive.lock()) return;
        // Kept for the order as typed; the row closes.
        if (const auto checkout = currentPurchase()) checkout->membershipCard = number;
        customLayer->setMembershipCard(number);
    };
    host.openCardReader = [this, alive] {
        if (alive.lock()) openCardReader(CheckoutCardReaderTarget::membershipCard);
    };
    host.hidePopup = [this, alive] {
        if (alive.lock()) hidePopupAnimation(0, false);
    };
    // The privacy link's text is read in the purchase screen's info popup, not in a browser.
    host.showInfo = [this, alive] {
        if (alive.lock() && purchaseLayer) purchaseLayer->showHideInfoViewContainer(true);
    };
    return host;
}

void PurchaseCheckoutViewController::openCardReader(CheckoutCardReaderTarget target) {
    // The reader is told which number it reads before it rises.
    if (auto reader = std::dynamic_pointer_cast<PurchaseGiftCardsReaderPopupView>(popupView(DefaultCheckoutPopupState::cardReader))) {
        reader->target = target;
    }
    showPopup(DefaultCheckoutPopupState::cardReader);
}

std::optional<ui::Float> PurchaseCheckoutViewController::heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    return customLayer->heightForRow(indexPath);
}

const char* PurchaseCheckoutViewController::setHeaderName(long section) {
    switch (section) {
        case 0: return PurchaseLocalized::addGiftCardHeader;
        case 1: return PurchaseLocalized::attachMembershipHeader;
        case 2: return PurchaseLocalized::SliderCell::sliderSectionHeader;
        case checkoutDataSection: return PurchaseLocalized::shippingDetailsHeader;
        case checkoutUnavailableSection: return PurchaseLocalized::unavailableHeader;
        case checkoutAvailableSection: return PurchaseLocalized::itemsInCartHeader;
        default: return "";
    }
}

bool PurchaseCheckoutViewController::sectionShowsHeader(ui::TableView& table, long section) {
    if (!currentPurchase() || numberOfRowsInSection(table, section) == 0 || *setHeaderName(section) == '\0') return false;
    // The gift-card, membership and suggestion sections keep their one row closed (no height)
    // until they are opened; a closed section has no title either.
    if (section < checkoutDataSection) return heightForRowAt(table, ui::IndexPath::forRow(0, section)).value_or(0) > 0;
    return true;
}

std::optional<ui::Float> PurchaseCheckoutViewController::heightForHeaderInSection(ui::TableView& table, long section) {
    // A section without a title keeps a hairline, as the footers do.
    return sectionShowsHeader(table, section) ? DefaultPurchaseSectionHeader::headerHeight : 0.01;
}

std::optional<ui::Float> PurchaseCheckoutViewController::heightForFooterInSection(ui::TableView&, long) { return 0.01; }

std::shared_ptr<ui::View> PurchaseCheckoutViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    if (!sectionShowsHeader(table, section)) return nullptr;
    auto header = DefaultPurchaseSectionHeader::initFromNib();
    if (!header) return nullptr;
    header->setText(false, checkoutScreenText(setHeaderName(section)), section);
    return header;
}

void PurchaseCheckoutViewController::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto checkout = currentPurchase();
    if (checkout && (indexPath.section == checkoutUnavailableSection || indexPath.section == checkoutAvailableSection)) {
        customLayer->tapProductCell(indexPath);
        return;
    }
    if (!checkout || indexPath.section != checkoutDataSection) return;
    const auto rows = checkout->getDataSectionCount();
    if (static_cast<std::size_t>(indexPath.row()) >= rows.size()) return;
    const auto kind = rows[static_cast<std::size_t>(indexPath.row())];
    if (openDetailRequest) openDetailRequest(kind);
    showPopup(popupStateFor(kind));
}

void PurchaseCheckoutViewController::scrollViewWillBeginDragging(ui::ScrollView&) { hidePopupAnimation(0, false); }

void PurchaseCheckoutViewController::scrollViewDidScroll(ui::ScrollView&) {
    showHideNavigationBar();
    ui::endEditing(view(), true);
    // A scroll by the shopper wins over a pending scroll to an entry row.
    if (customLayer->showDelay) customLayer->showDelay(true);
}

// ---- Bottom bar ---------------------------------------------------------------------------

void PurchaseCheckoutViewController::setIsPopUpOpened(bool open) {
    popupOpen_ = open;
    if (bottomPanelPan) bottomPanelPan->setEnabled(open);
    // On a notched screen the bar sits lower while a popup is up.
    if (DeviceClass::screen() == DeviceTypes::iphoneX) bottomPanelLowering_ = open ? iPhoneXpresetValue : 0;
    popupBottomConstraint = open ? 0 : popupMaximumHeight;
    // Sunk behind the bar, the sheet casts no shade over the page.
    if (popupContainer) popupContainer->layer().setShadowOpacity(open ? 0.12 : 0);
    if (bottomPanel) bottomPanelHandler();
}

void PurchaseCheckoutViewController::bottomPanelHandler() {
    if (!bottomPanel) return;
    const auto checkout = currentPurchase();
    if (startingOrder_) {
        bottomPanel->setState(DefaultPurchaseBottomPanelStates::loading);
        return;
    }
    bottomPanel->setState(checkoutBottomPanelState(checkout.get(), popupOpen_, bottomPanel->lastState));
}

std::string PurchaseCheckoutViewController::textBottomBarPopupState(DefaultCheckoutPopupState state, bool giftCardRowOpen,
                                                                   bool membershipRowOpen) {
    using P = DefaultCheckoutPopupState;
    using Bar = PurchaseLocalized::BottomPanel;
    switch (state) {
        case P::selector: return checkoutScreenText(Bar::shippingMethod);
        case P::store: return checkoutScreenText(Bar::shop);
        case P::home: return checkoutScreenText(Bar::address);
        case P::timeslot: return checkoutScreenText(Bar::delivery);
        case P::creditCard: return checkoutScreenText(Bar::creditCard);
        // The card reader reads the number of the entry row that is open.
        case P::cardReader:
            if (giftCardRowOpen) return checkoutScreenText(Bar::addGiftCard);
            if (membershipRowOpen) return checkoutScreenText(Bar::attachMembership);
            return "";
        case P::none: return "";
    }
    return "";
}

ui::AttributedString PurchaseCheckoutViewController::errorStateText(const std::optional<ui::AttributedString>& currentText) const {
    const auto checkout = currentPurchase();
    if (!checkout) return {};
    // Below the minimum the bar alternates between what the basket lacks and the minimum itself.
    if (checkout->currentError() == DefaultPurchaseAPIErrors::minimalPrice) {
        auto normal = checkout->getNormalPurchasePriceText();
        if (currentText && *currentText == normal) return checkout->getMinimalPurchasePrice();
        return normal;
    }
    // The engine's failure by name.
    return ui::AttributedString(std::string(toString(checkout->currentError())));
}

namespace {

class CheckoutRowQuantityForwarder final : public CheckoutProductCellDelegate {
public:
    CheckoutRowQuantityForwarder(PurchaseCheckoutViewController* screen, std::weak_ptr<bool> alive)
        : screen_(screen), alive_(std::move(alive)) {}
    void changeQuantityOfProduct(const std::string& productId, std::int64_t quantity) override {
        if (alive_.lock()) screen_->changeQuantityOfProduct(productId, quantity);
    }

private:
    PurchaseCheckoutViewController* screen_;
    std::weak_ptr<bool> alive_;
};

}  // namespace

std::shared_ptr<CheckoutProductCellDelegate> PurchaseCheckoutViewController::productCellDelegate() {
    return std::make_shared<CheckoutRowQuantityForwarder>(this, alive_);
}

void PurchaseCheckoutViewController::changeQuantityOfProduct(const std::string& productId, std::int64_t quantity) {
    customLayer->changeQuantityOfProduct(productId, quantity);
}

std::shared_ptr<ui::SwipeActionsConfiguration> PurchaseCheckoutViewController::trailingSwipeActionsConfigurationForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    if (!dynamic_cast<CheckoutProductCell*>(table.cellForRow(indexPath))) return nullptr;
    using Side = DefaultCheckoutViewCustomLayer::SwipeSide;
    return customLayer->editActionsForRowAt(table, indexPath, Utilities::isRTL() ? Side::left : Side::right);
}

std::shared_ptr<ui::SwipeActionsConfiguration> PurchaseCheckoutViewController::leadingSwipeActionsConfigurationForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    if (!dynamic_cast<CheckoutProductCell*>(table.cellForRow(indexPath))) return nullptr;
    using Side = DefaultCheckoutViewCustomLayer::SwipeSide;
    return customLayer->editActionsForRowAt(table, indexPath, Utilities::isRTL() ? Side::right : Side::left);
}

void PurchaseCheckoutViewController::removeCell(const ui::IndexPath& indexPath) { customLayer->removeCell(indexPath); }

void PurchaseCheckoutViewController::reportRemoveFromCartEvent(const std::string& productID, std::int64_t amountOfUnits,
                                                               CartEvent::Location location,
                                                               std::optional<CartEvent::Gesture> gesture) {
    CartEvent::RemoveEventParams params;
    params.productID = productID;
    params.location = location;
    params.gesture = gesture;
    params.amountOfUnits = amountOfUnits;
    const auto event = CartEvent::make(CartEvent::RemoveFromCart{params},
                                       KovaEventInfo::make(AnalyticsEvent::Screen::checkout));
    if (!event) return;
    if (const auto events = KovaEventManager::current()) {
        for (const auto& receiver : events->delegates()) {
            if (receiver) receiver->sendEvent(*event);
        }
    }
}

void PurchaseCheckoutViewController::reportAddToCartEvent(const std::string& productID, std::int64_t amountOfUnits,
                                                          CartEvent::Location location,
                                                          std::optional<CartEvent::Gesture> gesture) {
    reportCheckoutAddToCartEvent(productID, amountOfUnits, location, gesture);
}

void PurchaseCheckoutViewController::reloadPriceData() { customLayer->reloadPriceData(); }

void PurchaseCheckoutViewController::bottomPanelAction() {
    const auto checkout = currentPurchase();
    if (!checkout || startingOrder_ || !purchaseLayer) return;
    const auto missing = checkout->notFilledDataView();
    if (missing != DefaultPurchaseDataViews::none) {
        // The slots of a place the checkout opened with were never asked for: ask now, so the
        // slot popup fills as they arrive.
        if (missing == DefaultPurchaseDataViews::timeslotView && checkout->shippingDetails &&
            checkout->shippingDetails->timeslots.empty() && selections) {
            std::weak_ptr<bool> alive = alive_;
            selections->updateTimeSlots([this, alive] {
                if (alive.lock()) tableView->reloadSections({checkoutDataSection}, ui::RowAnimation::none);
            });
        }
        if (openDetailRequest) openDetailRequest(missing);
        openPopup(missing);
        return;
    }
    // Everything is chosen: the order starts whatever the prices say now; the summary waits
    // for them (showSummuryView refuses while they are missing, refused or being calculated).
    startingOrder_ = true;
    lastOrderMessage_.clear();
    bottomPanelHandler();
    if (!checkout->isSupportTimeSlotPicking) {
        startOrder();
        return;
    }
    // A reservation that still holds costs no request; a run-out one is renewed first.
    std::weak_ptr<bool> alive = alive_;
    orderDisposable_ = selections->reserveIfNeeded(selections->checkIfTimeSlotExpired())
                           .start(rx::Observer<rx::Unit, KovaError>({
                               .failed =
                                   [this, alive](const KovaError&) {
                                       if (!alive.lock()) return;
                                       startingOrder_ = false;
                                       bottomPanel->setState(DefaultPurchaseBottomPanelStates::normal);
                                       handleExpiredTimeSlot();
                                   },
                               .completed =
                                   [this, alive] {
                                       if (alive.lock()) startOrder();
                                   },
                           }));
}

void PurchaseCheckoutViewController::showSummuryView() {
    const auto checkout = currentPurchase();
    // The summary needs every detail and settled prices; else the bar refuses.
    if (!checkout || !checkout->isPurchaseDetailsFilled() || checkout->isCalculating()) {
        ViewAnimations::shakeFor(*bottomPanel, 4);
        return;
    }
    // The order has started: a popup still open sinks first, then the summary slides in (a
    // refusal here would leave the shopper with an order started and no way on to it).
    std::weak_ptr<bool> alive = alive_;
    hidePopupAnimation(0, false, [this, alive] {
        if (alive.lock() && purchaseLayer) purchaseLayer->nextPage();
    });
    if (const auto events = KovaEventManager::current()) {
        const ContinueButtonEvent event(ContinueButtonEvent::Status::clicked, KovaEventInfo::make(std::nullopt));
        for (const auto& receiver : events->delegates()) {
            if (receiver) receiver->sendEvent(event);
        }
    }
}

void PurchaseCheckoutViewController::bottomPanelPanGestureHandler(ui::PanGestureRecognizer& gesture) {
    const auto y = gesture.translationIn(&view()).y;
    std::weak_ptr<bool> alive = alive_;
    switch (gesture.state()) {
        case ui::GestureRecognizer::State::changed:
            // The popup follows the finger downwards only.
            popupBottomConstraint = std::max<ui::Float>(0, y);
            view().setNeedsLayout();
            break;
        case ui::GestureRecognizer::State::ended:
            if (y > popupMaximumHeight / 2) {
                hidePopupAnimation(0, true, [] {});
                break;
            }
            setIsPopUpOpened(true);
            ui::View::animate(0.25, 0,
                              ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState |
                                  ui::animationCurveEaseInOut,
                              [this, alive] {
                                  if (alive.lock()) layoutCheckout();
                              });
            break;
        default: break;
    }
}

void PurchaseCheckoutViewController::handleExpiredTimeSlot() {
    // The notice tells why; underneath, the lapsed slot is forgotten (the server let it go
    // already, so nothing is released), new slots are asked for and the picker opens.
    showExpiredTimeSlotViewController();
    if (const auto checkout = currentPurchase()) checkout->resetActiveTimeSlot();
    selections->updateTimeSlots();
    showPopup(DefaultCheckoutPopupState::timeslot);
}

void PurchaseCheckoutViewController::showExpiredTimeSlotViewController() {
    auto& registry = ui::ScreenRegistry::shared();
    auto notice = registry.instantiate<ExpiredTimeSlotViewController>(ExpiredTimeSlotViewController::storyboardName,
                                                                      ExpiredTimeSlotViewController::identifier);
    if (notice) present(notice, true);
}

void PurchaseCheckoutViewController::startOrder() {
    std::weak_ptr<bool> alive = alive_;
    if (!messagesDisposable_) {
        messagesDisposable_ = purchaseLayer->orderMessages().observeValues([this, alive](const std::string& text) {
            if (alive.lock()) lastOrderMessage_ = text;
        });
    }
    const auto finished = [this, alive](bool started, std::string reason) {
        if (!alive.lock()) return;
        startingOrder_ = false;
        bottomPanel->setState(DefaultPurchaseBottomPanelStates::normal);
        bottomPanelHandler();
        if (started) {
            showSummuryView();
            return;
        }
        // The shopper is told why nothing happened, also when the request never got an answer.
        if (lastOrderMessage_.empty()) lastOrderMessage_ = reason;
        if (lastOrderMessage_.empty()) lastOrderMessage_ = checkoutScreenText(orderStartFailed);
        auto alert = ui::AlertController::make(std::nullopt, lastOrderMessage_, ui::AlertController::Style::alert);
        alert->addAction(ui::AlertAction::make(std::string("OK"), ui::AlertAction::Style::cancel));
        present(alert, true);
    };
    orderDisposable_ = purchaseLayer->startOrder().start(rx::Observer<rx::Unit, KovaError>({
        .failed = [finished](const KovaError& error) { finished(false, error.message); },
        .completed = [finished] { finished(true, {}); },
        .interrupted = [finished] { finished(false, {}); },
    }));
}

// ---- Bottom popups ------------------------------------------------------------------------

const char* PurchaseCheckoutViewController::popupNibName(DefaultCheckoutPopupState state) {
    using P = DefaultCheckoutPopupState;
    switch (state) {
        case P::selector: return "DeliveryMethodsPopupView";
        case P::store: return "PurchaseStoresPopupView";
        case P::home: return "PurchaseAddressesPopupView";
        case P::timeslot: return "PurchaseTimeslotsPopupView";
        case P::cardReader: return "PurchaseGiftCardsReaderPopupView";
        case P::creditCard: return "PurchaseCreditCardPopupView";
        case P::none: return "";
    }
    return "";
}

DefaultCheckoutPopupState PurchaseCheckoutViewController::popupStateFor(DefaultPurchaseDataViews row) {
    using V = DefaultPurchaseDataViews;
    using P = DefaultCheckoutPopupState;
    switch (row) {
        case V::deliveryMethodView: return P::selector;
        case V::addressView: return P::home;
        case V::storeView: return P::store;
        case V::timeslotView: return P::timeslot;
        case V::creditCard: return P::creditCard;
        case V::digitalTicket:
        case V::none: return P::none;
    }
    return P::none;
}

std::shared_ptr<ui::View> PurchaseCheckoutViewController::popupView(DefaultCheckoutPopupState state) {
    if (state == DefaultCheckoutPopupState::none) return nullptr;
    if (const auto found = popupViews_.find(state); found != popupViews_.end()) return found->second;
    auto& registry = ui::ScreenRegistry::shared();
    const std::string nib = popupNibName(state);
    if (!registry.hasNib(nib)) return nullptr;
    auto popup = registry.loadNib(nib, this);
    if (!popup) return nullptr;
    popup->setFrame({0, 0, view().bounds().size.width, 240});
    popup->setAlpha(0);
    popupContainer->addSubview(popup);
    popupViews_[state] = popup;
    return popup;
}

void PurchaseCheckoutViewController::raisePopup(DefaultCheckoutPopupState state) {
    const auto checkout = currentPurchase();
    if (!checkout) return;
    // The time slots of a pick-up are chosen with the store.
    if (state == DefaultCheckoutPopupState::timeslot && checkout->shippingDetails &&
        checkout->shippingDetails->deliveryMethod == DeliveryMethods::none) {
        return;
    }
    checkout->currentPopupState = state;
    if (const auto popup = popupView(state)) {
        // The method chooser checks the checkout's method and takes taps again.
        if (const auto methods = std::dynamic_pointer_cast<DeliveryMethodsPopupView>(popup); methods && checkout->shippingDetails) {
            methods->set(checkout->shippingDetails->deliveryMethod);
        }
        // Popups that host a page or the camera attach them on each opening.
        if (auto* hosting = dynamic_cast<CheckoutPopupLifecycle*>(popup.get())) hosting->popupWillOpen();
        popup->setAlpha(1);
    }
    if (popupOpen_) {
        bottomPanel->setState(DefaultPurchaseBottomPanelStates::normal);
        bottomPanelHandler();
        return;
    }
    setIsPopUpOpened(true);
    keepRowsClearOfSheet(true);
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, [this, alive] {
        if (alive.lock()) layoutCheckout();
    });
}

void PurchaseCheckoutViewController::showPopup(DefaultCheckoutPopupState state) {
    const auto checkout = currentPurchase();
    const auto current = checkout ? checkout->currentPopupState : DefaultCheckoutPopupState::none;
    if (current == state) {
        hidePopupAnimation(0, false);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    hidePopupAnimation(0, false, [this, alive, state] {
        if (!alive.lock()) return;
        preparationsAfterHidingPopup();
        if (state != DefaultCheckoutPopupState::none) raisePopup(state);
    });
}

void PurchaseCheckoutViewController::openPopup(DefaultPurchaseDataViews missing) {
    if (popupOpen_) {
        // One popup at a time: the bar tells the shopper to finish the open one first.
        ViewAnimations::shakeFor(*bottomPanelContainer, 2);
        return;
    }
    const auto state = popupStateFor(missing);
    if (state != DefaultCheckoutPopupState::none) raisePopup(state);
}

void PurchaseCheckoutViewController::hidePopupAnimation(double delay, bool forceHide, std::function<void()> completion) {
    if (!popupOpen_ && !forceHide) {
        if (completion) completion();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    if (delay > 0) {
        // The shopper sees the choice in the popup before it sinks.
        Utilities::delay(delay, [this, alive, forceHide, completion = std::move(completion)]() mutable {
            if (alive.lock()) hidePopupAnimation(0, forceHide, std::move(completion));
        });
        return;
    }
    setIsPopUpOpened(false);
    keepRowsClearOfSheet(false);
    // The shopper gave the popup up: a reservation still running goes at once, so an answer that
    // arrives while the popup sinks cannot pick the slot.
    giveUpRunningReservations();
    ui::View::animate(
        0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
        [this, alive] {
            if (alive.lock()) layoutCheckout();
        },
        [this, alive, completion = std::move(completion)](bool) {
            if (!alive.lock()) return;
            preparationsAfterHidingPopup();
            if (completion) completion();
        });
}

void PurchaseCheckoutViewController::giveUpRunningReservations() {
    for (const auto& [state, popup] : popupViews_) {
        (void)state;
        if (const auto slots = std::dynamic_pointer_cast<PurchaseTimeslotsPopupView>(popup)) {
            slots->disposeActiveTimeSlotRequest();
        }
    }
}

void PurchaseCheckoutViewController::preparationsAfterHidingPopup() {
    const auto checkoutBefore = currentPurchase();
    const auto current = checkoutBefore ? checkoutBefore->currentPopupState : DefaultCheckoutPopupState::none;
    for (const auto& [state, popup] : popupViews_) {
        popup->setAlpha(0);
        if (auto* hosting = dynamic_cast<CheckoutPopupLifecycle*>(popup.get())) hosting->popupDidHide(state == current);
    }
    // A reservation still running is given up with the popup.
    giveUpRunningReservations();
    if (const auto checkout = currentPurchase()) checkout->currentPopupState = DefaultCheckoutPopupState::none;
    bottomPanelHandler();
}

// ---- Floating bar and leaving -------------------------------------------------------------

void PurchaseCheckoutViewController::initFloatingNavigationBar() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    if (fakeNavBar) return;
    const ui::Float height = DeviceClass::screen() == DeviceTypes::iphoneX ? 88 : 64;
    fakeNavBar = ui::View::make<PurchaseFakeNavigationBar>(ui::Rect{0, 0, view().bounds().size.width, height});
    fakeNavBar->setAlpha(0);
    view().addSubview(fakeNavBar);
    view().bringSubviewToFront(fakeNavBar.get());
    initBackButton();
}

void PurchaseCheckoutViewController::initBackButton() {
    const ui::Float top = DeviceClass::screen() == DeviceTypes::iphoneX ? 50 : 25.5;
    backButton = ui::View::make<ui::Button>();
    // The cross closes the page from the bar's far end: the right in a left-to-right language,
    // the left in a right-to-left one.
    const ui::Float width = view().bounds().size.width;
    backButton->setFrame({Utilities::isRTL() ? 15 : width - 15 - 33, top, 33, 33});
    ThemeBindings::_setImage(*backButton, PurchaseTheme::backButtonImage, ui::controlStateNormal);
    backButton->setTintColor(ui::Color::black());
    std::weak_ptr<bool> alive = alive_;
    backButton->addTarget(this, [this, alive](ui::Control&) {
        if (alive.lock()) dissmissMe();
    }, ui::touchUpInside);
    if (!StoreLinks::isFromAppStore()) {
        backButton->setAccessibilityElement(true);
        backButton->setAccessibilityIdentifier("back_button");
    }
    view().addSubview(backButton);
    view().bringSubviewToFront(backButton.get());
}

void PurchaseCheckoutViewController::showHideNavigationBar() {
    const auto offset = tableView->contentOffset().y;
    auto* navigation = navigationController();
    const ui::Float threshold = navigation ? navigation->navigationBar().bounds().size.height : 44;
    setNavigationBarAlpha(offset > threshold ? 1 : 0);
}

void PurchaseCheckoutViewController::setNavigationBarAlpha(double alpha) {
    if (!fakeNavBar) return;
    if (tableHeader && tableHeader->topView) tableHeader->topView->showHideLabels(alpha == 0);
    fakeNavBar->layer().removeAllAnimations();
    auto bar = fakeNavBar;
    ui::View::animate(0.125, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                      [bar, alpha] { bar->setAlpha(alpha); }, nullptr);
}

void PurchaseCheckoutViewController::dissmissMe() {
    if (purchaseLayer && purchaseLayer->isCurrentOrderChanged()) {
        showSaveDialog();
        return;
    }
    ui::endEditing(view(), true);
    std::weak_ptr<bool> alive = alive_;
    hidePopupAnimation(0, false, [this, alive] {
        if (alive.lock()) returnToNormalState();
    });
}

void PurchaseCheckoutViewController::showSaveDialog() {
    auto alert = ui::AlertController::make(checkoutScreenText(cartModifiedTitle), checkoutScreenText(cartModifiedMessage),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<bool> alive = alive_;
    const auto layer = purchaseLayer;
    alert->addAction(ui::AlertAction::make(checkoutScreenText(cartModifiedConfirm), ui::AlertAction::Style::cancel,
                                           [this, alive, layer](ui::AlertAction&) {
                                               if (layer) layer->saveChangedOrderInCart();
                                               if (!alive.lock()) return;
                                               ui::endEditing(view(), true);
                                               hidePopupAnimation(0, false, [this, alive] {
                                                   if (alive.lock()) returnToNormalState();
                                               });
                                           }));
    alert->addAction(ui::AlertAction::make(checkoutScreenText(cartModifiedCancel), ui::AlertAction::Style::defaultStyle,
                                           [this, alive](ui::AlertAction&) {
                                               if (!alive.lock()) return;
                                               ui::endEditing(view(), true);
                                               hidePopupAnimation(0, false, [this, alive] {
                                                   if (alive.lock()) returnToNormalState();
                                               });
                                           }));
    present(alert, true);
}

void PurchaseCheckoutViewController::returnToNormalState() {
    currentTransitionState = VelmstadPurchaseCardControllerTransitionState::shelfTransition;
    if (auto* navigation = navigationController()) navigation->popViewController(true);
    const auto layer = purchaseLayer;
    const auto checkoutLayer = customLayer;
    if (layer) layer->updateCartSharing(Cart::ShareStatus::cart);
    const auto finish = [checkoutLayer] {
        checkoutLayer->reset();
        if (const auto events = KovaEventManager::current()) events->checkoutExit();
    };
    // The reserved slot is given back; whatever the server answers, the checkout ends.
    selections->releaseActiveTimeSlot().on({.terminated = finish}).start();
}

void registerCheckoutScreens(ui::ScreenRegistry& registry) {
    registry.registerStoryboard(PurchaseCheckoutViewController::storyboardName,
                                {{.identifier = PurchaseMainViewController::identifier,
                                  .factory = [] { return std::make_shared<PurchaseMainViewController>(); },
                                  .initial = true},
                                 {.identifier = PurchaseCheckoutViewController::identifier,
                                  .factory = [] { return std::make_shared<PurchaseCheckoutViewController>(); }}});
    registerSummaryScreens(registry);
    registerAlternativeProductsScreen(registry);
}

}  // namespace kartova
