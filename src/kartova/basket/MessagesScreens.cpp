#include "kartova/basket/MessagesScreens.hpp"

#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/basket/BasketInviteNotificationView.hpp"
#include "kartova/basket/BasketUserMessageNotification.hpp"
#include "kartova/basket/PromoDefaultNotificationView.hpp"
#include "kartova/basket/PromoReplaceNotificationView.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/PlatformStoreKeys.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/ImageSize.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "objectdb/Database.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"
#include "ui/controllers/ViewController.hpp"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

namespace {

// The sample texts in the reader's language, as a Hebrew shopper's baskets and messages read.
const char* messagesScreenText(const char* english, const char* hebrew) { return Utilities::isRTL() ? hebrew : english; }

CartPushContainer messagesScreenPush(std::int64_t id) {
    CartPushContainer push;
    push.id = id;
    push.performer = CartPerformerPushObject{std::nullopt, "+972547312286", 7101, messagesScreenText("Dana", "דנה"),
                                             messagesScreenText("Levi", "לוי")};
    push.cart = CartPushObject{messagesScreenText("Shabbat dinner", "ארוחת שבת"), "order", 9001};
    return push;
}

// A packshot of the screen catalogue's products when it has them, else the placeholder.
std::shared_ptr<const ui::Image> messagesScreenProductImage(std::size_t index) {
    if (auto catalogue = db::Database::open()) {
        const auto products = catalogue->objects<Product>();
        if (products.count() > index) {
            const auto url = products[index].imageURLString();
            if (const auto cached = KVImageDownloader::cache().object(url)) return cached;
        }
    }
    return Manager::getProductPlaceHolder(false);
}

// The aisle a product is shelved in, empty when it has none.
std::string messagesScreenAisleOf(const Product& product) {
    const auto category = product.productCategory();
    return category ? category->categoryId() : std::string();
}

// Two products of the screen catalogue of one food (its keywords) that `fits` pairs, the first
// one in the basket and the second one offered: what an alternative offer shows side
// by side. With an aisle given, both come from that aisle. Empty when the catalogue has no such pair.
std::pair<std::optional<Product>, std::optional<Product>> messagesScreenProductPair(
    const std::function<bool(const Product&, const Product&)>& fits, const std::string& aisle = {}) {
    const auto catalogue = db::Database::open();
    if (!catalogue) return {};
    const auto products = catalogue->objects<Product>().filter("productInventoryAvailable == true");
    const auto inAisle = [&](const Product& product) { return aisle.empty() || messagesScreenAisleOf(product) == aisle; };
    for (std::size_t i = 0; i < products.count(); ++i) {
        const auto first = products[i];
        if (!inAisle(first)) continue;
        for (std::size_t j = 0; j < products.count(); ++j) {
            const auto second = products[j];
            if (i == j || !inAisle(second) || second.productKeywords() != first.productKeywords()) continue;
            if (fits(first, second)) return {first, second};
        }
    }
    return {};
}

// The product in the basket and another line of the same food to try instead: of the shelf's
// aisle when it sells two such, else of the whole catalogue.
std::pair<std::optional<Product>, std::optional<Product>> messagesScreenAlternativePair(const std::string& aisle) {
    const auto anotherLine = [](const Product& a, const Product& b) { return a.productName() != b.productName(); };
    if (auto pair = messagesScreenProductPair(anotherLine, aisle); pair.first) return pair;
    return messagesScreenProductPair(anotherLine);
}

// A larger pack of a product: the first of its further variants sold as a pack of n that costs
// less than n of its single, with that n and what the pack saves.
struct FamilyPack {
    Product product;
    int units = 0;
    double saving = 0;
    // The pack's own picture.
    std::string pictureAddress;
};
std::optional<FamilyPack> messagesScreenFamilyPack(const Product& product) {
    const auto variants = product.productVariants();
    if (variants.count() < 2) return std::nullopt;
    const auto single = variants[0].productVariantInventoryPrice();
    if (!single || !variants[0].productVariantInventoryAvailable()) return std::nullopt;
    for (std::size_t i = 1; i < variants.count(); ++i) {
        const auto variant = variants[i];
        const auto name = variant.productVariantName().value_or("");
        const auto price = variant.productVariantInventoryPrice();
        // The pack's count closes its name ("Pack of 4", "מארז של 4").
        const auto digits = name.find_last_not_of("0123456789");
        const auto count = digits == std::string::npos ? name : name.substr(digits + 1);
        if (!price || !variant.productVariantInventoryAvailable() || count.empty() || count.size() > 3) continue;
        const int units = std::stoi(count);
        if (units > 1 && *price < units * *single) {
            return FamilyPack{product, units, units * *single - *price,
                              messagesScreenVariantPictureAddress(variant.productVariantId(),
                                                                  Product::parseImagesTimestamps(variant.productVariantImages()))};
        }
    }
    return std::nullopt;
}

// The product in the basket with its larger pack, of the same line and maker: the shelf's centred
// product when it is sold in one, else the first of its aisle, else of the catalogue.
std::optional<FamilyPack> messagesScreenFamilyPackOffer(const std::optional<Product>& centred, const std::string& aisle) {
    if (centred) {
        if (auto pack = messagesScreenFamilyPack(*centred)) return pack;
    }
    const auto catalogue = db::Database::open();
    if (!catalogue) return std::nullopt;
    const auto products = catalogue->objects<Product>().filter("productInventoryAvailable == true");
    for (const auto& where : {aisle, std::string()}) {
        for (std::size_t i = 0; i < products.count(); ++i) {
            const auto product = products[i];
            if (!where.empty() && messagesScreenAisleOf(product) != where) continue;
            if (auto pack = messagesScreenFamilyPack(product)) return pack;
        }
    }
    return std::nullopt;
}

// A product's packshot when the picture cache holds it, else the placeholder.
std::shared_ptr<const ui::Image> messagesScreenPackshot(const std::optional<Product>& product, std::size_t fallback) {
    if (!product) return messagesScreenProductImage(fallback);
    if (const auto cached = KVImageDownloader::cache().object(product->imageURLString())) return cached;
    return Manager::getProductPlaceHolder(false);
}

// The icon of the catalogue's first promotion of `type` that has one, as the shelf's badges show it.
std::string messagesScreenPromotionIcon(std::int64_t type) {
    if (auto catalogue = db::Database::open()) {
        const auto promotions = catalogue->objects<Promotion>();
        for (std::size_t i = 0; i < promotions.count(); ++i) {
            const auto promotion = promotions[i];
            if (promotion.promotionType() == type && !promotion.promotionIcon().empty()) return promotion.promotionIcon();
        }
    }
    return {};
}

}  // namespace

