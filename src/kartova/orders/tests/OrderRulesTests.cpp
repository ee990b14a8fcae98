// The order history's rules without a screen: how far an order has got on each build's bar,
// which actions an order offers, how a re-order counts its lines, and how the action strip lays
// out its buttons.
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/orders/Action.hpp"
#include "kartova/orders/ActionsViewLayout.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderHistoryAction.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "support/KartovaTest.hpp"
#include "ui/views/CollectionView.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

Order orderWith(std::optional<std::string> status, std::optional<bool> editable = std::nullopt) {
    Json json = {{"orderId", "501"}, {"externalOrderId", "BRN-501"}, {"createdAt", "Sat Dec 19 10:00:00 UTC 2026"}};
    if (status) json["orderStatusName"] = *status;
    if (editable) json["isEditAvailable"] = *editable;
    return *DefaultOrdersAPILayer::createOrder(json);
}

class OrderRulesTest : public test::KartovaTest {
protected:
    void TearDown() override {
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        KartovaTest::TearDown();
    }
};

TEST_F(OrderRulesTest, StatusesGiveTheirProgressAndThePointsOfEachBuildsBar) {
    struct Case {
        std::optional<std::string> status;
        int index;   // progress index
        int points;  // points of the bar (any build but halvessa)
    };
    const Case cases[] = {
        {"UNDEFINED", 0, 2},          {"NEW", 0, 2},
        {"WAITING_FOR_PROCESSING", 0, 2}, {"WAITING_FOR_TREATMENT", 0, 2},
        {"IN_PROGRESS", 0, 2},        {"PAYMENT_ERROR", 0, 2},
        {"CANCELED", 0, 1},           {"COLLECTION_PROCESS", 1, 2},
        {"WAITING_FOR_DELIVERY", 2, 2}, {"IN_DELIVERY", 2, 2},
        {"WAITING_FOR_PICKUP", 2, 2}, {"PROVIDED_TO_CUSTOMER", 3, 2},
        {"SHIPPED_BY_DRONE", 0, 2},   {std::nullopt, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.value_or("<missing>"));
        const auto order = orderWith(c.status);
        EXPECT_EQ(OrderStatusSteps::progressIndex(c.status), c.index);
        EXPECT_EQ(OrderStatusSteps::numberOfSteps(order, PlatformId::brenmoor), c.points);
        const int halvessaPoints = c.status == std::optional<std::string>("CANCELED") ? 1 : 4;
        EXPECT_EQ(OrderStatusSteps::numberOfSteps(order, PlatformId::halvessa), halvessaPoints);
    }
}

std::vector<OrderHistoryActionType::Kind> kinds(const std::vector<std::shared_ptr<Action>>& actions) {
    std::vector<OrderHistoryActionType::Kind> out;
    for (const auto& action : actions) out.push_back(std::dynamic_pointer_cast<OrderHistoryAction>(action)->actionType.kind);
    return out;
}

