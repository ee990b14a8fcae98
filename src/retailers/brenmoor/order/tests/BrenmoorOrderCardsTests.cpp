// The Brenmoor order cards on their own: the status bar's step and points per status and
// platform, the sizes that follow the card body, the line under the grid, the product grid and
// the empty card.
#include "BrenmoorOrderTest.hpp"

#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/basket/RAReorderableLayout.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCardFrameCell.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderViewEmptyFrameCell.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace kartova {
namespace {

constexpr const char* kWednesday = "Wed Dec 16 12:00:00 UTC 2026";

// Frames computed from fractions of the card, to a thousandth of a point.
void expectFrame(const ui::Rect& actual, const ui::Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

class BrenmoorOrderCardsTest : public test::BrenmoorOrderTest {
protected:
    void TearDown() override {
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        test::BrenmoorOrderTest::TearDown();
    }

    /// A card as the carousel makes it: made bare, then given its place at the size.
    static std::shared_ptr<BrenmoorOrderCardFrameCell> card(ui::Size size = {375, 335}) {
        auto made = std::make_shared<BrenmoorOrderCardFrameCell>();
        ReusebleCellAttribute attribute(0);
        attribute.frame = attribute.originalFrame = {{0, 0}, size};
        made->applyAttribute(attribute);
        return made;
    }

    Order orderIn(std::optional<std::string> status, std::optional<std::string> method = "address",
                  std::optional<std::string> created = kWednesday) {
        return store(orderWith("card-" + std::to_string(++made_), std::move(status), std::move(method), std::move(created),
                               history[0]));
    }

private:
    int made_ = 0;
};

TEST_F(BrenmoorOrderCardsTest, EachStatusReachesItsStepWithThePlatformsPoints) {
    struct Case {
        std::optional<std::string> status;
        PlatformId platform;
        int step;
        int points;
        ui::Float barWidth;
    };
    // Brenmoor counts below 8 among the platforms (two points), halvessa from 8 (four). The step
    // is the status's place in the order's progress: on a two-point bar an order on its way, ready
    // for pick-up or delivered reaches the last point, as its status line says.
    const Case cases[] = {
        {"UNDEFINED", PlatformId::brenmoor, 0, 2, 103},
        {"NEW", PlatformId::brenmoor, 0, 2, 103},
        {"WAITING_FOR_PROCESSING", PlatformId::brenmoor, 0, 2, 103},
        {"WAITING_FOR_TREATMENT", PlatformId::brenmoor, 0, 2, 103},
        {"IN_PROGRESS", PlatformId::brenmoor, 0, 2, 103},
        {"WAITING_FOR_DELIVERY", PlatformId::brenmoor, 2, 2, 103},
        {"IN_DELIVERY", PlatformId::brenmoor, 2, 2, 103},
        {"PAYMENT_ERROR", PlatformId::brenmoor, 0, 2, 103},
        {"CANCELED", PlatformId::brenmoor, 0, 1, 44},
        {"WAITING_FOR_PICKUP", PlatformId::brenmoor, 2, 2, 103},
        {"COLLECTION_PROCESS", PlatformId::brenmoor, 1, 2, 103},
        {"PROVIDED_TO_CUSTOMER", PlatformId::brenmoor, 3, 2, 103},
        {"SHIPPED_BY_DRONE", PlatformId::brenmoor, 0, 2, 103},
        {std::nullopt, PlatformId::brenmoor, 0, 2, 103},
        {"PROVIDED_TO_CUSTOMER", PlatformId::halvessa, 3, 4, 221},
        {"IN_DELIVERY", PlatformId::halvessa, 2, 4, 221},
        {"CANCELED", PlatformId::halvessa, 0, 1, 44},
        {"SHIPPED_BY_DRONE", PlatformId::halvessa, 0, 4, 221},
        {"COLLECTION_PROCESS", PlatformId::dunholt, 1, 2, 103},
    };
    auto shown = card();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.value_or("no status") + " on " + std::to_string(rawValue(c.platform)));
        ExtractedLogic::setPlatformID(c.platform);
        shown->setData(orderIn(c.status));
        ASSERT_TRUE(shown->statusBar);
        EXPECT_EQ(shown->statusBar->currentIndex(), c.step);
        EXPECT_EQ(shown->statusBar->numberOfPoints(), c.points);
        EXPECT_EQ(shown->statusBarContainer->frame().size, (ui::Size{c.barWidth, 44}));
        EXPECT_EQ(shown->statusBar->frame(), (ui::Rect{0, 0, c.barWidth, 44})) << "the bar fills its container";
        EXPECT_EQ(shown->statusBar->superview(), shown->statusBarContainer.get());
        EXPECT_EQ(shown->statusBarContainer->subviews().size(), 1u) << "the old bar is gone";
    }
}

