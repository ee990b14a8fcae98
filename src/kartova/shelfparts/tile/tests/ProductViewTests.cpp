#include "kartova/shelfparts/tile/ProductView.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"
#include "ShelfTileTest.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ProductViewTest : public test::ShelfTileTest {
protected:
    std::shared_ptr<ProductView> tile() { return std::make_shared<ProductView>(ui::Rect{0, 0, 120, 120}); }
    std::string text(std::string_view key) { return ResourceManager::shared().LocalizedStringBy(key); }
    // Products here have no picture: their tiles settle on the unavailable-product image.
    Json noPicture() { return Json{{"productVariantInventoryPrice", 5.0}}; }
};

struct CaptionCase {
    const char* name;
    double saleStep;
    std::int64_t measure;
    std::optional<std::string> averageWeight;
    std::int64_t quantity;
    const char* count;
    const char* weight;  // "KG": the short kilogram text; "AVG": the average-weight sentence
};

TEST_F(ProductViewTest, CaptionsShowTheQuantityInSaleStepsAndTheAverageWeight) {
    const CaptionCase cases[] = {
        {"half steps", 0.5, 0, std::nullopt, 3, "1.5", ""},
        {"whole steps", 1, 0, std::nullopt, 2, "2", ""},
        {"weighed without an average", 0.1, 1, std::nullopt, 5, "0.5", "KG"},
        {"weighed with an average", 1, 1, "250", 1, "1", "AVG"},
        {"nothing in the basket", 0.5, 1, "250", 0, "", ""},
    };
    const auto cart = basket(1);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json fields{{"productSaleStep", c.saleStep}, {"productMeasure", c.measure}};
        if (c.averageWeight) {
            fields["productAttributes"] = Json::array({attribute(50 + n, "averageWeight", *c.averageWeight, "isAverageWeightAvailable")});
        }
        const auto id = "c" + std::to_string(n++);
        auto item = product(id, fields, noPicture());
        line(cart, id, c.quantity);
        auto view = tile();
        view->setProduct(item, false, cart, false, false);
        drain();
        EXPECT_EQ(view->countLabel->text(), c.count);
        std::string weight = c.weight;
        if (weight == "KG") weight = text("General.Measurements.KgShorty");
        if (weight == "AVG") {
            weight = text("General.Prepositions.As") + "-250 " + kartova::text(ProductMeasureType::gram) + " " +
                     text("General.Prepositions.To") + text("General.Measurements.Unit");
        }
        EXPECT_EQ(view->averageWeightLabel()->text(), weight);
        EXPECT_EQ(view->itemsCount, std::optional<std::int64_t>(c.quantity));
    }
}

TEST_F(ProductViewTest, ACaptionOfTheProductShownBeforeNeverComesBack) {
    const auto cart = basket(1);
    auto weighed = product("w", Json{{"productMeasure", 1},
                                     {"productAttributes", Json::array({attribute(1, "avg", "300", "isAverageWeightAvailable")})}},
                           noPicture());
    auto other = product("o", Json{{"productMeasure", 0}}, noPicture());
    line(cart, "w", 2);
    auto view = tile();
    view->setProduct(weighed, false, cart, false, false);
    view->prepareToReuse();
    view->setProduct(other, false, cart, false, false);  // not in the basket: both captions empty
    drain();
    EXPECT_EQ(view->averageWeightLabel()->text(), "");
    speak("he");
    drain();
    EXPECT_EQ(view->averageWeightLabel()->text(), "");
}

// A recycled tile bound straight to a product of the basket that is sold by the unit: its
// quantity shows, the weighed product's weight caption does not.
TEST_F(ProductViewTest, AWeightCaptionDoesNotStayOnATileRecycledForAProductInTheBasket) {
    const auto cart = basket(1);
    auto weighed = product("w", Json{{"productMeasure", 1},
                                     {"productAttributes", Json::array({attribute(1, "avg", "300", "isAverageWeightAvailable")})}},
                           noPicture());
    auto unit = product("u", Json{{"productMeasure", 0}, {"productSaleStep", 1}}, noPicture());
    line(cart, "w", 2);
    line(cart, "u", 3);
    for (const bool recycled : {true, false}) {
        SCOPED_TRACE(recycled ? "recycled" : "bound again");
        auto view = tile();
        view->setProduct(weighed, false, cart, false, false);
        drain();
        ASSERT_NE(view->averageWeightLabel()->text(), "");
        if (recycled) view->prepareToReuse();
        view->setProduct(unit, false, cart, false, false);
        drain();
        EXPECT_EQ(view->countLabel->text(), "3");
        EXPECT_EQ(view->averageWeightLabel()->text(), "");
    }
}