TEST_F(OrderRulesTest, AnOrderOffersTheActionsOfItsBuildItsSettingAndItsState) {
    using K = OrderHistoryActionType::Kind;
    struct Case {
        const char* name;
        PlatformId platform;
        std::optional<bool> editable;
        bool cancelEnabled;
        const char* status;
        std::vector<K> expected;
    };
    // The setting is absent until the second case writes it.
    const Case cases[] = {
        {"editable, cancel setting absent", PlatformId::brenmoor, true, false, "NEW", {K::addToBasket, K::edit, K::callServiceNumber}},
        {"editable, cancel on", PlatformId::brenmoor, true, true, "NEW", {K::addToBasket, K::edit, K::cancel, K::callServiceNumber}},
        {"editable, cancel on, halvessa", PlatformId::halvessa, true, true, "NEW", {K::addToBasket, K::edit, K::cancel, K::chatService}},
        {"not editable", PlatformId::brenmoor, false, true, "IN_DELIVERY", {K::addToBasket, K::openReciept, K::callServiceNumber}},
        {"editable unset", PlatformId::brenmoor, std::nullopt, true, "NEW", {K::addToBasket, K::openReciept, K::callServiceNumber}},
        {"not editable, halvessa", PlatformId::halvessa, false, true, "NEW", {K::addToBasket, K::chatService}},
        // Cancelled: nothing left to edit or cancel, even when the server still says editable.
        {"cancelled", PlatformId::brenmoor, true, true, "CANCELED", {K::addToBasket, K::callServiceNumber}},
    };
    DefaultOrderHistoryCustomizationLayer layer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractedLogic::setPlatformID(c.platform);
        if (c.cancelEnabled) Manager::defaultsSave(true, "modules.cancel_order_enable", DataStorageIdentificators::platform);
        layer.setData(orderWith(c.status, c.editable));
        const auto list = c.editable.value_or(false) ? layer.ableToDeleteOrEditActions() : layer.basicOrderActions();
        EXPECT_EQ(kinds(list), c.expected);
        for (const auto& action : list) {
            const auto kind = std::dynamic_pointer_cast<OrderHistoryAction>(action)->actionType.kind;
            // Only the cancel asks first.
            EXPECT_EQ(action->confirmationType.kind == ActionConfirmationType::Kind::binaryConfirmation, kind == K::cancel);
        }
    }
}

TEST_F(OrderRulesTest, AReorderCountsEachLineInItsProductsSaleSteps) {
    struct Case {
        std::optional<std::string> available;
        std::optional<double> saleStep;
        std::optional<double> count;
    };
    const Case cases[] = {
        {"3", std::nullopt, 3},   {"1.5", 0.5, 3},   {"1.5", std::nullopt, 2}, {"0.3", 0.1, 3},
        {std::nullopt, std::nullopt, 1}, {"a lot", std::nullopt, 1}, {"0", std::nullopt, std::nullopt},
        {"0.0", 0.5, std::nullopt}, {"-2", std::nullopt, std::nullopt},
        // Counts past what a basket line holds are clamped to it, not cast out of range.
        {"1e19", std::nullopt, 2147483647.0}, {"2147483648", std::nullopt, 2147483647.0},
        {"3", 1e-300, 2147483647.0}, {"2147483647", std::nullopt, 2147483647.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available.value_or("<missing>"));
        Json json = {{"productId", "100003"}};
        if (c.available) json["availableQuantity"] = *c.available;
        Json orderJson = {{"orderId", "1"}, {"createdAt", "Sat Dec 19 10:00:00 UTC 2026"}, {"products", Json::array({json})}};
        const auto order = DefaultOrdersAPILayer::createOrder(orderJson);
        ASSERT_TRUE(order);
        EXPECT_EQ(DefaultOrderHistoryAction::basketQuantity(order->products()[0], c.saleStep), c.count);
    }
}

// The strip's data source: a number of plain actions.
class Actions : public ActionsViewDataSource {
public:
    long count = 0;
    long numberOfActions(ActionsView&) override { return count; }
    std::shared_ptr<Action> actionAt(ActionsView&, const ui::IndexPath&) override { return std::make_shared<Action>(); }
};