TEST_F(BrenmoorOrderCardsTest, ACancelledOrderShowsOnePointWithTheCancelImageOnEveryPlatform) {
    for (const auto platform : {PlatformId::brenmoor, PlatformId::halvessa}) {
        ExtractedLogic::setPlatformID(platform);
        auto shown = card();
        shown->setData(orderIn("CANCELED"));
        EXPECT_EQ(shown->statusBar->numberOfPoints(), 1);
        const auto cancel = ResourceManager::shared().UIImageBy("OrderHistory.HeaderCell.Images.cancelOrder", true);
        ASSERT_TRUE(cancel) << "the theme has the cancel image";
        const auto image = shown->progressBarImageAtIndex(*shown->statusBar, 0);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels(), cancel->pixels()) << "the theme's cancel picture";
        shown->setData(orderIn("NEW"));
        const auto open = shown->progressBarImageAtIndex(*shown->statusBar, 0);
        ASSERT_TRUE(open);
        EXPECT_NE(open->pixels(), cancel->pixels()) << "an open order's first step";
    }
}

TEST_F(BrenmoorOrderCardsTest, TheLayoutFollowsTheCardBody) {
    const ui::Size sizes[] = {{375, 335}, {343, 300}, {300, 240}};
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    for (const auto& size : sizes) {
        const auto W = size.width, H = size.height;
        SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H));
        for (const bool withOrder : {false, true}) {
            auto shown = card(size);
            if (withOrder) shown->setData(orderIn("IN_DELIVERY"));
            expectFrame(shown->bottomView->frame(), {0, 0.1 * H, W, 0.9 * H}, "lower area");
            // The grid leaves 40 points under its room for what the order is, and shows whole
            // rows of tiles (a tile and its 8 points) in that room.
            const auto row = H / 5 + 8;
            const auto rows = std::max(1.0, std::floor((0.522 * H - 40) / row));
            expectFrame(shown->collectionView->frame(), {0, 0.2 * H, W, rows * row}, "grid");
            EXPECT_EQ(shown->summaryLabel->superview(), shown->bottomView.get());
            expectFrame(shown->summaryLabel->frame(), {12, 0.622 * H - 42, W - 24, 38}, "summary, over the line");
            EXPECT_EQ(shown->label->superview(), shown->bottomView.get());
            expectFrame(shown->label->frame(), {0, 0.622 * H, W, 0.278 * H}, "line, in the lower area");
            // Across the lower area's top edge, in the middle; 31% of its width without an order.
            const auto width = withOrder ? 103 : 0.31 * W;
            expectFrame(shown->statusBarContainer->frame(), {(W - width) / 2, 0.1 * H - 22, width, 44}, "bar container");
            EXPECT_DOUBLE_EQ(shown->statusBar->radius(), 0.1 * H);
            EXPECT_DOUBLE_EQ(shown->statusBar->progressRadius(), 0.1 * H);
            EXPECT_DOUBLE_EQ(shown->statusBar->lineHeight(), 0.02 * H);
            EXPECT_DOUBLE_EQ(shown->statusBar->progressLineHeight(), 0.02 * H);
            EXPECT_EQ(shown->flowLayout->itemSize(), (ui::Size{W / 5, H / 5}));
            const auto inset = shown->collectionView->contentInset();
            EXPECT_EQ((std::vector<ui::Float>{inset.top, inset.left, inset.bottom, inset.right}),
                      (std::vector<ui::Float>{4, 12, 4, 12}));
            // The lower area is rounded for its own size.
            auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(shown->bottomView->layer().mask());
            ASSERT_TRUE(mask && mask->path());
            expectFrame(mask->path()->bounds(), shown->bottomView->bounds(), "mask");
            EXPECT_TRUE(mask->path()->contains({W / 2, 0.45 * H}));
            const auto corner = 0.222 * std::min(W, 0.9 * H);
            EXPECT_FALSE(mask->path()->contains({corner * 0.2, corner * 0.2})) << "the corner is cut";
            EXPECT_TRUE(mask->path()->contains({corner, corner}));
        }
    }
}