TEST_F(ProductViewTest, RemovalIsOfferedForTheCentreTileWithUnitsOrWhileDraggingIt) {
    const auto cart = basket(1);
    auto inBasket = product("in", Json{{"productSaleStep", 0.5}}, noPicture());
    auto outside = product("out", Json{{"productSaleStep", 0.25}}, noPicture());
    auto blocked = product("blocked", Json{{"productInventoryAvailable", false}}, noPicture());
    line(cart, "in", 2);
    line(cart, "blocked", 1);

    auto view = tile();
    view->setProduct(inBasket, false, cart, false, false);
    EXPECT_FALSE(view->canRemove);  // a side tile
    view->centerView = true;
    EXPECT_TRUE(view->configureProduct(cart));
    ASSERT_TRUE(view->cartProduct);
    EXPECT_EQ(view->cartProduct->quantity(), 2);

    view->setProduct(outside, false, cart, false, false);
    EXPECT_FALSE(view->canRemove);
    view->isDrag = true;
    EXPECT_TRUE(view->configureProduct(cart));
    EXPECT_EQ(view->countLabel->text(), "0.25");  // what one drop would add
    EXPECT_FALSE(view->cartProduct);

    auto side = tile();
    side->setProduct(blocked, false, cart, false, false);
    EXPECT_TRUE(side->canRemove);  // units of an unavailable product can always go
    EXPECT_FALSE(side->configureProduct(std::nullopt));
    EXPECT_EQ(side->countLabel->text(), "");
}

TEST_F(ProductViewTest, PromotionBadgeFollowsTheStorePromotions) {
    auto promoted = product("p", Json::object(),
                            {{"productVariantInventoryPrice", 5.0},
                             {"productVariantInventoryPromotions", Json::array({promotion("n", "4")})}});
    auto plain = product("q", Json::object(), noPicture());
    auto view = tile();
    view->setProduct(promoted, false, std::nullopt, false, false);
    EXPECT_FALSE(view->promoContainer->isHidden());
    EXPECT_EQ(view->promoContainer->subviews().size(), 1u);
    view->setProduct(plain, false, std::nullopt, false, false);
    EXPECT_TRUE(view->promoContainer->isHidden());
    EXPECT_TRUE(view->promoContainer->subviews().empty());
}

// A tile shows its favourite icon only for a favourite, from its first binding on: an empty
// icon left at full size reads as a missing picture.
TEST_F(ProductViewTest, TheFavouriteIconShowsOnlyForAFavouriteFromTheFirstBinding) {
    auto liked = product("liked", Json::object(), noPicture());
    auto other = product("other", Json::object(), noPicture());
    Manager::setFavorite(true, "liked", false);
    const auto iconOf = [](const ProductView& view) {
        return std::dynamic_pointer_cast<ui::ImageView>(view.favoriteContainer->subviews().at(0));
    };
    struct Case {
        const char* name;
        std::vector<const Product*> bindings;  // the last one is judged
        bool shows;
    };
    const Case cases[] = {
        {"a plain product, first binding", {&other}, false},
        {"a favourite, first binding", {&liked}, true},
        {"a plain product after a favourite", {&liked, &other}, false},
        {"a favourite after a plain product", {&other, &liked}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = tile();
        for (const auto* bound : c.bindings) {
            view->prepareToReuse();
            view->setProduct(*bound, false, std::nullopt, false, false);
            drain();
        }
        ASSERT_EQ(view->favoriteContainer->subviews().size(), 1u);
        const auto icon = iconOf(*view);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->alpha() > 0.5, c.shows);
        // A favourite shows the bundle's favourite mark, not an empty view.
        EXPECT_EQ(icon->image() != nullptr, c.shows);
    }
}

// A retailer's shelf layer that keeps both badges off the tiles.
class ProductViewBadgelessShelfLayer : public DefaultShelfCustomizationLayer {
public:
    bool addPromoContainerToProductView() const override { return false; }
    bool addFavoriteContainerToProductView() const override { return false; }
};

class ProductViewShelfLayerSlot : public DefaultCustomizationLayer {
public:
    explicit ProductViewShelfLayerSlot(std::shared_ptr<ShelfCustomizationLayerProtocol> layer) : layer_(std::move(layer)) {}
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const override { return layer_; }

private:
    std::shared_ptr<ShelfCustomizationLayerProtocol> layer_;
};

TEST_F(ProductViewTest, TheShelfLayerDecidesWhetherTilesCarryBadges) {
    auto promoted = product("p", Json::object(),
                            {{"productVariantInventoryPrice", 5.0},
                             {"productVariantInventoryPromotions", Json::array({promotion("n", "4")})}});
    for (bool badges : {true, false}) {
        SCOPED_TRACE(badges);
        std::shared_ptr<ShelfCustomizationLayerProtocol> layer;
        if (badges) {
            layer = std::make_shared<DefaultShelfCustomizationLayer>();
        } else {
            layer = std::make_shared<ProductViewBadgelessShelfLayer>();
        }
        CustomizationLayer::set(std::make_shared<ProductViewShelfLayerSlot>(layer));
        auto view = tile();
        view->setProduct(promoted, false, std::nullopt, false, false);
        EXPECT_EQ(view->promoContainer->subviews().size(), badges ? 1u : 0u);
        EXPECT_EQ(view->favoriteContainer->subviews().size(), badges ? 1u : 0u);
    }
}