TEST_F(OrderRulesTest, TheStripSqueezesFewButtonsToTheMiddleAndScrollsMany) {
    struct Case {
        long count;
        double inset;
        std::vector<double> xs;
        double contentWidth;
    };
    const Case cases[] = {
        {1, 120, {120}, 320},          {2, 80, {80, 160}, 320},
        {3, 40, {40, 120, 200}, 320},  {4, 0, {0, 80, 160, 240}, 320},
        {5, 0, {0, 80, 160, 240, 320}, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Actions source;
        source.count = c.count;
        ActionsView strip(ui::Rect{0, 0, 320, 90});
        strip.setDataSource(&source);
        strip.layoutIfNeeded();
        auto& layout = static_cast<ActionsViewLayout&>(*strip.collectionView->collectionViewLayout());
        EXPECT_DOUBLE_EQ(layout.prefferedInsets().left, c.inset);
        EXPECT_DOUBLE_EQ(layout.prefferedInsets().right, c.inset);
        EXPECT_DOUBLE_EQ(layout.limitedActionWidth(), 80);
        EXPECT_DOUBLE_EQ(layout.spacing(), 0);
        EXPECT_DOUBLE_EQ(layout.collectionViewContentSize().width, c.contentWidth);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            const auto frame = layout.layoutAttributesForItem({static_cast<long>(i), 0})->frame;
            EXPECT_DOUBLE_EQ(frame.origin.x, c.xs[i]) << "button " << i;
            EXPECT_DOUBLE_EQ(frame.size.height, 80) << "a square button, centred in the strip";
            EXPECT_DOUBLE_EQ(frame.origin.y, 5);
        }
    }
    // Snapping to whole buttons of 80.
    Actions five;
    five.count = 5;
    ActionsView strip(ui::Rect{0, 0, 320, 90});
    strip.setDataSource(&five);
    strip.layoutIfNeeded();
    auto& layout = static_cast<ActionsViewLayout&>(*strip.collectionView->collectionViewLayout());
    EXPECT_DOUBLE_EQ(layout.targetContentOffset({100, 0}, {1, 0}).x, 160);
    EXPECT_DOUBLE_EQ(layout.targetContentOffset({100, 0}, {-1, 0}).x, 80);
    EXPECT_DOUBLE_EQ(layout.targetContentOffset({100, 0}, {0, 0}).x, 80);
    EXPECT_DOUBLE_EQ(layout.targetContentOffset({120, 0}, {0, 0}).x, 160);
    // Without squeezing two buttons share the width; a low strip keeps the width.
    Actions two;
    two.count = 2;
    ActionsView wide(ui::Rect{0, 0, 320, 50});
    wide.setDataSource(&two);
    wide.layoutIfNeeded();
    auto& wideLayout = static_cast<ActionsViewLayout&>(*wide.collectionView->collectionViewLayout());
    wideLayout.squeezingRate = 0;
    EXPECT_DOUBLE_EQ(wideLayout.limitedActionWidth(), 160);
    EXPECT_DOUBLE_EQ(wideLayout.limitedActionHeight(), 50);
    wideLayout.squeezingRate = 0.5;
    EXPECT_DOUBLE_EQ(wideLayout.prefferedInsets().left, 320 * 0.125);
}

TEST_F(OrderRulesTest, TheStripTellsItsDelegateOfATapAndKeepsNothingSelected) {
    struct Recorder : ActionsViewDelegate {
        std::vector<long> taps;
        void didSelectActionAt(ActionsView&, const ui::IndexPath& indexPath) override { taps.push_back(indexPath.item); }
    } recorder;
    Actions three;
    three.count = 3;
    ActionsView strip(ui::Rect{0, 0, 320, 90});
    EXPECT_EQ(strip.collectionView->numberOfItems(0), 0) << "no data source, no buttons";
    strip.delegate = &recorder;
    strip.setDataSource(&three);
    EXPECT_EQ(strip.collectionView->numberOfItems(0), 3);
    EXPECT_FALSE(strip.shouldSelectItemAt(*strip.collectionView, {1, 0}));
    EXPECT_EQ(recorder.taps, std::vector<long>{1});
    // Both round kinds share the round cell.
    auto round = std::make_shared<Action>();
    round->appearanceType = ActionAppearanceType::roundedButtonWithBottomText;
    struct One : ActionsViewDataSource {
        std::shared_ptr<Action> action;
        long numberOfActions(ActionsView&) override { return 1; }
        std::shared_ptr<Action> actionAt(ActionsView&, const ui::IndexPath&) override { return action; }
    } one;
    one.action = round;
    strip.setDataSource(&one);
    EXPECT_NE(dynamic_cast<ActionCell*>(strip.cellForItemAt(*strip.collectionView, {0, 0}).get()), nullptr);
    one.action = std::make_shared<Action>();
    EXPECT_NE(dynamic_cast<ActionImageWithBottomTextCell*>(strip.cellForItemAt(*strip.collectionView, {0, 0}).get()), nullptr);
}

}  // namespace
}  // namespace kartova