TEST_F(BrenmoorOrderCardsTest, ACardGivenAnotherSizeIsRoundedForItAtOnce) {
    auto shown = card({375, 335});
    const auto* before = shown->bottomView->layer().mask().get();
    ReusebleCellAttribute attribute(0);
    attribute.frame = attribute.originalFrame = {0, 0, 300, 240};
    shown->applyAttribute(attribute);
    auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(shown->bottomView->layer().mask());
    ASSERT_TRUE(mask && mask->path());
    expectFrame(mask->path()->bounds(), {0, 0, 300, 216}, "mask of the new size");
    EXPECT_NE(mask.get(), before);
    // Laid out again at the same size, the mask stays.
    shown->layoutSubviews();
    EXPECT_EQ(shown->bottomView->layer().mask(), mask);
}

TEST_F(BrenmoorOrderCardsTest, TheLineShowsTheDateOrThisOrdersOwnMethod) {
    struct Step {
        std::optional<std::string> status;
        std::optional<std::string> method;
        std::optional<std::string> created;
        const char* english;
        const char* hebrew;
        DeliveryMethods method_after;
    };
    // One card through the orders in turn, as a recycled card meets them: an undated order never
    // keeps the line of the order before it.
    const Step steps[] = {
        {"NEW", "address", kWednesday, "Wednesday, 16.12.26", "יום רביעי, 16.12.26", DeliveryMethods::homeDelivery},
        {"NEW", "store", std::nullopt, "Pick-up at the store", "איסוף מהסניף", DeliveryMethods::pickUpInStore},
        {"NEW", "checkOutInStore", std::nullopt, "", "", DeliveryMethods::checkOutInStore},
        {"NEW", "address", std::nullopt, "Home delivery", "משלוח עד הבית", DeliveryMethods::homeDelivery},
        {"NEW", "none", std::nullopt, "", "", DeliveryMethods::none},
        {"IN_DELIVERY", "store", std::nullopt, "Pick-up at the store", "איסוף מהסניף", DeliveryMethods::pickUpInStore},
        {"NEW", "drone", std::nullopt, "", "", DeliveryMethods::pickUpInStore},
        {"NEW", "address", std::nullopt, "Home delivery", "משלוח עד הבית", DeliveryMethods::homeDelivery},
        {"NEW", std::nullopt, std::nullopt, "", "", DeliveryMethods::homeDelivery},
        {"CANCELED", "store", std::nullopt, "Pick-up at the store", "איסוף מהסניף", DeliveryMethods::pickUpInStore},
        {"NEW", "address", std::nullopt, "Home delivery", "משלוח עד הבית", DeliveryMethods::homeDelivery},
        {"CANCELED", "drone", std::nullopt, "", "", DeliveryMethods::homeDelivery},
        {"CANCELED", "store", kWednesday, "Wednesday, 16.12.26", "יום רביעי, 16.12.26", DeliveryMethods::pickUpInStore},
    };
    for (const char* language : {"en", "he"}) {
        speak(language);
        const bool hebrew = std::string_view(language) == "he";
        auto shown = card();
        EXPECT_EQ(shown->label->text(), "") << "a new card's line is empty";
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(language) + " " + step.status.value_or("-") + " " + step.method.value_or("no method") +
                         (step.created ? " dated" : " undated"));
            shown->setData(orderIn(step.status, step.method, step.created));
            EXPECT_EQ(shown->label->text(), hebrew ? step.hebrew : step.english);
            EXPECT_EQ(shown->method, step.method_after);
            EXPECT_EQ(shown->orderPlacedDateString().has_value(), step.created.has_value());
        }
    }
}