TEST_F(ProductViewTest, BindingByAnUnknownIdKeepsTheProductAndShowsThePlaceholder) {
    auto item = product("known", Json::object(), noPicture());
    auto view = tile();
    view->setProductById("known", false, std::nullopt, false);
    EXPECT_EQ(view->prdID, "known");
    view->setProductById("gone", false, std::nullopt, false);
    EXPECT_EQ(view->prdID, "known");
    EXPECT_EQ(view->imageView->image(), Manager::getProductPlaceHolder(false));
}

// ---- Layout and shared-element ids ---------------------------------------------------------------

TEST_F(ProductViewTest, CarouselLayoutSquaresTheContainerOnceAndThenOnlyScalesIt) {
    auto view = tile();
    const ui::Rect base{0, 0, 100, 140};
    view->setFrame(ui::Rect{0, 0, 100, 140}, base);
    EXPECT_EQ(view->containerOriginalFrame.size, (ui::Size{100, 100}));
    EXPECT_EQ(view->containerView()->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(view->promoContainer->frame(), (ui::Rect{0, 0, 100 / 3.5, 100 / 3.5}));
    EXPECT_EQ(view->favoriteContainer->frame().origin.x, 100 - 100 / 3.5);
    EXPECT_EQ(view->countLabel->frame(), (ui::Rect{0, 0, 100, 100}));
    EXPECT_EQ(view->averageWeightLabel()->frame(), (ui::Rect{0, 97, 100, 20}));

    view->promoContainer->setFrame(ui::Rect{1, 2, 3, 4});  // a second call must not lay the parts out again
    view->setFrame(ui::Rect{0, 0, 123.456, 172.8}, base);
    EXPECT_EQ(view->containerView()->transform(), ui::AffineTransform::scale(1.2346, 1.2346));
    EXPECT_EQ(view->containerView()->center(), (ui::Point{123.456 / 2, 172.8 / 2}));
    EXPECT_EQ(view->promoContainer->frame(), (ui::Rect{1, 2, 3, 4}));

    auto cell = tile();  // a multi-shelf cell takes the unmagnified frame, unscaled
    cell->setFrameForMultishelf(ui::Rect{0, 0, 90, 120}, ui::Rect{0, 0, 80, 110});
    EXPECT_EQ(cell->containerView()->frame().size, (ui::Size{80, 110}));
    EXPECT_EQ(cell->containerView()->center(), (ui::Point{45, 60}));
    EXPECT_EQ(cell->containerView()->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(cell->imageView->frame(), (ui::Rect{0, 0, 80, 110}));
}

TEST_F(ProductViewTest, RightToLeftMirrorsTheContainerAndSwapsTheBadges) {
    speak("he");
    ASSERT_TRUE(Utilities::isRTL());
    auto view = tile();
    view->setFrame(ui::Rect{0, 0, 100, 140}, ui::Rect{0, 0, 100, 140});
    view->setFrame(ui::Rect{0, 0, 150, 210}, ui::Rect{0, 0, 100, 140});
    EXPECT_EQ(view->containerView()->transform(), ui::AffineTransform::scale(-1.5, 1.5));
    EXPECT_EQ(view->promoContainer->frame().origin.x, 100 - 100 / 3.5);
    EXPECT_EQ(view->favoriteContainer->frame().origin.x, 0);
}

TEST_F(ProductViewTest, HeroIdsPairTheTilePartsWithTheOtherScreens) {
    auto view = tile();
    view->prepareHeroAsCenter();
    EXPECT_EQ(ui::sharedElementId(*view->imageView), "ShelfCenterImage");
    EXPECT_EQ(ui::sharedElementId(*view->countLabel), "ShelfCentralCount");
    EXPECT_EQ(ui::sharedElementId(*view->promoContainer), "ShelfCentralPromo");
    EXPECT_EQ(ui::sharedElementId(*view->favoriteContainer), "ShelfCenterFavorite");
    EXPECT_EQ(ui::sharedElementId(*view), "ShelfCenterView");
    EXPECT_EQ(ui::sharedElementId(*view->containerView()), "ShelfCenter\u0421ontainerView");
    EXPECT_NE(ui::sharedElementId(*view->containerView()), "ShelfCenterContainerView");
    EXPECT_EQ(ui::transitionModifiers(*view->favoriteContainer),
              (std::vector<ui::TransitionModifier>{ui::TransitionModifier::forceNonFade(),
                                                   ui::TransitionModifier::duration(0.6),
                                                   ui::TransitionModifier::easeOut()}));
    view->prepareHeroAsLeft();
    EXPECT_EQ(ui::sharedElementId(*view->countLabel), "ShelfLeftCount");
    EXPECT_EQ(ui::sharedElementId(*view->containerView()), "ShelfLeft\u0421ontainerView");
    view->clearHeroIds();
    EXPECT_EQ(ui::sharedElementId(*view), "");
    EXPECT_TRUE(ui::transitionModifiers(*view->favoriteContainer).empty());
}

}  // namespace
}  // namespace kartova
