// The order carousel and its cards with the Brenmoor looks: the orders of the user database
// newest first and live, the empty card, every carousel kept current, and the cards' progress.
#include "OrderHistoryTest.hpp"

#include "demobackend/OrderHistoryFixtures.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderScreens.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/orders/OrdersViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class OrderCarouselTest : public test::OrderHistoryTest {
protected:

    void store(std::size_t count) {
        std::vector<Json> orders(history.begin(), history.begin() + static_cast<long>(count));
        DefaultOrdersAPILayer::saveOrders(orders).start();
    }

    std::shared_ptr<OrderViewController> showCarousel() {
        auto carousel = show(std::make_shared<OrderViewController>());
        settle();
        return carousel;
    }

    template <class Cell>
    static Cell* centredCard(OrderViewController& carousel) {
        for (const auto& cell : carousel.scalledCollection->collectionView->visibleCells) {
            if (auto* typed = dynamic_cast<Cell*>(cell.get())) return typed;
        }
        return nullptr;
    }

};

TEST_F(OrderCarouselTest, WithoutOrdersOneEmptyCardThatOpensNothing) {
    auto carousel = showCarousel();
    EXPECT_EQ(carousel->numberOfItems(), 1);
    auto* empty = centredCard<DefaultOrderViewEmptyFrameCell>(*carousel);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->emptyLabel->text().empty());
    carousel->scaledScrollDidSelectViewAtIndex(0);
    EXPECT_EQ(carousel->selectedIndex, -1);
    png("order-carousel-empty");
}

TEST_F(OrderCarouselTest, OrdersComeNewestFirstAndNewOnesAppearWhileShown) {
    store(3);
    auto carousel = showCarousel();
    ASSERT_EQ(carousel->numberOfItems(), 3);
    EXPECT_EQ((*carousel->orderList)[0].orderStatusName(), "IN_DELIVERY") << "the newest order first";
    auto* card = centredCard<DefaultOrderViewFrameCell>(*carousel);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->statusOrderedView->numberOfPoints(), 4);
    EXPECT_EQ(card->statusOrderedView->currentIndex(), 2) << "on its way";
    EXPECT_EQ(card->collectionView->numberOfItems(0), static_cast<long>((*carousel->orderList)[0].products().count()));
    png("order-carousel");
    // An order stored while the carousel is on screen joins it.
    DefaultOrdersAPILayer::saveOrders({history[5]}).start();
    settle();
    EXPECT_EQ(carousel->numberOfItems(), 4);
}

TEST_F(OrderCarouselTest, EveryCarouselOnScreenFollowsTheOrders) {
    store(2);
    auto first = std::make_shared<OrderViewController>();
    first->view().setFrame({0, 0, 375, 300});
    auto second = showCarousel();
    ASSERT_EQ(first->numberOfItems(), 2);
    ASSERT_EQ(second->numberOfItems(), 2);
    DefaultOrdersAPILayer::saveOrders({history[6], history[7]}).start();
    settle();
    EXPECT_EQ(first->numberOfItems(), 4) << "the carousel loaded first is not left behind";
    EXPECT_EQ(second->numberOfItems(), 4);
}

TEST_F(OrderCarouselTest, ACancelledCardShowsItsCancelledStateNotAFirstStep) {
    store(12);
    auto carousel = showCarousel();
    const auto& orders = *carousel->orderList;
    std::size_t cancelled = orders.count();
    for (std::size_t i = 0; i < orders.count(); ++i) {
        if (orders[i].orderStatusName() == std::optional<std::string>("CANCELED")) cancelled = i;
    }
    ASSERT_LT(cancelled, orders.count());
    DefaultOrderViewFrameCell card(ui::Rect{0, 0, 375, 300});
    card.setData(orders[cancelled]);
    EXPECT_EQ(card.statusOrderedView->numberOfPoints(), 1);
    card.setData(orders[0]);
    EXPECT_EQ(card.statusOrderedView->numberOfPoints(), 4);
    EXPECT_EQ(card.statusOrderedView->currentIndex(), 2);
}

