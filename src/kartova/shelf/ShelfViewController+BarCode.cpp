#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/URLParsingServiceProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelf/search/ScannerOverlays.hpp"
#include "kartova/shelf/search/ShelfSearchInputLinks.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "capture/CaptureDevice.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"


#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The shelf's barcode mode: the camera panel under the bottom bar and what a read code does (a
// link acts inside the application, a catalogue barcode builds a barcode shelf, anything else
// shows an error in the panel).

namespace kartova {
namespace {

// Only a variant whose barcode is the whole code counts: a partial code matches nothing.
bool shelfBarCodeMatches(const Product& product, const std::string& code) {
    for (const auto& variant : product.productVariants()) {
        if (variant.productVariantBarcode() == code) return true;
    }
    return false;
}

}  // namespace

void ShelfViewController::initBarCodeView() {
    const auto container = barCodeViewContainer.lock();
    if (!container) return;
    const double width = view().bounds().size.width > 0 ? view().bounds().size.width : LayoutConstants::mainScreenWidth();
    const double height = LayoutConstants::mainScreenHeight() * barcodeHeightFactor(ShelfConstants::layoutClass());
    barCodeView = BarcodeReaderView::create(ui::Rect{0, 0, width, height});
    barCodeView->delegate = searchInputLinks_;
    barCodeView->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(barCodeView);
    ui::LayoutConstraint::activate({
        barCodeView->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        barCodeView->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        barCodeView->topAnchor().constraintEqualTo(container->topAnchor()),
        barCodeView->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
    });
    // The panel hangs under the bar, which rises by the panel's height when it opens.
    if (bottomBarContainer) {
        if (barcodeToBottomBar) barcodeToBottomBar->setActive(false);
        barcodeToBottomBar = container->topAnchor().constraintEqualTo(bottomBarContainer->bottomAnchor(),
                                                                      LayoutConstants::bottomBarToBarCode());
        barcodeToBottomBar->setActive(true);
    }
    ThemeBindings::setT_backgroundColor(*container, std::string(keys::theme::BarCode::backgroundColor));
    hideCamera();
}

void ShelfViewController::showHideBarCode(bool hide, double delay) {
    if (barcodeAnimationDelayClosure) barcodeAnimationDelayClosure(true);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    barcodeAnimationDelayClosure = Utilities::delay(delay, [weakSelf, hide] {
        if (const auto self = weakSelf.lock()) {
            self->barcodeAnimationDelayClosure = nullptr;
            self->runBarCodeStep(hide);
        }
    });
}

void ShelfViewController::runBarCodeStep(bool hide) {
    stopRecognizing();
    stateChangeInProgress = true;
    const bool closing = hide || currentState() == ShelfViewControllerState::barcodeViewState;
    if (!hide && isProductNotFound) showRootShelf();
    const double basketOffset = basketPreviewOffset();
    const auto container = barCodeViewContainer.lock();
    if (container) {
        container->setHidden(false);
        if (bottomBarContainer) view().insertSubviewBelow(container, bottomBarContainer.get());
    }
    const double barHeight = LayoutConstants::bottomBarHeight();
    const double open = LayoutConstants::mainScreenHeight() * barcodeHeightFactor(ShelfConstants::layoutClass()) + barHeight;
    if (cartViewToBottom) cartViewToBottom->setConstant(closing ? barHeight + basketOffset : open);
    if (bottomBarPosition) bottomBarPosition->setConstant(closing ? barHeight : open - basketOffset);
    if (isIphoneX && barcodeToBottomBar) {
        barcodeToBottomBar->setConstant(closing ? LayoutConstants::bottomBarToBarCode()
                                                : LayoutConstants::bottomBarToBarCode() - 20);
    }
    if (const auto bar = shelfBottomBar()) bar->changeArrow = !closing;
    setCurrentState(closing ? ShelfViewControllerState::normalState : ShelfViewControllerState::barcodeViewState);
    if (bubblesAction) {
        auto action = std::move(bubblesAction);
        bubblesAction = nullptr;
        action();
    }
    setCurrentBottomBarState(closing ? BottomBarState::normalState : BottomBarState::cameraOpenState);
    changeBottomBarState();
    hideOutOfStockLabel(true);
    refreshMaxQuantityLabelVisibility();
    if (const auto events = KovaEventManager::current()) {
        if (closing) {
            events->scanClosed();
        } else {
            events->scanOpen();
        }
    }
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    ui::View::animate(
        Constants::bottomBarAnimationDuration, 0,
        ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction | ui::animationCurveEaseInOut,
        [weakSelf, closing] {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (const auto bubbles = self->bubblesView.lock()) {
                const auto strip = self->shelfView.lock();
                bubbles->setAlpha(closing && !(strip && strip->isScroll()) ? 1 : 0);
            }
            self->setLayerShelfVisibleItems(closing ? 0 : 1);
            self->view().layoutIfNeeded();
        },
        [weakSelf, closing](bool) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (const auto bubbles = self->bubblesView.lock()) bubbles->layoutIfNeeded();
            if (closing) {
                self->hideCamera();
                if (const auto product = self->getCentralProduct()) self->canEditProduct(product);
            } else {
                self->showCamera();
                self->askCameraPermission();
            }
            self->stateChangeInProgress = false;
        });
}

