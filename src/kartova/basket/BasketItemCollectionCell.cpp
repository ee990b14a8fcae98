#include "kartova/basket/BasketItemCollectionCell.hpp"

#include "kartova/carts/Order.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/elements/extensions/GIFManager.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/Scheduler.hpp"
#include "reactive/SignalProducer.hpp"
#include "render/ImageContext.hpp"
#include "ui/animation/FadeTransition.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/TextLayout.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace kartova {

namespace {

using BasketTileTheme = ThemeManagerKeys::BasketView;

// Reads a quantity written with a point as decimal separator and nothing else around it.
std::optional<double> basketTileNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The narrowest width, in picture points, that the package covers in the picture's rows from
// `top` to `bottom` (picture points): a bag narrows towards its top, a bottle at its neck, and the
// transparent sides of the picture are no part of the package. Rows with nothing drawn are left
// out; none at all gives nothing.
std::optional<ui::Float> narrowestPackageWidth(const ui::Image& image, ui::Float top, ui::Float bottom) {
    const double scale = image.scale() > 0 ? image.scale() : 1;
    const int width = image.pixelWidth();
    const double height = image.pixelHeight();
    if (!std::isfinite(top) || !std::isfinite(bottom)) return std::nullopt;
    const int first = static_cast<int>(std::clamp(std::floor(top * scale), 0.0, height));
    const int last = static_cast<int>(std::clamp(std::ceil(bottom * scale), -1.0, height - 1));
    const auto& rgba = image.pixels();
    // Half opaque: a package's soft rim counts, its faint shadow does not.
    constexpr std::uint8_t kDrawn = 128;
    std::optional<int> narrowest;
    for (int y = first; y <= last; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        int left = 0;
        while (left < width && rgba[row + static_cast<std::size_t>(left) * 4 + 3] < kDrawn) ++left;
        if (left == width) continue;
        int right = width - 1;
        while (right > left && rgba[row + static_cast<std::size_t>(right) * 4 + 3] < kDrawn) --right;
        const int span = right - left + 1;
        if (!narrowest || span < *narrowest) narrowest = span;
    }
    if (!narrowest) return std::nullopt;
    return *narrowest / scale;
}

void basketTileFade(ui::ImageView& view) {
    view.layer().addAnimation(ui::FadeTransition(0.1), "imageTransition");
}

}  // namespace

BasketItemCollectionCell::BasketItemCollectionCell() { build(); }

BasketItemCollectionCell::BasketItemCollectionCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) { build(); }

BasketItemCollectionCell::~BasketItemCollectionCell() { cancelDownloads(); }

void BasketItemCollectionCell::build() {
    prdID = std::string(emptyStringID);
    downloadImageID = std::string(emptyStringID);
    setClipsToBounds(false);
    setBackgroundColor(ui::Color::clear());
    imageView = ui::View::make<ui::ImageView>(ui::Rect{{0, 0}, bounds().size});
    imageView->setBackgroundColor(ui::Color::clear());
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    addSubview(imageView);
    countLabel = ui::View::make<AttributedLabel>(ui::Rect{{0, 0}, bounds().size});
    countLabel->setContentAlignment(ContentAlignment::center);
    ThemeBindings::set_textColor(*countLabel, std::string(BasketTileTheme::productCountLabelTextColor));
    ThemeBindings::set_font(*countLabel, std::string(BasketTileTheme::productCountLabelTextFont));
    countLabel->setShadow(ui::TextShadow{{0.5, 0.5}, 2.0, ui::Color::black()});
    addSubview(countLabel);
}

// Tiles are made at a zero size and sized by the grid, so the picture and the quantity follow
// the tile's bounds.
void BasketItemCollectionCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect full{{0, 0}, bounds().size};
    imageView->setFrame(full);
    fitCountToPicture();
}

// The quantity is written across the picture in the theme's font; a text wider than the
// package drawn in the tile where the text crosses it (a narrow bag, a weight with decimals) is
// shrunk to keep within it, the text and the font left as they are.
void BasketItemCollectionCell::fitCountToPicture() {
    const auto size = bounds().size;
    countLabel->setTransform(ui::AffineTransform::identity());
    countLabel->setFrame({{0, 0}, size});
    const auto used = countLabel->usedRect({ui::TextLayout::kUnlimited, ui::TextLayout::kUnlimited});
    const ui::Float written = used.width();
    ui::Float room = size.width;
    if (const auto image = imageView->image()) {
        const auto picture = image->size();
        if (picture.width > 0 && picture.height > 0 && size.width > 0 && size.height > 0) {
            // Drawn aspect-fit, centred in the tile; the text's rows, centred too, in the picture's points.
            const ui::Float drawn = std::min(size.width / picture.width, size.height / picture.height);
            room = picture.width * drawn;
            const ui::Float top = (picture.height - used.height() / drawn) / 2;
            const ui::Float bottom = (picture.height + used.height() / drawn) / 2;
            if (fittedImage_ != image || fittedTop_ != top || fittedBottom_ != bottom) {
                fittedImage_ = image;
                fittedTop_ = top;
                fittedBottom_ = bottom;
                fittedWidth_ = narrowestPackageWidth(*image, top, bottom);
            }
            if (fittedWidth_) room = *fittedWidth_ * drawn;
        }
    }
    room *= kCountShareOfPicture;
    if (written <= room || written <= 0 || room <= 0) return;
    const ui::Float scale = room / written;
    countLabel->setTransform(ui::AffineTransform::scale(scale, scale));
}

void BasketItemCollectionCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    cancelDownloads();
    setTransform(ui::AffineTransform::identity());
    prdID = std::string(emptyStringID);
    downloadImageID = std::string(emptyStringID);
    inProgres = false;
    imageView->setImage(nullptr);
    countLabel->setAttributedText(ui::AttributedString{});
    countLabel->setNeedsDisplay();
}

void BasketItemCollectionCell::cancelDownloads() {
    if (shadowDownload_) shadowDownload_->dispose();
    if (imageDownload_) imageDownload_->dispose();
    shadowDownload_.reset();
    imageDownload_.reset();
}

void BasketItemCollectionCell::set(const std::optional<std::string>& quantity, std::optional<double> saleStep) {
    if (quantity) {
        if (const auto number = basketTileNumber(*quantity)) {
            countLabel->setAttributedText(ui::AttributedString(DateExtensions::removeZerosFromSuffix(*number * saleStep.value_or(1))));
            countLabel->setNeedsDisplay();
            fitCountToPicture();
        }
    }
    removeSwapper();
}

void BasketItemCollectionCell::removeSwapper() {
    imageView->setAlpha(1.0);
    if (swapImageView) {
        swapImageView->removeFromSuperview();
        swapImageView.reset();
    }
}

void BasketItemCollectionCell::addSwaper() {
    imageView->setAlpha(0.5);
    setupReplacementView();
}

void BasketItemCollectionCell::setupReplacementView() {
    const auto size = bounds().size;
    const double pointSize = countLabel->font().pointSize;
    auto mark = ui::View::make<ui::ImageView>(
        ui::Rect{(size.width - 0.35 * size.width) / 2, (size.height + pointSize) / 2 - 4.0, 0.35 * size.width,
                 0.35 * size.height});
    mark->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*mark, std::string(BasketTileTheme::replaceUnavaliableProductInBasketImage));
    swapImageView = mark;
    addSubview(mark);
}

void BasketItemCollectionCell::loadImages(const Product& product) {
    const auto urls = product.imageURL(1);
    if (!urls) return;
    if (prdID == downloadImageID && inProgres) return;
    inProgres = false;
    cancelDownloads();
    GIFManager::shared().cancelRequest(*this);
    inProgres = true;
    downloadImageID = prdID;
    loadShadow(urls->shadowURL.value_or(""), urls->imageURL.value_or(""));
}

void BasketItemCollectionCell::loadShadow(const std::string& shadowURL, const std::string& normalImageURL) {
    imageView->setImage(Manager::getProductPlaceHolder(false));
    std::weak_ptr<BasketItemCollectionCell> weak =
        std::static_pointer_cast<BasketItemCollectionCell>(shared_from_this());
    const std::string forProduct = downloadImageID;
    // A result counts only while the tile still shows the product it was started for.
    const auto current = [weak, forProduct]() -> std::shared_ptr<BasketItemCollectionCell> {
        auto tile = weak.lock();
        return tile && tile->prdID == forProduct && tile->downloadImageID == forProduct ? tile : nullptr;
    };
    shadowDownload_ = KVImageDownloader::downloadImage(shadowURL, std::nullopt, true)
                          .observeOn(rx::QueueScheduler::main())
                          .startWithResult([current](const auto& result) {
                              const auto tile = current();
                              if (!tile || !result.isSuccess()) return;
                              if (tile->imageView->image() != Manager::getProductPlaceHolder(false)) return;
                              const auto& details = result.value();
                              render::ImageContext context(details.image->size(), false, details.image->scale());
                              context.drawImage(*details.image, ui::Point{0, 0}, 0.2);
                              if (!details.isLoadedFromCache) basketTileFade(*tile->imageView);
                              tile->imageView->setImage(context.image());
                              tile->fitCountToPicture();
                          });
    imageDownload_ = KVImageDownloader::downloadImage(normalImageURL, std::nullopt, true)
                         .observeOn(rx::QueueScheduler::main())
                         .startWithResult([current](const auto& result) {
                             const auto tile = current();
                             if (!tile || !result.isSuccess()) return;
                             if (!result.value().isLoadedFromCache) basketTileFade(*tile->imageView);
                             tile->imageView->setImage(result.value().image);
                             tile->fitCountToPicture();
                         });
}

void BasketItemCollectionCell::setImageFromURL(const std::string& urlString) {
    imageView->setImage(nullptr);
    const auto placeholder = Manager::getProductPlaceHolder(false);
    const bool valid = urlString.find_first_not_of(" \t\n") != std::string::npos &&
                       (urlString.rfind("http://", 0) == 0 || urlString.rfind("https://", 0) == 0);
    if (!valid) {
        imageView->setImage(placeholder);
        fitCountToPicture();
        return;
    }
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = placeholder;
    options.failureImage = Manager::getUnavailableProductImage(false);
    // The quantity is fitted to the picture drawn: a download that lands after it was written
    // (a narrow tray in place of the square placeholder) fits it again.
    std::weak_ptr<BasketItemCollectionCell> weak = std::static_pointer_cast<BasketItemCollectionCell>(shared_from_this());
    ImageViewExtensions::loadImage(imageView, urlString, options, [weak] {
        if (const auto tile = weak.lock()) tile->fitCountToPicture();
    });
    fitCountToPicture();
}

void BasketItemCollectionCell::configure(const OrderProduct& orderProduct) {
    const auto quantity = orderProduct.availableQuantity();
    if (const auto product = Manager::DBGetProductByID(orderProduct.productId())) {
        setImageFromURL(product->imageURLString());
    }
    set(quantity, std::nullopt);
}

}  // namespace kartova