std::string messagesScreenVariantPictureAddress(const std::string& variantId, const std::vector<std::string>& stamps) {
    return Manager::defaultsGetString(PlatformStoreKeys::imagesBaseUrl, DataStorageIdentificators::platform, false) +
           Utilities::urlSuffix(variantId, ImageSize::automatic, stamps, false, 1);
}

namespace {

/// A see-through screen showing one banner as the shelf shows it, for ever, so it can be drawn
/// over the page it comes down on.
class MessageBannerScreen : public ui::ViewController {
public:
    enum class Kind { promoMore, invite, userMessage, productUpdate, promoDefault, promoDefaultAlternative, promoReplace };
    explicit MessageBannerScreen(Kind kind) : kind_(kind) {}
    const char* typeName() const override { return "MessageBannerScreen"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::clear());
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        const auto width = view().bounds().size.width;
        banner = makeBanner(width, shelfBannerHeight());
        ui::BannerPresenter::Config config;
        config.context = ui::BannerPresenter::Context::viewController(shared_from_this());
        config.duration = ui::BannerPresenter::Duration::forever();
        config.ignoreDuplicates = false;
        ui::BannerPresenter::shared().show(config, banner);
    }
    std::shared_ptr<ui::View> banner;

private:
    // The height the shelf under the banner gives its promotion banners (down past its centred
    // product's price), or their default one over another page.
    ui::Float shelfBannerHeight() const {
        if (auto* shelf = shelfUnder()) return shelf->calculateNotificationViewHeight();
        return PromoDefaultNotificationView::kDefaultHeight;
    }

