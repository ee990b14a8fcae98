#pragma once

#include "kartova/analytics/BrowsingEvents.hpp"
#include "kartova/analytics/CartEvent.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/query/ShelfProviderType.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class BasketView;
class BasketViewDelegate;
class CategoryViewProtocol;
class DidTapNotificationDelegate;
class KovaMessagesManager;
class ProductView;
class Promotion;
class ShelfCustomizationLayer;
class ShelfScrollView;
enum class ProductInfoSections;
enum class PromotionPopupSubtype;

/// The shelf screen as the panels and banners over it work on it: its strip, its basket drawer,
/// its states and its promotion banners. The shelf's controller implements it, so the basket
/// panel and its messages managers, which stand below the shelf, hold the shelf by this alone.
/// Main thread only.
class ShelfScreen {
public:
    virtual ~ShelfScreen() = default;

    /// Whether the running retailer is Halvessa, whose shelf shows no promotion banners.
    static bool isHalvessaRetailer();

    /// The shelf as a screen: the banners come down over it.
    virtual ui::ViewController& shelfScreenController() = 0;
    /// The magnifying strip, the basket drawer and the promotion messages; none before they are
    /// built.
    virtual std::shared_ptr<ShelfScrollView> shelfStrip() const = 0;
    virtual std::shared_ptr<BasketView> basketPanel() const = 0;
    virtual std::shared_ptr<KovaMessagesManager> promotionMessages() const = 0;
    /// The shelf's answers to its basket panel.
    virtual std::shared_ptr<BasketViewDelegate> basketPanelDelegate() = 0;
    virtual std::shared_ptr<ShelfCustomizationLayer> shelfLayer() const = 0;

    virtual ShelfViewControllerState currentState() const = 0;
    /// A move between states is under way.
    virtual bool isChangingState() const = 0;
    /// A promotion's products are on the strip (a banner tap put them there).
    virtual bool isPromoTriggered() const = 0;
    virtual void setPromoTriggered(bool triggered) = 0;
    /// The shelf holds its promotion banners back.
    virtual bool promosHeldBack() const = 0;
    virtual void setShelfCategoryID(std::string categoryId) = 0;

    virtual std::string getCentralProductID() const = 0;
    virtual std::optional<Product> getCentralProduct() const = 0;
    virtual std::shared_ptr<ProductView> getCenterShelfView() const = 0;
    virtual std::shared_ptr<ShelfProvider> createShelfProvider(
        ShelfProviderType type, ShelfProducts products, std::optional<std::string> categoryId = std::nullopt,
        std::shared_ptr<CategoryViewProtocol> categoryViewProtocol = nullptr,
        std::optional<std::int64_t> richContentId = std::nullopt, std::optional<std::string> title = std::nullopt) = 0;
    virtual void setTitleText(const std::string& text) = 0;
    virtual bool addProduct(const std::optional<CartEvent::Gesture>& gesture) = 0;
    virtual void checkMinusButtonState(bool fromNotification) = 0;
    virtual void automaticMoveCart(bool toOpenState) = 0;
    virtual void showHideRichContent(bool hide, double delay, bool fromFolder, bool cancelAnimation,
                                     bool cancelShowCurrent) = 0;
    virtual void openProductInfo(const Product& product, std::optional<ProductInfoSections> section,
                                 const std::optional<std::string>& attributeAliasName, bool medical,
                                 bool isCartViewOpen) = 0;

    // Promotion banners.
    virtual void reportPromoMessagesEvent(PromoMessageEvent::EventAction action) = 0;
    virtual void promoIsShowingDefinition() = 0;
    virtual void showPromoDefaultNotification(const Promotion& promo, const std::optional<Product>& promoProduct,
                                              ui::Float height, PromotionPopupSubtype subtype) = 0;
    virtual void showPromoReplaceNotification(const Promotion& promo, const std::optional<Product>& product,
                                              const std::optional<Product>& promoProduct, ui::Float height) = 0;
    virtual ui::Float calculateNotificationViewHeight() = 0;
    virtual std::shared_ptr<DidTapNotificationDelegate> tapReceiver() = 0;
};

}  // namespace kartova