void ShelfViewController::hideCamera() {
    if (!barCodeView) return;
    const auto reader = barCodeView;
    reader->needScan = false;
    if (reader->blinkingView) reader->blinkingView->setHidden(true);
    if (reader->previewLayer) reader->previewLayer->setHidden(true);
    // A closed panel keeps no camera running (nor its torch).
    reader->stopScanning();
    reader->updatePreviewFrame();
    if (reader->messagePanel) reader->hidePanel();
}

void ShelfViewController::showCamera() {
    if (!barCodeView) return;
    barCodeView->updatePreviewFrame();
    std::weak_ptr<BarcodeReaderView> weakReader = barCodeView;
    dispatch::MainQueue::shared().async([weakReader] {
        if (const auto reader = weakReader.lock()) reader->startScanning();
    });
}

void ShelfViewController::askCameraPermission() {
    if (!barCodeView) return;
    const auto status = capture::CaptureDevice::authorizationStatus(media::MediaType::video);
    if (status == media::AuthorizationStatus::authorized) {
        barCodeView->hideEnableButton();
        barCodeView->initAV();
        return;
    }
    if (status != media::AuthorizationStatus::notDetermined) return;
    std::weak_ptr<BarcodeReaderView> weakReader = barCodeView;
    capture::CaptureDevice::requestAccess(media::MediaType::video, [weakReader](bool granted) {
        dispatch::MainQueue::shared().async([weakReader, granted] {
            const auto reader = weakReader.lock();
            if (!reader || !granted) return;
            reader->hideEnableButton();
            reader->initAV();
        });
    });
}

void ShelfViewController::didDetectCode(const std::string& code) {
    if (StringExtensions::isValidURL(code)) {
        didDetectWeb(code);
        return;
    }
    // A large catalogue takes a while to search for a barcode: the search runs on its own
    // connection, and only the ids come back.
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([weakSelf, code] {
        std::optional<std::string> productId;
        std::optional<std::vector<std::string>> companions;
        std::optional<Manager::CatalogueStamp> readAt;
        if (const auto database = db::Database::open()) {
            readAt = Manager::catalogueStamp(*database);
            const auto product = Manager::fetchProductWithBarcode(code, database.get());
            if (product && shelfBarCodeMatches(*product, code)) {
                productId = product->productId();
                const auto like = Manager::DBGetProductsLikeProductID(*productId, false, database.get());
                if (like.products) {
                    companions.emplace();
                    companions->reserve(like.products->count());
                    for (const auto& companion : *like.products) companions->push_back(companion.productId());
                }
            }
        }
        dispatch::DispatchQueue::main().async([weakSelf, code, productId = std::move(productId),
                                               companions = std::move(companions), readAt = std::move(readAt)] {
            if (const auto self = weakSelf.lock()) self->didFindBarcodeProduct(code, productId, companions, readAt);
        });
    });
}