    // The shelf the banners come down on, when there is one.
    ShelfScreen* shelfUnder() const {
        const ui::ViewController* self = navigationController() ? static_cast<ui::ViewController*>(navigationController())
                                                                : this;
        return dynamic_cast<ShelfScreen*>(self->presentingViewController());
    }

    // The shelf's centred product, when there is a shelf under the banner.
    std::optional<Product> shelfCentred() const {
        auto* shelf = shelfUnder();
        return shelf ? shelf->getCentralProduct() : std::nullopt;
    }

    // The aisle of the shelf's centred product: the aisle the shopper stands in.
    std::string shelfAisle() const {
        const auto centred = shelfCentred();
        return centred ? messagesScreenAisleOf(*centred) : std::string();
    }

    std::shared_ptr<ui::View> makeBanner(ui::Float width, ui::Float promoHeight) {
        switch (kind_) {
            case Kind::promoMore: {
                // As the messages manager gives it: the shelf's banner height, down past the
                // centred product's price.
                auto view = ui::View::make<BasicPromoMoreNotificationView>(ui::Rect{0, 0, width, promoHeight});
                view->requestedHeight = promoHeight;
                Promotion promo;
                promo.set("promotionType", std::int64_t(3));
                promo.set("promotionLimit", std::int64_t(2));
                promo.set("promotionAttributes", std::string(R"({"buyUnits": 2, "getUnits": 3})"));
                promo.parseAttributes();
                if (const auto icon = messagesScreenPromotionIcon(3); !icon.empty()) promo.set("promotionIcon", icon);
                const auto image = messagesScreenProductImage(0);
                view->applyDataToUI(messagesScreenText("Buy 2, get the third free", "קנו 2 וקבלו את השלישי חינם"), image,
                                    promo);
                view->updateLabel(messagesScreenText("buy 1 more get 1 free", "קנו עוד 1 וקבלו 1 חינם"));
                return view;
            }
            case Kind::invite: {
                auto view = ui::View::make<BasketInviteNotificationView>(ui::Rect{0, 0, width, 150});
                view->setupNotification(messagesScreenPush(41), [] {}, [] {});
                return view;
            }
            case Kind::userMessage: {
                // Without a height: the presenter gives it what its message needs.
                auto view = ui::View::make<BasketUserMessageNotification>(ui::Rect{0, 0, width, 0});
                view->setupNotification(messagesScreenPush(42), Cart::ShareStatus::checkout);
                return view;
            }
            case Kind::promoDefault:
            case Kind::promoDefaultAlternative: {
                auto view = PromoDefaultNotificationView::loadFromNib();
                if (!view) return nullptr;
                view->heightConstraint->setConstant(promoHeight);
                Promotion promo;
                // The offered product is the one its picture shows, named as the catalogue names it.
                std::string offered;
                if (const auto catalogue = db::Database::open(); catalogue && catalogue->objects<Product>().count() > 0) {
                    offered = catalogue->objects<Product>()[0].productName();
                }
                const bool alternative = kind_ == Kind::promoDefaultAlternative;
                // The alternative is another one of the food in the basket, offered two for less
                // than two of it cost.
                const auto [inBasket, tried] = alternative ? messagesScreenAlternativePair(shelfAisle())
                                                           : std::pair<std::optional<Product>, std::optional<Product>>{};
                if (!alternative) {
                    promo.set("promotionDescription",
                              std::string(messagesScreenText("Goes well with your basket: ", "מתאים לסל שלך: ")) + offered +
                                  messagesScreenText(", 15% off", " ב-15% הנחה"));
                } else if (tried) {
                    char twoFor[32];
                    std::snprintf(twoFor, sizeof twoFor, "%.2f", std::floor(tried->currentPrice().value_or(10.0) * 2 * 0.85 * 10) / 10);
                    // Named as the shelf names it, so that the offer fits the banner's two lines.
                    promo.set("promotionDescription",
                              tried->productName() + messagesScreenText(": 2 for ", ": 2 ב-") + twoFor + "\u20AA");
                } else {
                    promo.set("promotionDescription", std::string(messagesScreenText("Try the organic one: 2 for 18.00\u20AA",
                                                                                     "נסו את האורגני: 2 ב-18.00\u20AA")));
                }
                view->applyDataToUI(promo, alternative ? messagesScreenPackshot(tried, 1) : messagesScreenProductImage(0),
                                    alternative ? PromotionPopupSubtype::alternativeRecommendation
                                                : PromotionPopupSubtype::competitive);
                if (alternative) view->supportImageView->setImage(messagesScreenPackshot(inBasket, 2));
                return view;
            }
            case Kind::promoReplace: {
                auto view = PromoReplaceNotificationView::loadFromNib();
                if (!view) return nullptr;
                view->heightConstraint->setConstant(promoHeight);
                // The basket's product and a larger pack of it, each in its own picture, the banner
                // naming the pack and what it saves on as many singles.
                const auto offer = messagesScreenFamilyPackOffer(shelfCentred(), shelfAisle());
                if (!offer) return nullptr;
                char text[128];
                std::snprintf(text, sizeof text,
                              messagesScreenText("Swap for the pack of %d and save %.2f\u20AA", "החליפו למארז של %d וחסכו %.2f\u20AA"),
                              offer->units, offer->saving);
                Promotion promo;
                promo.set("promotionDescription", std::string(text));
                const auto pack = KVImageDownloader::cache().object(offer->pictureAddress);
                view->applyDataToUI(promo, messagesScreenPackshot(offer->product, 0),
                                    pack ? pack : Manager::getProductPlaceHolder(false));
                return view;
            }
            case Kind::productUpdate: {
                auto view = ui::View::make<BasketProductUpdateNotification>(ui::Rect{0, 0, width, 0});
                auto push = messagesScreenPush(43);
                // A member weighed out more of a product sold by weight: the banner names it, as
                // it names every product sold by measure.
                if (auto catalogue = db::Database::open()) {
                    const auto products = catalogue->objects<Product>();
                    for (std::size_t i = 0; i < products.count() && !push.product; ++i) {
                        const auto measure = products[i].productMeasure();
                        if (measure >= 1 && measure <= 3) push.product = CartProductPushObject{products[i].productId(), "3"};
                    }
                    if (!push.product && products.count() > 0) push.product = CartProductPushObject{products[0].productId(), "3"};
                }
                if (!push.product) push.product = CartProductPushObject{"0", "3"};
                view->setupNotification(push);
                return view;
            }
        }
        return nullptr;
    }
    Kind kind_;
};