TEST_F(OrderCarouselTest, TheProfileCardShowsDateMethodStepsAndProducts) {
    store(12);
    auto carousel = showCarousel();
    const auto& orders = *carousel->orderList;
    OrderCardView card(ui::Rect{0, 0, 300, 400});
    ReusebleCellAttribute attribute(0);
    attribute.frame = attribute.originalFrame = {0, 0, 300, 400};
    card.applyAttribute(attribute);
    for (std::size_t i = 0; i < orders.count(); ++i) {
        const auto order = orders[i];
        SCOPED_TRACE(order.orderStatusName().value_or("?"));
        card.setData(order);
        // The order screens' one date style.
        const auto date = foundation::DateFormatter("EEEE, dd.MM.yy", foundation::TimeZone::current(), "en_GB")
                              .format(foundation::Date{order.createdAt()->secondsSince1970});
        const bool home = order.deliveryInfo()->method() == std::optional<std::string>("address");
        EXPECT_EQ(card.label->text(), date + " " + (home ? "Home delivery" : "Pick-up at the store"));
        const bool isCancelled = order.orderStatusName() == std::optional<std::string>("CANCELED");
        EXPECT_EQ(card.statusBar->numberOfPoints(), isCancelled ? 1 : 4);
        EXPECT_EQ(card.collectionView->numberOfItems(0), static_cast<long>(order.products().count()));
    }
    // The same order again leaves the card as it is.
    card.label->setText("kept");
    card.setData(orders[orders.count() - 1]);
    EXPECT_EQ(card.label->text(), "kept");
}

// The registered order pages stand where the profile shows them, its page band over the tab row,
// so each card is as large as that band and not as the whole screen: on every device the card
// fits the band, its step bar and its products inside it.
TEST_F(OrderCarouselTest, TheOrderPagesCardsFitTheProfilesPageBandOnEveryDevice) {
    store(3);
    ui::ScreenRegistry registry;
    registerOrderSampleScreens(registry);
    for (const auto& profile : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard(), ui::DeviceProfile::large()}) {
        for (const char* name : {"OrderViewController", "OrdersViewController"}) {
            SCOPED_TRACE(std::string(name) + " on a screen " + std::to_string(static_cast<int>(profile.screenSize.width)) + " wide");
            useDevice(profile);
            auto screen = show(registry.instantiateWithFixture("Orders", name));
            settle();
            ASSERT_EQ(screen->children().size(), 1u);
            auto& page = screen->children().front()->view();
            const auto bounds = window().bounds();
            const auto band = page.convertRectTo(page.bounds(), nullptr);
            EXPECT_DOUBLE_EQ(band.height(), bounds.width() * 2 / 3);
            EXPECT_DOUBLE_EQ(band.maxY(), bounds.height() - window().safeAreaInsets().bottom -
                                              ProfileViewController::kTabBarItemRowHeight);
            ScalledView* carousel = nullptr;
            if (auto* orders = dynamic_cast<OrderViewController*>(screen->children().front().get())) {
                carousel = orders->scalledCollection.get();
            } else if (auto* older = dynamic_cast<OrdersViewController*>(screen->children().front().get())) {
                carousel = older->scalledCollection.get();
            }
            ASSERT_NE(carousel, nullptr);
            // The card in the middle of the band.
            KovaOrderViewCell* card = nullptr;
            for (const auto& cell : carousel->collectionView->visibleCells) {
                const auto frame = cell->convertRectTo(cell->bounds(), nullptr);
                if (frame.minX() <= bounds.width() / 2 && frame.maxX() >= bounds.width() / 2) {
                    card = dynamic_cast<KovaOrderViewCell*>(cell.get());
                }
            }
            ASSERT_NE(card, nullptr);
            const auto body = card->containerView->convertRectTo(card->containerView->bounds(), nullptr);
            EXPECT_GE(body.minY(), band.minY() - 0.5);
            EXPECT_LE(body.maxY(), band.maxY() + 0.5);
            EXPECT_GE(body.height(), 0.8 * band.height()) << "the card takes its page";
            // Its bar's steps and its first product tile lie inside the card, top to bottom.
            SteppedProgressBar* bar = nullptr;
            if (auto* frameCell = dynamic_cast<DefaultOrderViewFrameCell*>(card)) bar = frameCell->statusOrderedView.get();
            if (auto* cardView = dynamic_cast<OrderCardView*>(card)) bar = cardView->statusBar.get();
            ASSERT_NE(bar, nullptr);
            const auto steps = bar->convertRectTo(bar->bounds(), nullptr);
            EXPECT_GE(steps.minY(), body.minY() - 0.5);
            EXPECT_LE(steps.maxY(), body.maxY() + 0.5);
            card->collectionView->layoutIfNeeded();
            auto* tile = card->collectionView->cellForItem(ui::IndexPath(0, 0));
            ASSERT_NE(tile, nullptr) << "the first product shows";
            const auto first = tile->convertRectTo(tile->bounds(), nullptr);
            EXPECT_GE(first.minY(), body.minY() - 0.5);
            EXPECT_LE(first.maxY(), body.maxY() + 0.5);
        }
    }
}

