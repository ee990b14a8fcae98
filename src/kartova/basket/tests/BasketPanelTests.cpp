#include "BasketPanelTest.hpp"

#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Reachability.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kartova {
namespace {

using BasketPanelTest = test::BasketPanelTest;

TEST_F(BasketPanelTest, AnEmptyBasketShowsItsEmptyViewAndTheEmptyState) {
    showPanel();
    ASSERT_TRUE(page());
    EXPECT_EQ(tiles(), 0);
    EXPECT_FALSE(page()->emptyBasketView->isHidden());
    EXPECT_EQ(buyButton().state, BuyButtonViewState::emptyCart);
    // Still on the screen, the shopper's first (and only) basket is the active one.
    const auto active = ActivationService::current()->findActive();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->uniqLocalId(), page()->basket()->uniqLocalId());
}

TEST_F(BasketPanelTest, AddingAndRemovingLinesUpdatesTilesCountAndTotal) {
    showPanel();
    EXPECT_EQ(panel().addProduct(ids[0], false, false, 2), 0);
    EXPECT_EQ(panel().addProduct(ids[1], false, false, 1), 1);
    // A product the basket holds keeps its tile and row; its units add up.
    EXPECT_EQ(panel().addProduct(ids[0], false, false, 3), 0);
    EXPECT_EQ(tiles(), 2);
    panel().updateBasketLabel(std::nullopt);
    EXPECT_EQ(panel().topPanel->basketNumberLabel->text(), "2");

    panel().calculatePrice(false, nullptr);
    settlePrice();
    EXPECT_EQ(buyButton().state, BuyButtonViewState::allowToPurchase);
    EXPECT_NE(buyText().find(amount(5 * unitPrices[0] + unitPrices[1])), std::string::npos) << buyText();
    EXPECT_TRUE(page()->emptyBasketView->isHidden());

    panel().removeProduct(ids[0], true);
    EXPECT_EQ(tiles(), 1);
    EXPECT_EQ(panel().topPanel->basketNumberLabel->text(), "1");
    panel().calculatePrice(false, nullptr);
    settlePrice();
    EXPECT_NE(buyText().find(amount(unitPrices[1])), std::string::npos) << buyText();

    // The shelf records its drops through the carts manager and then asks for the price: the
    // panel shows the new line with the new total.
    CartsManager::current()->addCartProduct(ids[2], *page()->basket(), 2);
    panel().calculatePrice(false, nullptr);
    settlePrice();
    EXPECT_EQ(tiles(), 2);
    EXPECT_NE(buyText().find(amount(unitPrices[1] + 2 * unitPrices[2])), std::string::npos) << buyText();

    panel().removeProduct(ids[1], true);
    panel().removeProduct(ids[2], true);
    panel().calculatePrice(false, nullptr);
    settlePrice();
    EXPECT_EQ(tiles(), 0);
    EXPECT_EQ(buyButton().state, BuyButtonViewState::emptyCart);
}

// A product sold by weight is priced by what it weighs: three 100 g steps of a kilogram price
// cost 0.3 of it, beside a piece at its own price.
TEST_F(BasketPanelTest, AWeighedLineAddsItsWeightTimesItsKilogramPrice) {
    ASSERT_TRUE(weighed) << "the catalogue sells something by weight";
    std::size_t piece = 0;
    while (piece < ids.size() && (ids[piece] == weighed->id || unitPrices[piece] <= 0)) ++piece;
    ASSERT_LT(piece, ids.size());
    showPanel();
    panel().addProduct(weighed->id, false, false, 3);
    panel().addProduct(ids[piece], false, false, 1);
    panel().calculatePrice(false, nullptr);
    settlePrice();
    EXPECT_EQ(buyButton().state, BuyButtonViewState::allowToPurchase);
    const double sum = 3 * weighed->saleStep * weighed->pricePerKilogram + unitPrices[piece];
    EXPECT_NE(buyText().find(amount(std::round(sum * 100) / 100)), std::string::npos)
        << buyText() << " for " << weighed->pricePerKilogram << " a kilogram";
    // Whole kilograms would have cost several times more.
    EXPECT_EQ(buyText().find(amount(std::round((3 * weighed->pricePerKilogram + unitPrices[piece]) * 100) / 100)),
              std::string::npos)
        << buyText();
}

