#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

namespace rx {
class Disposable;
}
class AttributedLabel;
class OrderProduct;
class Product;

/// A product tile of a basket page: the picture filling the tile, the quantity across its middle
/// and, for a product that can no longer be bought, a replacement mark under the quantity.
///
/// A tile handed out again drops its picture downloads, and a download only lands while the
/// tile still shows the product it was started for, so a reused tile never shows another
/// product's picture.
class BasketItemCollectionCell : public ui::CollectionViewCell {
public:
    BasketItemCollectionCell();
    explicit BasketItemCollectionCell(const ui::Rect& frame);
    ~BasketItemCollectionCell() override;
    const char* typeName() const override { return "BasketItemCollectionCell"; }

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<AttributedLabel> countLabel;
    /// The product the tile shows; "-999" for none.
    std::string prdID;
    /// Present only while the mark is shown.
    std::shared_ptr<ui::ImageView> swapImageView;
    /// The product whose picture download was started last; "-999" for none.
    std::string downloadImageID;
    bool inProgres = false;

    void prepareForReuse() override;
    void layoutSubviews() override;

    /// The quantity (steps × the sale step) as the text; a text that is no number keeps the old
    /// one. Always takes the mark away.
    void set(const std::optional<std::string>& quantity, std::optional<double> saleStep);
    /// The product's picture with its faint shadow first; the caller writes prdID before.
    void loadImages(const Product& product);
    void setImageFromURL(const std::string& urlString);
    void configure(const OrderProduct& orderProduct);
    void addSwaper();
    void removeSwapper();
    void setupReplacementView();

private:
    /// How much of the drawn package's width the quantity may take.
    static constexpr ui::Float kCountShareOfPicture = 0.85;

    void build();
    void fitCountToPicture();
    void loadShadow(const std::string& shadowURL, const std::string& normalImageURL);
    void cancelDownloads();
    /// The downloads of the tile's current picture, dropped on reuse.
    std::shared_ptr<rx::Disposable> shadowDownload_;
    std::shared_ptr<rx::Disposable> imageDownload_;
    /// The package's width last measured, for the picture and the text's rows it was measured on.
    std::shared_ptr<const ui::Image> fittedImage_;
    ui::Float fittedTop_ = 0;
    ui::Float fittedBottom_ = 0;
    std::optional<ui::Float> fittedWidth_;
};

}  // namespace kartova