// Where the first and the last step and the first tile of a card sit, across the card: the
// first step's x and the last's, and the first tile's gap to the card's leading and trailing edges.
struct ReadingWay {
    ui::Float firstStep = 0;
    ui::Float lastStep = 0;
    ui::Float tileToLeft = 0;
    ui::Float tileToRight = 0;
};

ReadingWay readingWay(ui::View& card, SteppedProgressBar& bar, ui::CollectionView& strip) {
    ReadingWay way;
    const auto& centres = bar.centerPoints();
    if (centres.size() < 2) return way;
    way.firstStep = bar.convertPointTo(centres.front(), &card).x;
    way.lastStep = bar.convertPointTo(centres.back(), &card).x;
    strip.layoutIfNeeded();
    if (auto* tile = strip.cellForItem(ui::IndexPath(0, 0))) {
        const auto frame = tile->convertRectTo(tile->bounds(), &card);
        way.tileToLeft = frame.minX();
        way.tileToRight = card.bounds().width() - frame.maxX();
    }
    return way;
}

// Both order cards of the SDK run the reading way: in Hebrew the first step stands at the right
// and the last at the left, and the products start at the right edge; in English the other way.
TEST_F(OrderCarouselTest, TheCardsStepsAndProductsRunTheReadingWay) {
    store(3);
    auto carousel = showCarousel();
    const auto order = (*carousel->orderList)[0];
    ASSERT_GT(order.products().count(), 1u);
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool hebrew = std::string_view(language) == "he";
        auto check = [&](const char* name, const ReadingWay& way) {
            SCOPED_TRACE(name);
            EXPECT_EQ(way.firstStep > way.lastStep, hebrew) << way.firstStep << " " << way.lastStep;
            EXPECT_EQ(way.tileToRight < way.tileToLeft, hebrew) << way.tileToLeft << " " << way.tileToRight;
        };

        auto frameCell = ui::View::make<DefaultOrderViewFrameCell>(ui::Rect{0, 0, 375, 300});
        frameCell->setData(order);
        window().addSubview(frameCell);
        drain();
        const auto frameWay = readingWay(*frameCell, *frameCell->statusOrderedView, *frameCell->collectionView);
        check("DefaultOrderViewFrameCell", frameWay);
        // The bar keeps its place, shifted left by twice the padding, whichever way it runs.
        const auto box = frameCell->statusOrderedView->superview()->bounds();
        EXPECT_EQ(frameCell->statusOrderedView->frame(),
                  (ui::Rect{-2 * frameCell->padding, 0, box.width(), box.height()}));

        auto cardView = ui::View::make<OrderCardView>(ui::Rect{0, 0, 300, 400});
        ReusebleCellAttribute attribute(0);
        attribute.frame = attribute.originalFrame = {0, 0, 300, 400};
        cardView->applyAttribute(attribute);
        cardView->setData(order);
        window().addSubview(cardView);
        drain();
        check("OrderCardView", readingWay(*cardView, *cardView->statusBar, *cardView->collectionView));
        const auto band = cardView->statusBar->superview()->bounds();
        EXPECT_EQ(cardView->statusBar->frame(), (ui::Rect{0.05 * band.width(), 0.05 * band.height(), 0.9 * band.width(),
                                                           0.9 * band.height()}));
        frameCell->removeFromSuperview();
        cardView->removeFromSuperview();
    }
}

}  // namespace
}  // namespace kartova