TEST_F(BasketPanelTest, TilesShowTheirQuantitiesFiveToALine) {
    const Cart basket = cart(1);
    for (std::size_t i = 0; i < 7; ++i) add(basket, i % ids.size(), static_cast<std::int64_t>(i + 1));
    showPanel();
    ASSERT_EQ(tiles(), std::min<long>(7, static_cast<long>(ids.size())));
    page()->collectionView->layoutIfNeeded();
    const auto* first = dynamic_cast<BasketItemCollectionCell*>(page()->collectionView->cellForItem({0, 0}));
    const auto* fifth = dynamic_cast<BasketItemCollectionCell*>(page()->collectionView->cellForItem({4, 0}));
    const auto* sixth = dynamic_cast<BasketItemCollectionCell*>(page()->collectionView->cellForItem({5, 0}));
    ASSERT_TRUE(first && fifth && sixth);
    EXPECT_EQ(first->prdID, ids[0]);
    EXPECT_EQ(first->countLabel->text(), "1");
    EXPECT_DOUBLE_EQ(fifth->frame().origin.y, first->frame().origin.y);
    EXPECT_GT(sixth->frame().origin.y, first->frame().origin.y);
}

// Tiles keep their columns: a short last line, and a basket of one short line, start at the
// leading edge (the right in Hebrew) with the spacing of a full line.
TEST_F(BasketPanelTest, AShortLineKeepsTheColumnsOfAFullLine) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const Cart basket = cart(language[0] == 'e' ? 1 : 2);
        ActivationService::current()->setActive(basket);
        for (std::size_t i = 0; i < 7; ++i) add(basket, i, 1);
        showPanel();
        auto& grid = *page()->collectionView;
        grid.layoutIfNeeded();
        const auto x = [&](long item) {
            const auto* tile = grid.cellForItem({item, 0});
            return tile ? tile->frame().origin.x : -1.0;
        };
        const double firstColumn = x(0), secondColumn = x(1);
        ASSERT_GE(firstColumn, 0);
        if (language[0] == 'h') {
            EXPECT_GT(firstColumn, secondColumn) << "the first tile sits at the right";
        } else {
            EXPECT_LT(firstColumn, secondColumn);
        }
        EXPECT_DOUBLE_EQ(x(5), firstColumn);
        EXPECT_DOUBLE_EQ(x(6), secondColumn);

        for (std::size_t i = 2; i < 7; ++i) panel().removeProduct(ids[i], true);
        settlePrice();
        ASSERT_EQ(tiles(), 2);
        grid.layoutIfNeeded();
        EXPECT_DOUBLE_EQ(x(0), firstColumn);
        EXPECT_DOUBLE_EQ(x(1), secondColumn);
        host.reset();
        settle();
    }
}

// With one basket on show, its name and status row sit inside the panel's clipped area, above
// its tiles.
TEST_F(BasketPanelTest, TheFocusedBasketShowsItsNameAboveItsTiles) {
    const Cart basket = cart(1);
    ActivationService::current()->setActive(basket);
    for (std::size_t i = 0; i < 3; ++i) add(basket, i, 1);
    showPanel();
    ASSERT_FALSE(engine().isCartPickerOpen);
    const auto shown = page();
    ASSERT_TRUE(shown && shown->cartNameLabel);
    EXPECT_EQ(shown->cartNameLabel->text(), "Basket 1");
    const auto area = engine().bounds();
    const auto name = shown->cartNameLabel->convertRectTo(shown->cartNameLabel->bounds(), &engine());
    EXPECT_TRUE(area.contains(name)) << name << " outside " << area;
    const auto* tile = shown->collectionView->cellForItem({0, 0});
    ASSERT_NE(tile, nullptr);
    const auto first = tile->convertRectTo(tile->bounds(), &engine());
    EXPECT_TRUE(area.contains(first)) << first;
    EXPECT_GE(first.minY(), name.maxY());
}