TEST_F(BrenmoorOrderCardsTest, TheCardSaysWhichOrderItIsWhatItCostAndWhereItStands) {
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    const std::string number = history[0].value("externalOrderId", "");
    ASSERT_FALSE(number.empty()) << "the sample order has a number";
    struct Case {
        const char* language;
        std::optional<std::string> status;
        std::string status_text;
    };
    const Case cases[] = {
        {"en", "IN_DELIVERY", "On its way"},
        {"en", "CANCELED", "Cancelled"},
        {"he", "IN_DELIVERY", "בדרך אליך"},
        {"he", "CANCELED", "בוטלה"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.status.value_or("-"));
        speak(c.language);
        auto shown = card();
        EXPECT_EQ(shown->summaryLabel->text(), "") << "a new card says nothing of an order";
        const auto order = orderIn(c.status);
        const auto summary = order.summaryPrice();
        ASSERT_TRUE(summary);
        shown->setData(order);
        const std::string title = std::string_view(c.language) == "he" ? "הזמנה מס'" : "Order no.";
        const std::string total = KovaPriceView::priceText(std::string_view(summary->finalPrice()));
        EXPECT_EQ(total.find("₪"), 0u) << "the total in the app's price style: " << total;
        // In Hebrew the number and the total each keep their own order, apart from the line's:
        // the number beside the title, the total at the line's end.
        const bool hebrew = std::string_view(c.language) == "he";
        const auto run = [hebrew](const std::string& text) { return hebrew ? ui::leftToRightIsolate(text) : text; };
        EXPECT_EQ(shown->summaryLabel->text(), title + " " + run(number) + " · " + run(total) + "\n" + c.status_text);
    }
}

