#pragma once

#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "ui/components/BannerPresenter.hpp"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class BasicPromoMoreNotificationView;
class Cart;
class CartProduct;
class ShelfScreen;
class ShelfViewControllerDataManager;

/// Display time of promotion banners when the platform configuration names none.
inline constexpr double durationOfPromo = 5.0;
/// Display time of shared-basket banners when the platform configuration names none.
inline constexpr double sharingDuration = 1.5;

/// Why the shelf asks for promotion pop-ups.
enum class MessageTriggerType { addToCart, didEndScrolling, shelfViewDidAppear };

/// Kinds of a "default" promotion pop-up, by position.
enum class PromotionPopupSubtype { competitive, crossSale, upSale, lead, productRecommendation, alternativeRecommendation };
std::optional<PromotionPopupSubtype> promotionPopupSubtypeFromRaw(std::int64_t raw);

/// The banner the shelf showed last, with the promotion and the product it promotes.
struct LastMessage {
    std::shared_ptr<ui::View> view;
    ui::BannerPresenter::Config config;
    std::optional<Promotion> promotion;
    std::optional<Product> product;
};
/// Process-wide, as the banners outlive any one shelf; reset by the tests' fresh instances.
std::optional<LastMessage>& lastMessage();

/// Decides the shelf's banner configurations and answers taps on them; retailers derive their
/// own managers. Main thread only.
class KovaMessagesManager : public DidTapNotificationDelegate {
public:
    using Parameters = std::map<std::string, std::any>;
    /// Posted by a promotion cell with its product id (text) as object.
    static constexpr const char* promoCellWasTappedNotification = "PromoCellWasTappedNotification";

    /// The shelf owns its manager, so the manager only points back at it.
    explicit KovaMessagesManager(ShelfScreen* shelfViewController);
    ~KovaMessagesManager() override;
    KovaMessagesManager(const KovaMessagesManager&) = delete;
    KovaMessagesManager& operator=(const KovaMessagesManager&) = delete;

    ShelfScreen* shelfViewController = nullptr;
    /// The shelf's products (the shared instance).
    ShelfViewControllerDataManager& shelfData;

    /// A tapped promotion cell's product: brought to the middle of the shelf (the shelf switches
    /// to it when it is not showing). The notification's object is the product id as text.
    void wasTappedOnPromoCell(const std::any& object);

protected:
    /// Finds the product on the shelf, switching the shelf to it when needed.
    std::optional<Product> findOrShowProduct(const std::string& productId);
    void transitionToProduct(const Product& promoProduct);

private:
    /// Runs `then` once the shelf tells the product's place without reading its whole set's ids
    /// on the main thread (at once when it can); of taps answered late only the last runs.
    void onceShelfKnowsProduct(const std::string& productId, std::function<void()> then);
    void addMoreOfPromotionProduct();
    std::uint64_t shelfProductTaps_ = 0;
    std::vector<std::function<void(bool)>> promoDelays_;
    // Scheduled work checks it, so nothing runs into a manager that is gone.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

public:
    // Banner settings.
    /// The promotion banners: inside the shelf screen, until hidden, light status bar, a banner
    /// equal to the one showing ignored.
    virtual ui::BannerPresenter::Config setupPromoConfig();
    /// The shared-basket banners: the presenter's defaults for 10 seconds.
    virtual ui::BannerPresenter::Config setupBasketSharingConfing();

    // Taps.
    /// Routes a banner tap by its "promotionType" parameter.
    void didTapOnNotification(const Parameters& parameters) override;
    /// The add-more banner: adds the units the promotion still needs of the banner's product.
    virtual void didTapOnMorePromo();
    /// The add-more banner of several products: opens the promotion's products on the shelf.
    virtual void didTapOnMoreMultiple();
    virtual void didTapOnOTCNotification() {}
    virtual void didTapOnReplacePromo();
    virtual void didTapOnDefaultPromo(PromotionPopupSubtype type);
    virtual void didTapOnCustomNotification();
    virtual bool checkPromoAvailability(const std::optional<CartProduct>& cartProduct, const Promotion& promo);
    virtual void updatePromoMoreLabel(const std::string& text, const std::optional<CartProduct>& cartProduct);
    virtual std::string calculateAdditionalText(const std::optional<CartProduct>& cartProduct, const Promotion& promo,
                                                bool isNew);

    // Choosing which promotions of a product to announce, and when.
    std::map<std::string, double> analizedProducts;  // product id -> seconds on the main clock
    double promoOfferAppearenceTime = 3.0;
    double promoOfferShowAfter = 2.0;
    double delayBeetweenPromo = 12.0;
    /// The entry point: for a product dropped into the basket or centred on the shelf.
    void showPromotions(const Product& product, ui::Float height, MessageTriggerType trigger);
    /// The same with the basket given (the focused page's basket on the shelf).
    void showPromotions(const Product& product, ui::Float height, MessageTriggerType trigger, const Cart& cart);
    bool checkIfProductAlreadyAnalized(const Product& product) const;
    /// The candidates in show order: the product's own promotions, then its inventory's.
    virtual std::vector<Promotion> filterPromotions(const Product& product, const Cart& cart);
    /// Routes one candidate to the add-more message or to the pop-up road.
    virtual void handlePromotiom(Promotion promo, const Product& product, const Cart& cart, ui::Float height,
                                 MessageTriggerType triggerType);

    /// What a pop-up kind does once its promoted product is known: whether the promoted product
    /// goes onto the shelf beside the centre, and which banner announces it.
    struct PopupPlan {
        enum class Banner { none, standard, replace };
        bool insert = false;
        Banner banner = Banner::none;
        bool operator==(const PopupPlan&) const = default;
    };
    /// `promotedInBasket`: the active basket has a line of the promoted product;
    /// `centredHasLine`: the centred tile's product is in the basket.
    static PopupPlan planPopup(PromotionPopupSubtype kind, bool promotedInBasket, bool centredHasLine,
                               bool inRichContent);

    /// The promotion's variants on sale: one of their store rows available and their product
    /// active (variants keep no activity flag of their own).
    static std::vector<ProductVariant> promotionVariantsOnSale(const Promotion& promo);

    // The add-more banner of a quantity promotion not yet complete in the basket.
    /// Builds the banner and shows it over the shelf when the shelf is the screen on top.
    void showFixedPriceMessage(Promotion promo, const Product& product, const Cart& cart, ui::Float height);
    /// Hands the filled banner to `prepareCompletion` once the product's image was fetched;
    /// nothing for a product without an image or an empty text.
    void getNotificationForFixedPricePromotion(Promotion promo, const Product& product, const Cart& cart,
                                               ui::Float height,
                                               std::function<void(std::shared_ptr<BasicPromoMoreNotificationView>)>
                                                   prepareCompletion);
    /// The description, a line break and the offer; empty when the offer is redeemed.
    virtual std::string message(const Promotion& promo, std::int64_t needBuy);
    virtual std::string generateTextForFixedPrice(const Promotion& promo, std::int64_t needBuy);

private:
    /// The pop-up road of a kind-9 promotion: its promoted product, announced half a second
    /// later (a later request in that half second replaces it).
    void handlePopupPromoAppearance(const Product& product, Promotion promo, ui::Float height,
                                    MessageTriggerType triggerType);
    void showPopupKind(PromotionPopupSubtype kind, const Promotion& promo, const Product& product,
                       const Product& promoted, ui::Float height);
    /// Brings the banner's product to the centre of the shelf; the seconds until it is there, or
    /// none when the product cannot be shown.
    std::optional<double> bringPromotionProductOnShelf(const Product& product);
};

}  // namespace kartova