// Each basket page stands on the carousel as a card with the theme's card shadow, cast around
// the rounded container that clips its tiles.
TEST_F(BasketPanelTest, EachBasketPageCastsTheThemesCardShadow) {
    const Cart first = cart(1);
    cart(2);
    ActivationService::current()->setActive(first);
    add(first, 0, 1);
    showPanel();
    auto reference = ui::View::make<ui::View>();
    ViewExtensions::addPlatformCardShadow(*reference);
    const auto& card = reference->layer();
    ASSERT_GT(card.shadowOpacity(), 0);
    ASSERT_GT(card.shadowRadius(), 0);
    const auto pages = engine().scalledCollection->collectionView->visibleCells;
    ASSERT_GE(pages.size(), 2u);
    for (const auto& cell : pages) {
        const auto page = std::dynamic_pointer_cast<BasketCartCell>(cell);
        ASSERT_NE(page, nullptr);
        const auto& layer = page->layer();
        EXPECT_EQ(layer.shadowColor(), card.shadowColor());
        EXPECT_FLOAT_EQ(static_cast<float>(layer.shadowOpacity()), static_cast<float>(card.shadowOpacity()));
        EXPECT_EQ(layer.shadowRadius(), card.shadowRadius());
        EXPECT_EQ(layer.shadowOffset(), card.shadowOffset());
        // The shadow shows outside the page; the tiles stay inside its rounded corners.
        EXPECT_FALSE(page->clipsToBounds());
        EXPECT_TRUE(page->containerView->clipsToBounds());
        EXPECT_GT(page->containerView->layer().cornerRadius(), 0);
    }
}

TEST_F(BasketPanelTest, RowsOfProductsOnTheFocusedPage) {
    const Cart basket = cart(1);
    ActivationService::current()->setActive(basket);
    showPanel();
    // A product new to the basket lands on the last row; an empty basket answers row 0.
    EXPECT_EQ(panel().getProductIndexPathInBasket(ids[3]).item, 0);
    for (std::size_t i = 0; i < 7; ++i) add(basket, i, 1);
    panel().calculatePrice(false, nullptr);
    settlePrice();
    EXPECT_EQ(panel().getProductIndexPathInBasket(ids[2]).item, 2);
    EXPECT_EQ(panel().getProductIndexPathInBasket("no such product").item, 6);

}

TEST_F(BasketPanelTest, RenamingHoldsTheCarouselAndStoresTheName) {
    const Cart basket = cart(1);
    ActivationService::current()->setActive(basket);
    showPanel();
    auto& field = *page()->cartNameLabel;
    panel().textFieldDidBeginEditing(field);
    EXPECT_TRUE(panel().isChangedNameOfCart);
    EXPECT_FALSE(engine().scalledCollection->collectionView->isScrollEnabled());
    // Selecting a page meanwhile changes nothing.
    panel().showCartPicker(false, std::nullopt, false);
    engine().scaledScrollDidSelectViewAtIndex(0);
    EXPECT_TRUE(engine().isCartPickerOpen);

    field.setText("Weekend");
    panel().textFieldDidEndEditing(field, ui::TextFieldDidEndEditingReason::committed);
    EXPECT_FALSE(panel().isChangedNameOfCart);
    EXPECT_TRUE(engine().scalledCollection->collectionView->isScrollEnabled());
    EXPECT_EQ(basket.name().value_or(""), "Weekend");
}

// How far `p`, inside `r` with corners rounded by `radius`, lies from `r`'s outline.
double clearanceInside(ui::Point p, const ui::Rect& r, double radius) {
    const double cx = std::clamp(p.x, r.minX() + radius, r.maxX() - radius);
    const double cy = std::clamp(p.y, r.minY() + radius, r.maxY() - radius);
    if (cx != p.x && cy != p.y) return radius - std::hypot(p.x - cx, p.y - cy);
    return std::min({p.x - r.minX(), r.maxX() - p.x, p.y - r.minY(), r.maxY() - p.y});
}

// The light box the shopper sees the name in: of the name field and the views beside it, the
// one that paints a ground under the name.
const ui::View* nameBox(const BasketCartCell& page) {
    const auto& field = *page.cartNameLabel;
    const auto paints = [](const ui::View& view) {
        return !view.isHidden() && view.alpha() > 0 && view.backgroundColor() && view.backgroundColor()->alpha > 0;
    };
    if (paints(field)) return &field;
    const auto* parent = field.superview();
    if (!parent) return nullptr;
    for (const auto& view : parent->subviews()) {
        if (view.get() == &field) break;
        if (paints(*view) && view->frame().intersects(field.frame())) return view.get();
    }
    return nullptr;
}