void ShelfViewController::didFindBarcodeProduct(const std::string& code, const std::optional<std::string>& productId,
                                                const std::optional<std::vector<std::string>>& companions,
                                                const std::optional<Manager::CatalogueStamp>& readAt) {
    const auto product = productId ? Manager::DBGetProductByID(*productId) : std::nullopt;
    if (!product || !companions) {
        showBarCodeErrorMessage();
        return;
    }
    std::vector<std::string> products = *companions;
    const bool present = std::find(products.begin(), products.end(), *productId) != products.end();
    if (!present) products.insert(products.begin() + (products.empty() ? 0 : 1), *productId);

    const auto centred = getCentralProduct();
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    if (centred && centred->productId() == product->productId()) {
        if (!isAddToCartFromBarCode) {
            showHideBarCode(true, 0);
            return;
        }
        if (const auto events = KovaEventManager::current()) events->addToCartSubject().sendLocation(CartEvent::Location::camera);
        addProduct(std::nullopt);
        Utilities::delay(2.0, [weakSelf] {
            const auto self = weakSelf.lock();
            if (self && self->barCodeView) self->barCodeView->startScanning();
        });
        return;
    }
    showRootShelf();
    if (scanDelayClosure) scanDelayClosure(true);
    auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    scanDelayClosure = Utilities::delay(0.1, [self, scanned = *product, products = std::move(products), code, readAt]() mutable {
        self->scanDelayClosure = nullptr;
        self->showBarcodeShelf(scanned, std::move(products), code, readAt);
    });
    if (!isAddToCartFromBarCode) showHideBarCode(true, 0);
}

void ShelfViewController::showBarcodeShelf(const Product& product, std::vector<std::string> products, const std::string& code,
                                           const std::optional<Manager::CatalogueStamp>& readAt) {
    // The ids of the companions: their records are read where the strip looks. They and the
    // scanned product were read off the main thread, which has nothing to look up while the
    // catalogue is as they were read.
    const auto shown = ShelfDataType::detectType(ShelfProducts(products)).shownIds(readAt);
    if (!shown) return;
    const auto found = std::find(shown->begin(), shown->end(), product.productId());
    if (found == shown->end()) return;
    const auto index = found - shown->begin();
    auto provider = createShelfProvider(ShelfProviderType::BarCode, std::move(products));
    provider->idsReadAt = readAt;
    if (const auto strip = shelfView.lock()) {
        strip->makeTransitionToProductsWithScrollIndex(provider, static_cast<int>(index), ShelfScrollVector::fromLeftToRight,
                                                       true, true);
    }
    const auto categories = product.getCategoriesIDs();
    currentCategoryID = categories.empty() ? std::string(emptyStringID) : categories.front();
    reportShelfChangeEvent(code, ShelfChangeEvent::Context::search, ShelfChangeEvent::Action::cameraSearch);
    if (!isAddToCartFromBarCode) return;
    auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    Utilities::delay(0.4, [self] {
        if (const auto events = KovaEventManager::current()) events->addToCartSubject().sendLocation(CartEvent::Location::camera);
        self->addProduct(std::nullopt);
    });
    std::weak_ptr<ShelfViewController> weakSelf = self;
    Utilities::delay(2.0, [weakSelf] {
        const auto shelf = weakSelf.lock();
        if (shelf && shelf->barCodeView) shelf->barCodeView->startScanning();
    });
}

void ShelfViewController::didDetectWeb(const std::string& web) {
    if (!StringExtensions::isValidURL(web) || web.find(':') == std::string::npos) {
        showHideBarCode(true, 0);
        return;
    }
    const auto layer = CustomizationLayer::current();
    const auto parser = layer ? layer->URLParsingService() : nullptr;
    if (parser && parser->performActionFor(web, isAddToCartFromBarCode)) {
        showHideBarCode(true, 0);
        return;
    }
    if (layer && layer->didReceiveScheme(web, Json::object())) {
        showHideBarCode(true, 0);
        return;
    }
    // A printed code is anyone's to make: a link nothing here understands is not handed to the
    // system (calls, other applications, web pages) without the shopper asking for it.
    Utilities::print("Scanned link ignored");
    showHideBarCode(true, 0);
}

void ShelfViewController::showBarCodeErrorMessage() {
    if (!barCodeView) return;
    barCodeView->setPanelMessage(ResourceManager::shared().LocalizedStringBy(keys::text::BarCodeView::didDetectErrorMessagePt1));
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    Utilities::delay(2.0, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self || !self->barCodeView) return;
        if (self->barCodeView->messagePanel) self->barCodeView->hidePanel();
        self->barCodeView->startScanning();
    });
}

void ShelfSearchInputLinks::didDetectCode(const std::string& code) {
    if (const auto self = shelf()) self->didDetectCode(code);
}

}  // namespace kartova
