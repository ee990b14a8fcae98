#pragma once

#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/reusable/bubbles/BubbleTextParsing.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "ui/core/Geometry.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class BottomBar;
class CustomPriceCell;
class DefaultPriceCellCustomizationLayer;
class KovaMessagesManager;
class KovaProductInfoView;
class Product;
class ShelfViewController;

/// What the shelf screen asks of its replaceable layer. The global slot
/// (`CustomizationLayer::current()->shelfCustomizationLayer()`) holds one of these for the
/// process; `current()` reads it back as this interface. Text bubbles and the user-picture
/// placeholder are reached through the two bases, so code that only needs those keeps its
/// narrower view.
class ShelfCustomizationLayer : public ShelfCustomizationLayerProtocol,
                                public BubbleTextParsing,
                                public std::enable_shared_from_this<ShelfCustomizationLayer> {
public:
    ~ShelfCustomizationLayer() override = default;

    /// The process's shelf layer; none when the installed layer is not a shelf layer.
    static std::shared_ptr<ShelfCustomizationLayer> current();

    virtual void configureMultishelfButton() = 0;
    virtual bool isBubblesMagnitedToCart() const = 0;
    virtual void initPriceLabel() = 0;

    // Plus and minus buttons next to the centred product, and the shelf's width in tiles.
    virtual void plusButtonTapAnimation() = 0;
    virtual void minusButtonTapAnimation() = 0;
    virtual void hidePlusMinusButtons(bool animated, bool withAlpha) = 0;
    virtual void showPlusMinusButtons(bool animated, bool withAlpha) = 0;
    virtual ui::Float shelfVisibleItemsForNormalState() const = 0;
    virtual ui::Float shelfVisibleItemsForShortState() const = 0;
    /// Progress 0 (normal shelf) to 1 (short shelf); not clamped.
    virtual void setShelfVisibleItems(ui::Float progress) = 0;

    // The bottom bar, one operation per bar state.
    virtual void categoriesState() = 0;
    virtual void normalState() = 0;
    virtual void cameraState() = 0;
    virtual void richState() = 0;
    virtual void voiceSearchState() = 0;
    virtual void searchState() = 0;

    virtual void cancelBasketCalculation() = 0;
    virtual CurrencySymbolType priceCurrencySymbolType() const = 0;
    virtual std::string priceWithCurrencySymbol(const std::string& price) const = 0;
    virtual std::shared_ptr<BottomBar> initBottomBarFromXib() = 0;
    virtual bool addPromoContainerToProductView() const = 0;
    virtual bool addFavoriteContainerToProductView() const = 0;
    virtual bool scaleDownPromoContainerOnFinishScroll() const = 0;
    virtual bool addPromoBubbleToBubbleArray() const = 0;
    virtual bool shouldShowLoadShelfButton() const = 0;
    virtual bool shouldRotateCategoryArrow() const = 0;
    virtual bool shouldHideBottomBarWhenRichContentOpen() const = 0;
    virtual void addRightViewToSearchBar() = 0;

    // ---- bubbles of the centred product, labels ----
    virtual void showBubbles(const std::optional<Product>& product, bool ratingUpdate) = 0;
    virtual void didSelectBubble(int index) = 0;
    virtual std::optional<std::string> getNameForUserReactionBubbleImage(int rating) const = 0;
    // ---- end of the bubbles and labels ----

    /// The shelf screen this layer serves (set by the shelf when it configures itself).
    virtual std::shared_ptr<ShelfViewController> shelf() const = 0;
    virtual void setShelf(const std::shared_ptr<ShelfViewController>& shelf) = 0;

    /// The shelf's messages manager (promotion pop-ups and banners), asked for once by the
    /// shelf: the basic one for the layer's shelf unless a retailer supplies its own.
    virtual std::shared_ptr<KovaMessagesManager> getMessagesManagerView();

    // ---- product info drawer (h/info) ----
    /// The shelf's drawer: the default drawer of this build unless a retailer supplies its own.
    virtual std::shared_ptr<KovaProductInfoView> getCustomProductInfoView();
    /// The layer that builds a drawer price cell's price view: the default one here.
    virtual std::shared_ptr<DefaultPriceCellCustomizationLayer> getCustomPriceCellCustomizationLayer(
        const std::shared_ptr<CustomPriceCell>& forCell);
};

}  // namespace kartova