// The name sits in a light rounded box of its own at rest, set off from the white page, so it
// reads as a field the shopper may rename; while it is edited the box takes an outline.
TEST_F(BasketPanelTest, TheNameSitsInAFieldsBoxThatTakesAnOutlineWhileEdited) {
    ActivationService::current()->setActive(cart(1));
    showPanel();
    const auto shown = page();
    auto& field = *shown->cartNameLabel;
    const auto box = [&]() -> const ui::View& {
        const auto* painted = nameBox(*shown);
        EXPECT_NE(painted, nullptr) << "no box under the name";
        return painted ? *painted : field;
    };
    const auto ground = [&] { return box().backgroundColor().value_or(ui::Color::clear()); };
    const auto atRest = [&] {
        EXPECT_EQ(box().layer().borderWidth(), 0);
        EXPECT_GT(box().layer().cornerRadius(), 0);
        EXPECT_GT(ground().alpha, 0.9);
        EXPECT_LT(ground().red, 0.96) << "set off from the white page";
    };
    atRest();
    ASSERT_TRUE(field.becomeFirstResponder());
    EXPECT_GT(box().layer().borderWidth(), 0);
    EXPECT_GT(box().layer().cornerRadius(), 0);
    ASSERT_TRUE(field.resignFirstResponder());
    atRest();
}

// The name's box lies well inside the card: its ends keep as far from the card's rounded top
// corners as its top keeps from the card's top edge, instead of running into the corners' curve.
// (The basket's sizes follow the first screen a process sees, so each device is a case.)
class BasketNameBoxTest : public test::BasketPanelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BasketNameBoxTest, TheNameBoxKeepsClearOfTheCardsRoundedCorners) {
    const std::string profile = GetParam();
    const auto all = ui::DeviceProfile::all();
    const auto device = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.name == profile; });
    ASSERT_NE(device, all.end());
    useDevice(*device);
    ActivationService::current()->setActive(cart(1));
    showPanel();
    const auto shown = page();
    ASSERT_TRUE(shown && shown->cartNameLabel && shown->containerView);
    const auto& card = *shown->containerView;
    const auto* boxView = nameBox(*shown);
    ASSERT_NE(boxView, nullptr);
    const ui::Rect cardRect = card.convertRectTo(card.bounds(), shown.get());
    const double cardRadius = card.layer().cornerRadius();
    ASSERT_GT(cardRadius, 0);
    const ui::Rect box = boxView->convertRectTo(boxView->bounds(), shown.get());
    const double boxRadius = std::min<double>(boxView->layer().cornerRadius(), box.height() / 2);
    const double wanted = box.minY() - cardRect.minY();
    ASSERT_GT(wanted, 0);
    // The box's outline, corner arcs and straight sides, walked point by point.
    double least = wanted;
    ui::Point nearest{};
    for (int i = 0; i < 360; ++i) {
        const double angle = i * std::numbers::pi / 180;
        const double cx = std::cos(angle) >= 0 ? box.maxX() - boxRadius : box.minX() + boxRadius;
        const double cy = std::sin(angle) >= 0 ? box.maxY() - boxRadius : box.minY() + boxRadius;
        const ui::Point p{cx + boxRadius * std::cos(angle), cy + boxRadius * std::sin(angle)};
        if (const double clear = clearanceInside(p, cardRect, cardRadius); clear < least) {
            least = clear;
            nearest = p;
        }
    }
    EXPECT_GE(least, wanted - 0.5) << "the box " << box << " comes within " << least << " of the card "
                                   << cardRect << " at " << nearest.x << "," << nearest.y;
    // Its ends stay on the page's middle, the name centred in them.
    EXPECT_NEAR(box.midX(), cardRect.midX(), 0.5);
    EXPECT_NEAR(shown->cartNameLabel->frame().midX(), box.midX(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Devices, BasketNameBoxTest, ::testing::Values("standard", "compact"));

// A long name is written inside its box, at rest and while edited, not out over the box's rounded
// ends onto the bare card.
TEST_F(BasketPanelTest, ALongNameIsWrittenInsideItsBox) {
    ActivationService::current()->setActive(cart(1));
    showPanel();
    const auto shown = page();
    auto& field = *shown->cartNameLabel;
    field.setText("Saturday's big family barbecue at the lake with the neighbours");
    const auto* boxView = nameBox(*shown);
    ASSERT_NE(boxView, nullptr);
    const ui::Rect box = boxView->convertRectTo(boxView->bounds(), &field);
    const double ends = std::min<double>(boxView->layer().cornerRadius(), box.height() / 2);
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edited" : "at rest");
        if (editing) {
            ASSERT_TRUE(field.becomeFirstResponder());
        }
        const auto text = editing ? field.editingRectForBounds(field.bounds()) : field.textRectForBounds(field.bounds());
        EXPECT_GE(text.minX(), box.minX() + ends / 2 - 0.01) << text << " in " << box;
        EXPECT_LE(text.maxX(), box.maxX() - ends / 2 + 0.01) << text << " in " << box;
    }
    ASSERT_TRUE(field.resignFirstResponder());
}