// The banner screen in a navigation controller whose bar is see-through, as the app holds the
// shelf: the banners come down from under that bar, past the shelf's own.
template <MessageBannerScreen::Kind kind>
std::shared_ptr<ui::ViewController> makeMessageBannerScreen() {
    auto navigation = ui::ViewController::make<ui::NavigationController>(std::make_shared<MessageBannerScreen>(kind));
    auto& bar = navigation->navigationBar();
    const auto empty = std::make_shared<ui::Image>(0, 0, std::vector<std::uint8_t>{});
    bar.setBackgroundImage(empty);
    bar.setShadowImage(empty);
    bar.setTranslucent(true);
    navigation->view().setBackgroundColor(ui::Color::clear());
    return navigation;
}

}  // namespace

void registerMessagesScreens(ui::ScreenRegistry& registry) {
    using Kind = MessageBannerScreen::Kind;
    registry.registerScreen("Basket", "BasicPromoMoreNotificationView", makeMessageBannerScreen<Kind::promoMore>);
    registry.registerScreen("Basket", "BasketInviteNotificationVIew", makeMessageBannerScreen<Kind::invite>);
    registry.registerScreen("Basket", "BasketUserMessageNotification", makeMessageBannerScreen<Kind::userMessage>);
    registry.registerScreen("Basket", "BasketProductUpdateNotification", makeMessageBannerScreen<Kind::productUpdate>);
    registry.registerScreen("Basket", "PromoDefaultNotificationView", makeMessageBannerScreen<Kind::promoDefault>);
    registry.registerScreen("Basket", "PromoDefaultNotificationView.Alternative",
                            makeMessageBannerScreen<Kind::promoDefaultAlternative>);
    registry.registerScreen("Basket", "PromoReplaceNotificationView", makeMessageBannerScreen<Kind::promoReplace>);
}

}  // namespace kartova
