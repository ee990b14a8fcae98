#pragma once

#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

class KovaBubble;
class KovaPriceView;
class ProductAttribute;
class ShelfIndicatorViewCustomizationLayerProtocol;

/// The standard shelf layer. A retailer variant derives from it and overrides single
/// operations; the layer calls its own overridable answers (currency placement, visible
/// items, arrow rotation) through the global instance or itself, so an override applies
/// everywhere. Main thread only.
class DefaultShelfCustomizationLayer : public ShelfCustomizationLayer {
public:
    DefaultShelfCustomizationLayer();
    ~DefaultShelfCustomizationLayer() override;

    /// Customization of the shelf's position indicator, kept for subclasses.
    std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol> indicatorViewCustomizationLayer;
    /// Kept for subclasses; no default operation sets or calls it.
    std::function<void(bool)> hideDelayedBlock;

    std::shared_ptr<ShelfViewController> shelf() const override;
    void setShelf(const std::shared_ptr<ShelfViewController>& shelf) override;

    std::shared_ptr<const ui::Image> placeholderForUserPic(const std::optional<std::string>& gender) const override;
    bool isBubblesMagnitedToCart() const override;
    std::optional<int> getCustomNotificationTypeNumber() const;
    bool addPromoContainerToProductView() const override;
    bool addFavoriteContainerToProductView() const override;
    bool scaleDownPromoContainerOnFinishScroll() const override;
    bool addPromoBubbleToBubbleArray() const override;
    void cancelBasketCalculation() override;

    /// Made on first use: 0.25 s (show) and 0.4 s (hide), ease-out, interruptible, and reused.
    std::shared_ptr<ui::ViewPropertyAnimator> showPlusMinusPropertyAnimator();
    std::shared_ptr<ui::ViewPropertyAnimator> hidePlusMinusPropertyAnimator();
    void setShowPlusMinusPropertyAnimator(std::shared_ptr<ui::ViewPropertyAnimator> animator);
    void setHidePlusMinusPropertyAnimator(std::shared_ptr<ui::ViewPropertyAnimator> animator);

    void configureMultishelfButton() override;
    void initPriceLabel() override;
    /// None on the default layer: the shelf builds its own price view.
    virtual std::shared_ptr<KovaPriceView> getPriceView(const ui::Rect& frame);
    CurrencySymbolType priceCurrencySymbolType() const override;
    std::string priceWithCurrencySymbol(const std::string& price) const override;

    void plusButtonTapAnimation() override;
    void minusButtonTapAnimation() override;
    void hidePlusMinusButtons(bool animated, bool withAlpha) override;
    void showPlusMinusButtons(bool animated, bool withAlpha) override;
    ui::Float shelfVisibleItemsForNormalState() const override;
    ui::Float shelfVisibleItemsForShortState() const override;
    void setShelfVisibleItems(ui::Float progress) override;

    std::shared_ptr<BottomBar> initBottomBarFromXib() override;
    void addRightViewToSearchBar() override;
    void categoriesState() override;
    void cameraState() override;
    void voiceSearchState() override;
    void richState() override;
    void searchState() override;
    /// The arrow-down action of the search state: the shelf leaves text search.
    virtual void finishSearch();
    void normalState() override;

    bool shouldShowLoadShelfButton() const override;
    bool shouldRotateCategoryArrow() const override;
    bool shouldHideBottomBarWhenRichContentOpen() const override;

    // ---- bubbles of the centred product, labels ----
    void showBubbles(const std::optional<Product>& product, bool ratingUpdate) override;
    void didSelectBubble(int index) override;
    std::optional<std::string> getNameForUserReactionBubbleImage(int rating) const override;
    // ---- end of the bubbles and labels ----

    // ---- Bubble kinds a retailer's layer changes (the shelf's list asks these) ----
    /// The average rating's bubble: from 3.5 up (not for a rating that is no number), first in
    /// a right-to-left layout, else last.
    virtual void addRatingBubble(double rating, std::vector<std::shared_ptr<KovaBubble>>& bubbles);
    /// The shopper's own reaction bubble, placed as the rating's.
    virtual void addUserReactionBubble(int userRating, std::vector<std::shared_ptr<KovaBubble>>& bubbles);
    /// Of the nutritional attributes, those that become text bubbles: all of them here.
    virtual std::vector<ProductAttribute> filterAttributesForBubbles(std::vector<ProductAttribute> attributes) const;
    // ---- end bubble kinds ----

private:
    void initDefaultPriceLabel();
    /// The search and voice-search states differ only in the arrow's action and the relayout.
    void applySearchState(bool voice);

    // Weak: the shelf owns its layer; a strong pair would never be freed.
    std::weak_ptr<ShelfViewController> shelf_;
    std::shared_ptr<ui::ViewPropertyAnimator> showPlusMinusPropertyAnimator_;
    std::shared_ptr<ui::ViewPropertyAnimator> hidePlusMinusPropertyAnimator_;
};

}  // namespace kartova