TEST_F(BasketPanelTest, TheDeleteButtonRemovesTheFocusedBasketAndAnotherTakesItsPlace) {
    const Cart first = cart(1);
    const Cart second = cart(2);
    add(second, 0, 1);
    ActivationService::current()->setActive(second);
    showPanel();
    panel().showCartPicker(false, std::nullopt, false);
    ASSERT_EQ(page()->basket()->uniqLocalId(), 2);
    engine().didPressDeleteBtn(*engine().scalledCollection->leftButton);
    settle(1);
    EXPECT_TRUE(second.deleted());
    ASSERT_EQ(engine().listOfCarts.size(), 1u);
    EXPECT_EQ(engine().listOfCarts[0].uniqLocalId(), 1);
    EXPECT_EQ(ActivationService::current()->findActive()->uniqLocalId(), 1);
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->basket()->uniqLocalId(), 1);

    // The last basket removed, a fresh one follows.
    engine().didPressDeleteBtn(*engine().scalledCollection->leftButton);
    settle(1);
    EXPECT_TRUE(first.deleted());
    ASSERT_EQ(engine().listOfCarts.size(), 1u);
    EXPECT_GT(engine().listOfCarts[0].uniqLocalId(), 2);
}

TEST_F(BasketPanelTest, ATappedTileShowsItsProductOnTheShelf) {
    const Cart basket = cart(1);
    add(basket, 0, 1);
    add(basket, 1, 1);
    ActivationService::current()->setActive(basket);
    showPanel();
    page()->collectionView->layoutIfNeeded();
    auto* tile = page()->collectionView->cellForItem({1, 0});
    ASSERT_TRUE(tile);
    page()->didSelectItemAt(*page()->collectionView, {1, 0});
    EXPECT_EQ(delegate.selected, std::vector<std::string>{ids[1]});
    // The tile answers with a short pulse.
    advance(0.05);
    EXPECT_GT(tile->layer().presentation()->transform().m11, 1.0);
    advance(0.3);
    EXPECT_TRUE(tile->transform().isIdentity());
}

TEST_F(BasketPanelTest, ABasketActiveBeforeThePanelLoadsIsPricedByTheServer) {
    const Cart basket = cart(1);
    add(basket, 0, 2);
    add(basket, 1, 1);
    ActivationService::current()->setActive(basket);
    showPanel();
    EXPECT_GE(server.count("/api/carts/price"), 1u);
    EXPECT_FALSE(panel().buyButtonInProgress());
    EXPECT_EQ(buyButton().state, BuyButtonViewState::allowToPurchase);
    EXPECT_NE(buyText().find(amount(2 * unitPrices[0] + unitPrices[1])), std::string::npos) << buyText();
}

