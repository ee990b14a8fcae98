#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

struct ProductImageURLs;

/// The tile of one catalogue product: its picture (grey when it cannot be bought), the basket
/// quantity and average-weight captions, a promotion badge and a favourite badge. Tiles are
/// recycled: owners call prepareToReuse() and bind again. Main thread.
class ProductView : public ui::View {
public:
    /// Posted with a payload std::pair<std::string, std::string> (image address, product id):
    /// every tile showing that product loads its picture from the address.
    static constexpr const char* changeImageNotification = "ChangeImageAtProductNotification";

    explicit ProductView(const ui::Rect& frame = {}, bool dontShowFavorite = false);
    ~ProductView() override;
    const char* typeName() const override { return "ProductView"; }

    // ---- Parts -------------------------------------------------------------------------------
    std::shared_ptr<ui::AnimatedImageView> imageView;  // tag 111; plays animated pictures
    std::shared_ptr<ui::Label> countLabel;         // tag 222
    std::shared_ptr<ui::View> promoContainer;      // at most one image view, the promotion icon
    std::shared_ptr<ui::View> favoriteContainer;   // at most one image view, the favourite icon
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::Label>& averageWeightLabel() const { return averageWeightLabel_; }  // tag 223
    const std::shared_ptr<const ui::Image>& originalImage() const { return originalImage_; }

    // ---- State kept for the owner ----------------------------------------------------------------
    std::int64_t index = 0;
    bool animatedUpdate = false;
    std::optional<double> customMagnitificationValue;
    bool isDrag = false;
    bool mustBeBigger = false;
    double promoProportionToHeight = 3.5;
    double favoriteProportionToHeight = 3.5;
    ui::Rect containerOriginalFrame{};
    std::optional<std::int64_t> itemsCount;
    rx::DisposablePtr imageDownloaderDisposable;
    bool centerView = false;
    std::string prdID{emptyStringID};
    bool prdIsAvailable = true;
    std::optional<CartProduct> cartProduct;
    std::string downloadImageID{emptyStringID};
    bool canRemove = false;
    /// The frames of the tile's animated picture, while it shows one.
    std::shared_ptr<const ui::AnimatedImage> GIFData;
    /// The picture on the tile is animated (read by the carousel).
    bool isGIF = false;
    /// The carousel asked for playback; a picture that gets ready later starts then.
    bool GIFStarted = false;
    /// The frames are in the image view, ready to play.
    bool GIFReady = false;
    bool dontShowFavorite = false;

    // ---- Binding -------------------------------------------------------------------------------
    /// Rebinds the current product without a basket.
    virtual void reloadProduct();
    /// Forgets the product: no more image notifications, the placeholder picture.
    virtual void prepareToReuse();
    virtual void setProductById(const std::string& productId, bool isMagnitigication, const std::optional<Cart>& inBasket,
                                bool inTransition);
    /// `ignoreCount` has no effect. Same product and availability: only the basket state is
    /// refreshed, the picture is left alone.
    virtual void setProduct(const Product& product, bool isMagnitigication, const std::optional<Cart>& inBasket,
                            bool ignoreCount, bool inTransition);
    virtual void setImageAsync(const Product& product);
    virtual void setImage(const std::optional<ProductImageURLs>& urls);
    /// Promotion badge visibility, captions and grey look from the basket; true when the owner
    /// may offer removal from the basket.
    virtual bool configureProduct(const std::optional<Cart>& inBasket);
    /// The quantity caption (sale step × count) and the average-weight caption.
    virtual void updateTitles(std::int64_t byProductCount);
    bool productIsAvailable() const;

    // ---- Badges --------------------------------------------------------------------------------
    virtual void hidePromoContainer(std::function<void(bool)> completion = nullptr);
    virtual void showPromoContainer();
    virtual void showHideFavoriteContainer(bool isFavorite);
    virtual void insertPromoView();
    virtual void insertFavoriteView();

    // ---- Layout and shared-element ids ----------------------------------------------------------
    /// Lays the parts out inside a container of `newValue` (unscaled).
    virtual void recalculateContainerFrame(ui::Size newValue);
    using ui::View::setFrame;
    /// The carousel's placement: frame `modifyFrame` (magnified), the container a square of
    /// `originalFrame`'s width scaled to `modifyFrame`, mirrored in right-to-left layouts.
    void setFrame(const ui::Rect& modifyFrame, const ui::Rect& originalFrame);
    /// A multi-shelf cell's placement: no scaling.
    void setFrameForMultishelf(const ui::Rect& modifyFrame, const ui::Rect& originalFrame);
    void prepareHeroAsCenter();
    void prepareHeroAsLeft();
    void prepareHeroAsRight();
    void clearHeroIds();

    /// Handles changeImageNotification.
    virtual void changeImageAtForAnother(const foundation::Notification& notification);

private:
    void setupContainer();
    void setupImageView();
    void setupCountLabel();
    void setupPromoContainer();
    void setupFavoriteContainer();
    void setupAverageWeightLabel();
    void observeImageChanges();
    void makeGrayscaleImage();
    void showPlaceholder();
    void stopAnimatedImageIfSide();
    /// Takes the downloaded picture's frames, or forgets earlier ones for a still picture.
    void prepareAnimatedImage(std::shared_ptr<const ui::AnimatedImage> frames);
    void forgetAnimatedImage();
    void attachDownloadContext();
    bool showsPlaceholder() const;
    std::optional<Product> boundProduct() const;
    /// Keeps `product` as the tile's handle on its record (see boundProduct).
    void keepBoundProduct(const Product& product) const;
    void loadImage(const std::string& url, const std::string& productId, const std::optional<std::string>& shadowURL);
    void loadFinalImage(const std::string& url, const std::string& productId, bool failureShowsUnavailable);
    void addImageFade();
    void prepareHero(const char* position);

    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<const ui::Image> originalImage_;
    /// The handle boundProduct() last found, for the id and file state it was found in.
    struct KeptProduct {
        std::string id;
        std::weak_ptr<db::Database> database;
        std::uint64_t fileChanges = 0;
        std::optional<Product> product;
    };
    mutable KeptProduct keptProduct_;
    std::shared_ptr<ui::Label> averageWeightLabel_;
    foundation::NotificationObserver imageChangeObserver_;
};

}  // namespace kartova