TEST_F(BrenmoorOrderCardsTest, TwelveLinesAreTwelveTilesInAGridThatScrollsButSelectsAndDragsNothing) {
    auto base = history[0];
    base["products"] = Json::array();
    for (std::size_t i = 0; i < 12; ++i) {
        base["products"].push_back({{"productId", ids[i]}, {"quantity", "1"}, {"availableQuantity", std::to_string(i + 1)},
                                    {"unitPrice", "2.50"}, {"totalPrice", "2.50"}, {"isAvailable", true}});
    }
    const auto order = store(orderWith("twelve", "NEW", "address", kWednesday, base));
    auto shown = card();
    shown->setData(order);
    window().addSubview(shown);
    auto& grid = *shown->collectionView;
    grid.layoutIfNeeded();
    EXPECT_EQ(grid.numberOfItems(0), 12);
    EXPECT_EQ(shown->flowLayout->scrollDirection(), ui::ScrollDirection::vertical);
    EXPECT_GT(grid.contentSize().height, grid.bounds().height()) << "the lines go on below the grid";
    EXPECT_FALSE(grid.allowsSelection());
    ASSERT_TRUE(shown->flowLayout->longPress && shown->flowLayout->panGesture);
    EXPECT_FALSE(shown->flowLayout->longPress->isEnabled());
    EXPECT_FALSE(shown->flowLayout->panGesture->isEnabled());
    // The first tile sits inside the grid's left inset, not against the card's edge.
    auto* first = grid.cellForItem(ui::IndexPath(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->frame().minX() - grid.bounds().origin.x, 12, 1e-6);
    EXPECT_NEAR(first->frame().minY() - grid.bounds().origin.y, 4, 1e-6);
    // Scrolled to its end, the grid shows the last line's tile.
    grid.setContentOffset({-12, grid.contentSize().height + 4 - grid.bounds().height()});
    grid.layoutIfNeeded();
    std::vector<long> shown_items;
    for (const auto& path : grid.indexPathsForVisibleItems()) shown_items.push_back(path.item);
    auto* last = dynamic_cast<BasketItemCollectionCell*>(grid.cellForItem(ui::IndexPath(11, 0)));
    ASSERT_NE(last, nullptr) << ::testing::PrintToString(shown_items);
    EXPECT_EQ(last->countLabel->text(), std::optional<std::string>("12")) << "its amount";
}

// A delivered order of five lines, on cards of the profile's, the home page's and a small
// phone's size: the grid shows whole tiles only, the fifth one waiting below the first row
// rather than cut by the order's lines under it.
TEST_F(BrenmoorOrderCardsTest, FiveLinesShowOnlyWholeTilesAboveTheOrdersLines) {
    auto base = history[0];
    base["products"] = Json::array();
    for (std::size_t i = 0; i < 5; ++i) {
        base["products"].push_back({{"productId", ids[i]}, {"quantity", "1"}, {"availableQuantity", "1"},
                                    {"unitPrice", "2.50"}, {"totalPrice", "2.50"}, {"isAvailable", true}});
    }
    const auto order = store(orderWith("five", "PROVIDED_TO_CUSTOMER", "address", kWednesday, base));
    for (const ui::Size size : {ui::Size{305, 203}, ui::Size{319, 262}, ui::Size{262, 175}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        auto shown = card(size);
        shown->setData(order);
        window().addSubview(shown);
        auto& grid = *shown->collectionView;
        grid.layoutIfNeeded();
        const auto visible = grid.indexPathsForVisibleItems();
        EXPECT_GE(visible.size(), 4u);
        for (const auto& path : visible) {
            const auto* tile = grid.cellForItem(path);
            ASSERT_NE(tile, nullptr);
            EXPECT_TRUE(grid.bounds().contains(tile->frame())) << "tile " << path.item;
        }
        // The order's lines start under the grid.
        const auto lines = shown->summaryLabel->convertRectTo(shown->summaryLabel->bounds(), shown->containerView.get());
        EXPECT_GE(lines.minY() + 2, grid.frame().maxY());
        shown->removeFromSuperview();
    }
}

TEST_F(BrenmoorOrderCardsTest, TheBarAndTheTilesRunTheReadingWay) {
    const auto order = orderIn("COLLECTION_PROCESS");
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool hebrew = std::string_view(language) == "he";
        auto shown = card();
        shown->setData(order);
        window().addSubview(shown);
        shown->collectionView->layoutIfNeeded();
        // Hebrew reads from the right: the bar is mirrored whole, its pictures mirrored back.
        EXPECT_EQ(shown->statusBar->isRTL, hebrew);
        EXPECT_EQ(shown->statusBar->transform().isIdentity(), !hebrew);
        EXPECT_EQ(shown->statusBar->frame().size, (ui::Size{103, 44}));
        auto& grid = *shown->collectionView;
        auto* first = grid.cellForItem(ui::IndexPath(0, 0));
        ASSERT_NE(first, nullptr);
        const auto left = first->frame().minX() - grid.bounds().origin.x;
        const auto right = grid.bounds().width() - (first->frame().maxX() - grid.bounds().origin.x);
        EXPECT_NEAR(hebrew ? right : left, 12, 1e-6) << "the first tile on the reading side, inside the inset";
        shown->removeFromSuperview();
    }
}

TEST_F(BrenmoorOrderCardsTest, ACardWithoutAnOrderShowsNoTilesAndTheLogoOnEveryPoint) {
    auto shown = card();
    shown->setInsideCellData();
    EXPECT_EQ(shown->collectionView->numberOfItems(0), 0);
    EXPECT_EQ(shown->label->text(), "");
    const auto logo = Utilities::placeholderKartovaLogoImage();
    ASSERT_TRUE(logo);
    for (int point = 0; point < shown->statusBar->numberOfPoints(); ++point) {
        EXPECT_EQ(shown->progressBarImageAtIndex(*shown->statusBar, point), logo) << point;
    }
}

TEST_F(BrenmoorOrderCardsTest, TheEmptyCardsPictureSitsAtTwoThirdsAndItsTextUnderIt) {
    for (const char* language : {"en", "he"}) {
        speak(language);
        for (const ui::Float W : {375.0, 300.0}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(W));
            auto empty = std::make_shared<BrenmoorOrderViewEmptyFrameCell>();
            ReusebleCellAttribute attribute(0);
            attribute.frame = attribute.originalFrame = {0, 0, W, 300};
            empty->applyAttribute(attribute);
            ASSERT_TRUE(empty->noOrdersYetImage && empty->emptyLabel);
            expectFrame(empty->noOrdersYetImage->frame(), {2 * (W - 100) / 3, 0, 100, 97}, "picture");
            EXPECT_TRUE(empty->noOrdersYetImage->image()) << "the theme's no-orders picture";
            expectFrame(empty->emptyLabel->frame(), {0.1 * W, 97 + 16, 0.8 * W, 30}, "text");
            EXPECT_EQ(empty->emptyLabel->text(), std::string_view(language) == "he" ? "עדיין אין הזמנות" : "No orders yet");
            EXPECT_EQ(empty->emptyLabel->textAlignment(), ui::TextAlignment::center);
            EXPECT_TRUE(empty->emptyLabel->adjustsFontSizeToFitWidth());
            // Laid out again, nothing is added twice.
            const auto views = empty->containerView->subviews().size();
            empty->applyAttribute(attribute);
            EXPECT_EQ(empty->containerView->subviews().size(), views);
        }
    }
}

}  // namespace
}  // namespace kartova