// A basket priced on the device while the backend is down is priced by the backend again as soon
// as the backend can be reached, without waiting for the basket to change. Delivered home to the
// shopper's address with no window taken yet, the basket pays no delivery on either road: the
// total grows by the line put in while offline, and stays when the backend prices it again.
TEST_F(BasketPanelTest, APriceMadeOnTheDeviceGivesWayToTheBackendsWhenItIsBackOnline) {
    // The backend delivers home to the shopper's address.
    server.on("POST", "/api/carts/price", [this](const test::RecordedRequest& request) {
        auto body = Json::parse(request.body, nullptr, false);
        if (body.is_object()) body["deliveryInfo"] = {{"method", "address"}, {"objectId", 1}};
        const auto answer = demo::priceReply(priceCatalogue, body);
        return test::Reply::json(answer.body, answer.status);
    });
    const auto reachability = net::Reachability::create("127.0.0.1", {.port = server.port(), .probeInterval = 30});
    Reachability::useManager(reachability);
    Reachability::startListening();
    ASSERT_TRUE(runUntil([] { return Reachability::isReachable().value(); }));

    const Cart basket = cart(1);
    add(basket, 0, 2);
    add(basket, 1, 1);
    ActivationService::current()->setActive(basket);
    showPanel();
    const double lines = 2 * unitPrices[0] + unitPrices[1];
    ASSERT_NE(buyText().find(amount(lines)), std::string::npos) << buyText();

    server.stop();
    CartsManager::current()->addCartProduct(ids[2], *page()->basket(), 1);
    panel().calculatePrice(false, nullptr);
    settlePrice();
    const double offline = lines + unitPrices[2];
    ASSERT_NE(buyText().find(amount(offline)), std::string::npos) << buyText();
    ASSERT_TRUE(runUntil([] { return !Reachability::isReachable().value(); }));
    const auto asked = server.count("/api/carts/price");

    // Back, the backend is found by the next probe; nothing in the basket changed.
    server.start();
    advance(30);
    ASSERT_TRUE(runUntil([] { return Reachability::isReachable().value(); }));
    settlePrice();
    EXPECT_GT(server.count("/api/carts/price"), asked);
    EXPECT_EQ(buyButton().state, BuyButtonViewState::allowToPurchase);
    EXPECT_NE(buyText().find(amount(offline)), std::string::npos) << buyText();

    // Priced by the backend, the basket is not priced again at the next return of the network.
    const auto online = server.count("/api/carts/price");
    reachability->forceStatus(net::Reachability::Status::notReachable);
    reachability->forceStatus(net::Reachability::Status::reachable);
    settlePrice();
    EXPECT_EQ(server.count("/api/carts/price"), online);
}

TEST_F(BasketPanelTest, SwitchingBasketsShowsTheOtherBasketAndMakesItActive) {
    const Cart first = cart(1);
    const Cart second = cart(2);
    add(second, 0, 1);
    add(second, 1, 1);
    add(second, 2, 1);
    ActivationService::current()->setActive(first);
    showPanel();
    EXPECT_EQ(page()->basket()->uniqLocalId(), 1);
    EXPECT_EQ(tiles(), 0);

    panel().showCartPicker(false, std::nullopt, false);
    EXPECT_TRUE(engine().isCartPickerOpen);
    engine().scalledCollection->collectionView->scrollToIndex(1, false, false, false);
    settle(0.5);
    panel().showCartPicker(true, std::nullopt, false);
    settle(0.5);
    EXPECT_FALSE(engine().isCartPickerOpen);
    EXPECT_EQ(page()->basket()->uniqLocalId(), 2);
    EXPECT_EQ(ActivationService::current()->findActive()->uniqLocalId(), 2);
    EXPECT_EQ(tiles(), 3);
    panel().updateBasketLabel(std::nullopt);
    EXPECT_EQ(panel().topPanel->basketNumberLabel->text(), "3");
}

TEST_F(BasketPanelTest, CarouselButtonRulesFollowTheFocusedBasket) {
    struct Case {
        const char* name;
        std::string permission;
        int carts;
        bool lines;
        bool disableAdd;
        bool disableDelete;
    };
    const std::vector<Case> cases{
        {"one owned empty basket", "owner", 1, false, true, true},
        {"two baskets, the focused owned and empty", "owner", 2, false, true, false},
        {"an owned basket with lines", "owner", 1, true, false, false},
        {"a basket shared with the shopper", "member", 1, false, false, false},
    };
    std::int64_t next = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.reset();
        localRealmWriterWithRealm([](db::Database& database) {
            database.objects<CartProduct>().deleteAll();
            database.objects<Cart>().deleteAll();
        });
        const Cart focused = cart(next++, c.permission);
        if (c.lines) add(focused, 0, 1);
        if (c.carts == 2) cart(next++);
        ActivationService::current()->setActive(focused);
        showPanel();
        ASSERT_TRUE(page());
        EXPECT_EQ(page()->basket()->uniqLocalId(), focused.uniqLocalId());
        EXPECT_EQ(engine().shouldDisableAddButton(), c.disableAdd);
        EXPECT_EQ(engine().shouldDisableDeleteButton(), c.disableDelete);
    }
}

TEST_F(BasketPanelTest, AddPressedWhileABasketIsEmptyShowsItInsteadOfMakingOne) {
    const Cart full = cart(1);
    add(full, 0, 1);
    cart(2);
    ActivationService::current()->setActive(full);
    showPanel();
    panel().showCartPicker(false, std::nullopt, false);
    engine().addEmptyCartIfNeeded(false);
    settle(1);
    EXPECT_EQ(engine().listOfCarts.size(), 2u);
    EXPECT_EQ(page()->basket()->uniqLocalId(), 2);

    add(page()->basket().value(), 1, 1);
    engine().addEmptyCartIfNeeded(false);
    settle(1);
    EXPECT_EQ(engine().listOfCarts.size(), 3u);
}

