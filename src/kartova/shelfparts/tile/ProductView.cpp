#include "kartova/shelfparts/tile/ProductView.hpp"

#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/extensions/GIFManager.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/TileTextBinding.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/user/ManagerCurrentUserAge.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "reactive/Scheduler.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/animation/FadeTransition.hpp"
#include "ui/components/GIFAnimator.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/images/AnimatedImage.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/views/PropertyAnimator.hpp"

namespace kartova {
namespace {

constexpr double kProductViewBadgeSide = 65;
constexpr double kProductViewBadgeAnimation = 0.25;
constexpr double kProductViewHeroDuration = 0.6;  // twice the shared animation duration
constexpr const char* kProductViewFavoriteAsset = "Merivane_Favorite";

using ProductViewShelfKeys = keys::theme::ShelfView;

void productViewLabelShadow(ui::Label& label) {
    auto& layer = label.layer();
    layer.setShadowOpacity(1.0);
    layer.setShadowOffset({0.5, 0.5});
    layer.setShadowColor(ui::Color::black());
    layer.setShouldRasterize(true);
}

// The faint preview of a shadow picture, made once per source: off the main thread, and kept
// in the pictures' cache beside the decoded source. Its alpha is scaled in place of drawing it
// into a new surface, which took three passes over the pixels, one of them dividing.
struct ProductViewFaintPreview {
    std::shared_ptr<const ui::Image> image;
    bool isLoadedFromCache = false;
};

constexpr double kProductViewPreviewAlpha = 0.2;

rx::SignalProducer<ProductViewFaintPreview, KovaError> productViewFaintPreview(const std::string& shadowURL) {
    using Producer = rx::SignalProducer<ProductViewFaintPreview, KovaError>;
    auto key = shadowURL + "#faint";
    if (auto kept = KVImageDownloader::cache().object(key)) return Producer::value(ProductViewFaintPreview{std::move(kept), true});
    // One serial queue: a value and its completion must arrive in order.
    static const auto* drawing = new std::shared_ptr<rx::QueueScheduler>(std::make_shared<rx::QueueScheduler>(
        dispatch::DispatchQueue::create("kartova.tile-previews", dispatch::DispatchQueue::Kind::serial,
                                        dispatch::QoS::userInitiated)));
    return KVImageDownloader::downloadImage(shadowURL, std::nullopt, true)
        .observeOn(*drawing)
        .map([key = std::move(key)](const KVImageDownloader::ImageDetails& details) {
            std::shared_ptr<const ui::Image> faint = details.image ? details.image->withAlpha(kProductViewPreviewAlpha) : nullptr;
            if (faint) KVImageDownloader::cache().setObject(key, faint);
            return ProductViewFaintPreview{std::move(faint), details.isLoadedFromCache};
        });
}

std::shared_ptr<ui::ImageView> productViewBadgeIcon(ui::View& badge) {
    if (badge.subviews().empty()) return nullptr;
    return std::dynamic_pointer_cast<ui::ImageView>(badge.subviews().front());
}

std::shared_ptr<ui::ImageView> productViewNewBadgeIcon(ui::View& badge) {
    auto icon = ui::View::make<ui::ImageView>(ui::Rect{{0, 0}, badge.frame().size});
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    badge.addSubview(icon);
    return icon;
}

// The shelf customization layer decides whether tiles carry the two badges; without a shelf
// layer they keep both, as the default layer does.
bool productViewAddsPromoContainer() {
    const auto layer = ShelfCustomizationLayer::current();
    return !layer || layer->addPromoContainerToProductView();
}
bool productViewAddsFavoriteContainer() {
    const auto layer = ShelfCustomizationLayer::current();
    return !layer || layer->addFavoriteContainerToProductView();
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

ProductView::ProductView(const ui::Rect& frame, bool dontShowFavorite) : ui::View(frame), dontShowFavorite(dontShowFavorite) {
    setupContainer();
    setupImageView();
    setupCountLabel();
    setupPromoContainer();
    setupFavoriteContainer();
    setupAverageWeightLabel();
    auto& outlets = ui::outletsOf(*this);
    outlets.add("ProductView", "imageView", imageView);
    outlets.add("ProductView", "countLabel", countLabel);
    outlets.add("ProductView", "promoContainer", promoContainer);
    outlets.add("ProductView", "favoriteContainer", favoriteContainer);
    outlets.add("ProductView", "containerView", containerView_);
    outlets.add("ProductView", "averageWeightLabel", averageWeightLabel_);
    DeviceExtensions::setAccessibilityIdentifiers(*this);
    observeImageChanges();
}

ProductView::~ProductView() {
    if (imageDownloaderDisposable) imageDownloaderDisposable->dispose();
}

void ProductView::setupContainer() {
    if (containerView_) return;
    containerView_ = ui::View::make<ui::View>(frame());
    containerView_->setUserInteractionEnabled(false);
    addSubview(containerView_);
}

void ProductView::setupImageView() {
    if (imageView) return;
    imageView = ui::View::make<ui::AnimatedImageView>();
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    imageView->setTag(111);
    containerView_->addSubview(imageView);
}

void ProductView::setupCountLabel() {
    if (countLabel) return;
    const auto size = frame().size;
    countLabel = ui::View::make<ui::Label>(ui::Rect{(size.width - 100) / 2, (size.height - 100) / 2, 65, 100});
    countLabel->setBackgroundColor(ui::Color::clear());
    ThemeBindings::set_textColor(*countLabel, std::string(ProductViewShelfKeys::productCountLabelTextColor));
    ThemeBindings::set_font(*countLabel, std::string(ProductViewShelfKeys::productCountLabelTextFont));
    countLabel->setTextAlignment(ui::TextAlignment::center);
    countLabel->setContentMode(ui::ContentMode::center);
    countLabel->setNumberOfLines(1);
    countLabel->setAdjustsFontSizeToFitWidth(true);
    countLabel->setTag(222);
    productViewLabelShadow(*countLabel);
    containerView_->addSubview(countLabel);
}

void ProductView::setupPromoContainer() {
    if (promoContainer) return;
    promoContainer = ui::View::make<ui::View>(ui::Rect{0, 0, kProductViewBadgeSide, kProductViewBadgeSide});
    containerView_->addSubview(promoContainer);
}

void ProductView::setupFavoriteContainer() {
    if (favoriteContainer) return;
    const double x = containerView_->frame().size.width - kProductViewBadgeSide;
    favoriteContainer = ui::View::make<ui::View>(ui::Rect{x, 0, kProductViewBadgeSide, kProductViewBadgeSide});
    ui::setTransitionModifiers(*favoriteContainer,
                               {ui::TransitionModifier::fade(), ui::TransitionModifier::scale(0.01),
                                ui::TransitionModifier::duration(kProductViewHeroDuration),
                                ui::TransitionModifier::easeOut()});
    containerView_->addSubview(favoriteContainer);
}

void ProductView::setupAverageWeightLabel() {
    if (averageWeightLabel_) return;
    const auto size = frame().size;
    averageWeightLabel_ = ui::View::make<ui::Label>(ui::Rect{(size.width - 100) / 2, (size.height - 100) / 2, 100, 20});
    averageWeightLabel_->setTextAlignment(ui::TextAlignment::center);
    averageWeightLabel_->setContentMode(ui::ContentMode::center);
    averageWeightLabel_->setText("");
    ThemeBindings::set_textColor(*averageWeightLabel_, std::string(ProductViewShelfKeys::averageWeightLabelTextColor));
    ThemeBindings::set_font(*averageWeightLabel_, std::string(ProductViewShelfKeys::averageWeightLabelTextFont));
    productViewLabelShadow(*averageWeightLabel_);
    averageWeightLabel_->setTag(223);
    averageWeightLabel_->setUserInteractionEnabled(false);
    averageWeightLabel_->setAdjustsFontSizeToFitWidth(true);
    containerView_->addSubview(averageWeightLabel_);
}

void ProductView::observeImageChanges() {
    imageChangeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        changeImageNotification, nullptr, nullptr, [this](const foundation::Notification& notification) {
            // The token dies with the tile (or its reuse), so `this` is alive whenever this runs.
            changeImageAtForAnother(notification);
        });
}

// ---- Look-ups ------------------------------------------------------------------------------------

// A tile asks for its product a few times per binding (badges, captions, availability), and a
// new handle means a key look-up and a load of the whole record. A managed handle reloads
// itself after each commit, so the one found is kept while the file has seen no commit (a
// commit might give the key another row) and outside a write (whose changes a kept handle may
// not have read yet).
std::optional<Product> ProductView::boundProduct() const {
    if (prdID == emptyStringID) return std::nullopt;
    auto& kept = keptProduct_;
    const auto opened = db::Database::open();
    const bool keepable = opened && !opened->isInWriteTransaction();
    if (keepable && kept.product && kept.id == prdID && kept.database.lock() == opened &&
        kept.fileChanges == db::fileChangeCount(*opened)) {
        return kept.product;
    }
    kept.product.reset();
    auto product = Manager::DBGetProductByID(prdID, opened.get());
    if (!product || product->isInvalidated()) return std::nullopt;
    if (keepable) keepBoundProduct(*product);
    return product;
}

void ProductView::keepBoundProduct(const Product& product) const {
    auto& kept = keptProduct_;
    kept.product.reset();
    const auto opened = db::Database::open();
    if (!opened || opened->isInWriteTransaction() || !product.isManaged() || product.isInvalidated() ||
        product.database() != opened.get()) {
        return;
    }
    kept.id = product.productId();
    kept.database = opened;
    kept.fileChanges = db::fileChangeCount(*opened);
    kept.product = product;
}

bool ProductView::productIsAvailable() const {
    const auto product = boundProduct();
    if (!product || !product->productInventoryAvailable() || !product->productIsActive()) return false;
    const auto limited = Manager::currentUserAgeLimited(product->productAgeRestriction());
    return limited && !*limited;
}

bool ProductView::showsPlaceholder() const {
    const auto& shown = imageView->image();
    if (!shown) return false;
    const auto placeholder = Manager::getProductPlaceHolder(false);
    if (shown == placeholder) return true;
    // Without a stored or bundled placeholder each call makes a new stand-in picture; the same
    // pixels still mean the tile is waiting for its product's picture.
    return shown->pixelWidth() == placeholder->pixelWidth() && shown->pixelHeight() == placeholder->pixelHeight() &&
           shown->scale() == placeholder->scale() && shown->pixels() == placeholder->pixels();
}

void ProductView::showPlaceholder() { imageView->setImage(Manager::getProductPlaceHolder(false)); }

void ProductView::stopAnimatedImageIfSide() {
    if (centerView) return;
    imageView->stopAnimating();
    mustBeBigger = false;
}

void ProductView::prepareAnimatedImage(std::shared_ptr<const ui::AnimatedImage> frames) {
    if (!frames) {
        forgetAnimatedImage();
        return;
    }
    GIFData = std::move(frames);
    isGIF = true;
    imageView->setAnimatedImage(GIFData);
    GIFReady = true;
    if (GIFStarted) imageView->startAnimating();
}

void ProductView::forgetAnimatedImage() {
    // The frame on screen stays until the next picture replaces it.
    ui::GIFAnimator::of(*imageView)->prepareForReuse();
    GIFData.reset();
    isGIF = false;
    GIFReady = false;
}

// The running download rides on a context attached to the tile, so cancelling the tile's
// request, or releasing the tile, stops it.
void ProductView::attachDownloadContext() {
    auto source = std::make_shared<GIFCancellationTokenSource>();
    source->setDownloadRequest(imageDownloaderDisposable);
    source->addObserver([weakRequest = std::weak_ptr<rx::Disposable>(imageDownloaderDisposable)] {
        if (auto request = weakRequest.lock()) request->dispose();
    });
    GIFManager::shared().attachContext(*this, std::make_shared<GIFContext>(std::move(source)));
}

// ---- Binding ---------------------------------------------------------------------------------------

void ProductView::setProduct(const Product& product, bool isMagnitigication, const std::optional<Cart>& inBasket,
                             bool /*ignoreCount*/, bool inTransition) {
    if (product.isInvalidated()) return;
    const bool available = product.productInventoryAvailable() && product.productIsActive();
    const auto id = product.productId();
    if (id == prdID && available == prdIsAvailable) {
        keepBoundProduct(product);
        canRemove = configureProduct(inBasket);
        return;
    }
    prdIsAvailable = available;
    prdID = id;
    keepBoundProduct(product);
    if (downloadImageID == prdID) {
        // This product's picture is already loading or shown: keep it.
        if (!(imageView->image() && showsPlaceholder()) && isMagnitigication) stopAnimatedImageIfSide();
    } else {
        originalImage_.reset();
        showPlaceholder();
    }
    insertPromoView();
    insertFavoriteView();
    // The basket state sets the weight caption only for a product that has one: another
    // product's must not stay.
    clearBoundText(*averageWeightLabel_);
    canRemove = configureProduct(inBasket);
    if (!inTransition) {
        setImageAsync(product);
    } else {
        setImage(product.imageURL(1));
    }
}

void ProductView::setProductById(const std::string& productId, bool isMagnitigication, const std::optional<Cart>& inBasket,
                                 bool inTransition) {
    if (productId == prdID || prdID == emptyStringID) {
        auto product = productId == emptyStringID ? std::nullopt : Manager::DBGetProductByID(productId);
        if (product) {
            setProduct(*product, isMagnitigication, inBasket, false, false);
        } else {
            imageView->setImage(nullptr);
            prdID = productId;
        }
        return;
    }
    auto product = productId == emptyStringID ? std::nullopt : Manager::DBGetProductByID(productId);
    if (product) {
        setProduct(*product, isMagnitigication, inBasket, false, inTransition);
        return;
    }
    if (downloadImageID == productId) {
        if (showsPlaceholder()) return;
        if (isMagnitigication) {
            imageView->setImage(nullptr);
            stopAnimatedImageIfSide();
        }
        return;
    }
    if (productId == emptyStringID) {
        imageView->setImage(nullptr);
    } else {
        showPlaceholder();
    }
}

void ProductView::reloadProduct() {
    if (auto product = boundProduct()) setProduct(*product, false, std::nullopt, false, false);
}

void ProductView::prepareToReuse() {
    imageChangeObserver_.remove();
    GIFManager::shared().cancelRequest(*this);
    forgetAnimatedImage();
    GIFStarted = false;
    prdID = std::string(emptyStringID);
    downloadImageID = std::string(emptyStringID);
    showPlaceholder();
}

// ---- Basket state and captions ---------------------------------------------------------------------

bool ProductView::configureProduct(const std::optional<Cart>& inBasket) {
    const auto product = boundProduct();
    // One read of the variant list: each activeVariant() reads it again.
    const auto variant = product ? product->activeVariant() : std::nullopt;
    const bool promotions = variant && variant->productVariantInventoryPromotions().size() > 0;
    promoContainer->setHidden(!promotions);

    if (!inBasket || !product || inBasket->isInvalidated()) {
        countLabel->setText("");
        clearBoundText(*averageWeightLabel_);
        return false;
    }
    auto manager = CartsManager::current();
    auto service = manager ? manager->service() : nullptr;
    auto line = service ? service->fetchCartProduct(*inBasket, prdID, true) : std::nullopt;
    if (!line) {
        cartProduct.reset();
        if (!productIsAvailable()) makeGrayscaleImage();
        clearBoundText(*averageWeightLabel_);
        if (centerView && isDrag) {
            // The quantity one drop would add.
            countLabel->setText(DateExtensions::removeZerosFromSuffix(product->productSaleStep()));
            return true;
        }
        countLabel->setText("");
        return false;
    }
    if (!cartProduct || !cartProduct->isSameObject(*line)) cartProduct = line;
    const auto quantity = line->quantity();
    updateTitles(quantity);
    if (!productIsAvailable()) {
        makeGrayscaleImage();
        return quantity != 0;
    }
    // A playing animation shows its own frames.
    if (originalImage_ && !imageView->isAnimating()) imageView->setImage(originalImage_);
    return centerView && quantity != 0;
}

void ProductView::updateTitles(std::int64_t byProductCount) {
    itemsCount = byProductCount;
    const auto product = byProductCount >= 1 ? boundProduct() : std::nullopt;
    if (!product) {
        countLabel->setText("");
        clearBoundText(*averageWeightLabel_);
        return;
    }
    countLabel->setText(DateExtensions::removeZerosFromSuffix(product->productSaleStep() * static_cast<double>(byProductCount)));
    if (const auto weight = product->averageWeightString()) {
        const auto raw = product->productMeasure();
        const auto measure = productMeasureTypeFromRaw(raw).value_or(ProductMeasureType::item);
        ThemeBindings::_setText(*averageWeightLabel_, "%@-" + *weight + " " + text(measure) + " %@%@",
                                {keys::text::General::Prepositions::As, keys::text::General::Prepositions::to,
                                 keys::text::General::Measurements::unit});
    } else if (product->productMeasure() == static_cast<std::int64_t>(ProductMeasureType::gram)) {
        ThemeBindings::_setText(*averageWeightLabel_, "%@", {keys::text::General::Measurements::kgShorty});
    }
}

void ProductView::makeGrayscaleImage() {
    if (!originalImage_) return;
    imageView->stopAnimating();  // a grey picture stands still
    auto grey = ImageExtensions::grayscaleImage(*originalImage_);
    if (!grey) return;
    imageView->setImage(grey->withAlpha(alpha()));
}

// ---- Images ------------------------------------------------------------------------------------------

void ProductView::setImageAsync(const Product& product) {
    const auto variant = product.activeVariant();
    if (!variant || !variant->productVariantHasImage()) {
        setImage(std::nullopt);
        return;
    }
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    product.getAsyncImageURL("", false, 1, [weakSelf, id = product.productId()](std::optional<ProductImageURLs> urls) {
        auto self = std::static_pointer_cast<ProductView>(weakSelf.lock());
        // The addresses of a product the tile no longer shows must not start its loads.
        if (self && self->prdID == id) self->setImage(urls);
    });
}

void ProductView::setImage(const std::optional<ProductImageURLs>& urls) {
    if (!urls || !urls->imageURL) {
        originalImage_.reset();
        imageView->setImage(Manager::getUnavailableProductImage(false));
        return;
    }
    loadImage(*urls->imageURL, prdID, urls->shadowURL);
}

void ProductView::addImageFade() {
    ui::FadeTransition fade(0.1);
    imageView->layer().addAnimation(fade, "imageTransition");
}

void ProductView::loadImage(const std::string& url, const std::string& productId,
                            const std::optional<std::string>& shadowURL) {
    if (imageDownloaderDisposable) imageDownloaderDisposable->dispose();
    imageDownloaderDisposable.reset();
    GIFManager::shared().cancelRequest(*this);
    downloadImageID = productId;
    if (isGIF) forgetAnimatedImage();
    if (!shadowURL) {
        loadFinalImage(url, productId, false);
        return;
    }
    const auto before = imageView->image();
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    const std::string chainID = prdID;
    imageDownloaderDisposable =
        productViewFaintPreview(*shadowURL)
            .observeOn(rx::QueueScheduler::main())
            .startWithResult([weakSelf, chainID, before, url, productId](const auto& result) {
                auto self = std::static_pointer_cast<ProductView>(weakSelf.lock());
                if (!self || self->prdID != chainID) return;
                // Only a tile still waiting on its placeholder takes the preview; otherwise the
                // real picture is there already and nothing more is fetched.
                const auto& shown = self->imageView->image();
                if (!shown || !self->showsPlaceholder()) return;
                if (result.isSuccess()) {
                    const auto& preview = result.value();
                    if (!preview.isLoadedFromCache) self->addImageFade();
                    if (preview.image) self->imageView->setImage(preview.image);
                } else {
                    self->imageView->setImage(before);
                }
                self->loadFinalImage(url, productId, true);
            });
}

void ProductView::loadFinalImage(const std::string& url, const std::string& /*productId*/, bool failureShowsUnavailable) {
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    const std::string chainID = prdID;
    imageDownloaderDisposable =
        KVImageDownloader::downloadImage(url, std::nullopt, true)
            .observeOn(rx::QueueScheduler::main())
            .startWithResult([weakSelf, chainID, failureShowsUnavailable](const auto& result) {
                auto self = std::static_pointer_cast<ProductView>(weakSelf.lock());
                if (!self || self->prdID != chainID) return;
                if (!result.isSuccess()) {
                    if (failureShowsUnavailable) self->imageView->setImage(Manager::getUnavailableProductImage(false));
                    return;
                }
                const auto& details = result.value();
                self->originalImage_ = details.image;
                if (!details.isLoadedFromCache) self->addImageFade();
                if (self->productIsAvailable()) {
                    self->imageView->setImage(self->originalImage_);
                    self->prepareAnimatedImage(details.animatedImage);
                } else {
                    self->forgetAnimatedImage();
                    self->makeGrayscaleImage();
                }
            });
    attachDownloadContext();
}

void ProductView::changeImageAtForAnother(const foundation::Notification& notification) {
    const auto product = boundProduct();
    if (!product || !product->productInventoryAvailable() || !product->productIsActive()) return;
    const auto* pair = std::any_cast<std::pair<std::string, std::string>>(&notification.payload());
    if (!pair) return;
    if (pair->second == prdID) loadImage(pair->first, prdID, std::nullopt);
}

// ---- Badges -------------------------------------------------------------------------------------------

void ProductView::insertPromoView() {
    if (!productViewAddsPromoContainer()) return;
    const auto product = boundProduct();
    if (!product || !product->isManaged()) {
        Utilities::print("Product == nil, therefore no promo");
        return;
    }
    const auto promotions = product->getProductPromotions();
    std::optional<Promotion> last;
    if (promotions && promotions->size() > 0) last = (*promotions)[promotions->size() - 1];
    if (!last) {
        while (!promoContainer->subviews().empty()) promoContainer->subviews().back()->removeFromSuperview();
        return;
    }
    const auto iconURL = last->promotionIcon();
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = Utilities::getPlacegolderPromoImage();
    if (promoContainer->subviews().empty()) {
        auto icon = productViewNewBadgeIcon(*promoContainer);
        if (!iconURL.empty()) ImageViewExtensions::loadImage(icon, iconURL, options);
        return;
    }
    if (auto icon = productViewBadgeIcon(*promoContainer)) {
        if (iconURL.empty()) {
            ImageViewExtensions::cancelImageLoad(*icon);
            icon->setImage(nullptr);
        } else {
            ImageViewExtensions::loadImage(icon, iconURL, options);
        }
        promoContainer->setHidden(false);
    }
}

void ProductView::hidePromoContainer(std::function<void(bool)> completion) {
    ui::View::animate(
        kProductViewBadgeAnimation, 0,
        ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState |
            ui::animationCurveEaseOut,
        [this] { promoContainer->setTransform(ui::AffineTransform::scale(0.01, 0.01)); },
        [completion = std::move(completion)](bool finished) {
            if (completion) completion(finished);
        });
}

void ProductView::showPromoContainer() {
    const double delay = promoContainer->isHidden() ? 0 : kProductViewBadgeAnimation;
    promoContainer->setHidden(false);
    ui::View::animate(kProductViewBadgeAnimation, delay,
                      ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState |
                          ui::animationCurveEaseOut,
                      [this] { promoContainer->setTransform(ui::AffineTransform::scale(1, 1)); });
    promoContainer->setTransform(ui::AffineTransform::identity());
    const auto frame = promoContainer->frame();
    if (frame.size.width == 0 && frame.size.height == 0) {
        promoContainer->setFrame(ui::Rect{frame.origin, {kProductViewBadgeSide, kProductViewBadgeSide}});
        for (const auto& subview : promoContainer->subviews()) {
            subview->setFrame(ui::Rect{subview->frame().origin, {kProductViewBadgeSide, kProductViewBadgeSide}});
        }
        promoContainer->setNeedsDisplay();
    }
}

void ProductView::insertFavoriteView() {
    if (!productViewAddsFavoriteContainer()) return;
    if (!boundProduct()) {
        Utilities::print("Product == nil");
        return;
    }
    bool favorite = false;
    if (const auto info = Manager::getUserRelatedInfo(prdID)) {
        if (const auto entry = info->favorite()) favorite = entry->isFavorite();
    }
    // The badge's icon is there before it is shown or hidden, so a tile's first binding leaves it
    // in its state's look as every later one does (not an empty picture at full size).
    if (favoriteContainer->subviews().empty()) productViewNewBadgeIcon(*favoriteContainer);
    favoriteContainer->setHidden(true);
    showHideFavoriteContainer(favorite);
    auto image = (favorite && !dontShowFavorite) ? Utilities::getImage(kProductViewFavoriteAsset) : nullptr;
    if (auto icon = productViewBadgeIcon(*favoriteContainer)) icon->setImage(std::move(image));
}

void ProductView::showHideFavoriteContainer(bool isFavorite) {
    const double duration = favoriteContainer->isHidden() ? 0 : kProductViewBadgeAnimation;
    favoriteContainer->setHidden(false);
    auto icon = productViewBadgeIcon(*favoriteContainer);
    if (!icon) return;
    if (!icon->image() && isFavorite && !dontShowFavorite) icon->setImage(Utilities::getImage(kProductViewFavoriteAsset));
    const auto bounds = favoriteContainer->bounds();
    icon->setCenter(ui::Point{bounds.midX(), bounds.midY()});
    std::weak_ptr<ui::ImageView> weakIcon = icon;
    ui::ViewPropertyAnimator::runningPropertyAnimator(duration, 0, ui::animationBeginFromCurrentState,
                                                      [weakIcon, isFavorite] {
                                                          auto held = weakIcon.lock();
                                                          if (!held) return;
                                                          held->setTransform(isFavorite
                                                                                 ? ui::AffineTransform::identity()
                                                                                 : ui::AffineTransform::scale(0.01, 0.01));
                                                          held->setAlpha(isFavorite ? 1 : 0);
                                                      });
}

}  // namespace kartova