TEST_F(BasketPanelTest, RemovingEveryBasketAsksFirstAndLeavesBasketsOfOthers) {
    const Cart owned = cart(1, "owner", 501);
    const Cart shared = cart(2, "member", 502);
    add(owned, 0, 1);
    ActivationService::current()->setActive(owned);
    showPanel();
    engine().didLongPressDeleteBtn(*engine().scalledCollection->leftButton);
    settle(0.5);
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(engine().listOfCarts.size(), 2u);
    EXPECT_TRUE(alerts().tap(ResourceManager::shared().LocalizedStringBy(LocalizeManagerKeys::BasketView::removeAllBasketsCancelButton)));
    settle(0.5);
    EXPECT_FALSE(owned.deleted());

    engine().didLongPressDeleteBtn(*engine().scalledCollection->leftButton);
    settle(0.5);
    ASSERT_TRUE(alerts().tap(ResourceManager::shared().LocalizedStringBy(LocalizeManagerKeys::BasketView::removeAllBasketsConfirmButton)));
    settle(1);
    // The shopper's own basket goes on the server too; the shared one is only left here.
    const auto deleteSent = [this](const std::string& id) {
        for (const auto& request : server.requests()) {
            if (request.method == "DELETE" && request.path.find("carts/" + id) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(runUntil([&] { return deleteSent("501"); }, 5));
    EXPECT_FALSE(deleteSent("502"));
    ASSERT_FALSE(shared.isInvalidated());
    EXPECT_TRUE(shared.deleted());
    EXPECT_FALSE(shared.needUpdate());
    // A fresh basket follows.
    ASSERT_EQ(engine().listOfCarts.size(), 1u);
    EXPECT_NE(engine().listOfCarts[0].uniqLocalId(), 1);
    EXPECT_NE(engine().listOfCarts[0].uniqLocalId(), 2);
}

TEST_F(BasketPanelTest, APendingInvitationTakesNoTapsOrSwipes) {
    // The line came while the basket was the shopper's own; the carts manager puts nothing into
    // an invitation not yet accepted.
    add(cart(1), 0, 2);
    const Cart pending = cart(1, "pending");
    ActivationService::current()->setActive(cart(2));
    showPanel();
    panel().showCartPicker(false, std::nullopt, false);
    engine().scalledCollection->collectionView->scrollToIndex(0, false, false, false);
    settle(0.5);
    ASSERT_EQ(page()->basket()->uniqLocalId(), 1);
    page()->collectionView->layoutIfNeeded();
    auto* tile = page()->collectionView->cellForItem({0, 0});
    ASSERT_TRUE(tile);
    const ui::Point onTile = page()->convertPointFrom(tile->center(), page()->collectionView.get());
    page()->didSwipe(onTile, 1);
    page()->didTap();
    settle(0.6);
    EXPECT_EQ(page()->products().size(), 1u);
    EXPECT_TRUE(delegate.removed.empty());
    EXPECT_EQ(delegate.hidePicker, 0);
    // Closing the picker onto it is refused too.
    panel().showCartPicker(true, std::nullopt, false);
    EXPECT_TRUE(engine().isCartPickerOpen);
}

TEST_F(BasketPanelTest, ASwipeOverATileTakesTheWholeProductOut) {
    const Cart basket = cart(1);
    add(basket, 0, 3);
    add(basket, 1, 1);
    ActivationService::current()->setActive(basket);
    showPanel();
    page()->collectionView->layoutIfNeeded();
    auto* tile = page()->collectionView->cellForItem({0, 0});
    ASSERT_TRUE(tile);
    const ui::Point onTile = page()->convertPointFrom(tile->center(), page()->collectionView.get());
    page()->didSwipe({onTile.x, page()->bounds().size.height - 2}, 1);  // below the grid: nothing
    EXPECT_EQ(page()->products().size(), 2u);
    page()->didSwipe(onTile, -1);
    settle(0.6);
    ASSERT_EQ(page()->products().size(), 1u);
    EXPECT_EQ(page()->products()[0].productId(), ids[1]);
    EXPECT_EQ(delegate.removed, std::vector<std::string>{ids[0]});
}

}  // namespace
}  // namespace kartova
