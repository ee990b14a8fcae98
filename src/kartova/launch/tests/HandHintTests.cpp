// The hint overlay and the shelf's hand hint on the manual clock: when the hint comes (time summed
// over visits, the per-installation counter, drags and button adds, a shelf that is busy), the
// overlay's life cycle and taps, the pictures it takes, and the one report it sends.
#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/launch/WalkThrough.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace kartova {
namespace {

class HandEventsManager : public KovaEventManager {
public:
    void handAnimationShown(const Json& data) override { reports.push_back(data); }
    std::vector<Json> reports;
};

class HandEventsLayer : public DefaultCustomizationLayer {
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<HandEventsManager> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<HandEventsManager> manager_;
    };

public:
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return slot_; }
    std::shared_ptr<HandEventsManager> events = std::make_shared<HandEventsManager>();

private:
    std::shared_ptr<Events> slot_ = std::make_shared<Events>(events);
};

// A shelf stand-in: a screen that can be busy and counts the hints it is asked to show.
class HintedShelf : public ui::ViewController, public HandWalkThroughShelfViewModelDelegate {
public:
    void showWalkThrough() override { ++hints; }
    const ui::ViewController* walkThroughScreen() const override { return this; }
    bool isInNormalState() const override { return normal; }
    int hints = 0;
    bool normal = true;
};

class HandHintTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<HandEventsLayer>();
        CustomizationLayer::set(layer);
        shelf = show(std::make_shared<HintedShelf>());
    }
    std::shared_ptr<HandWalkThroughShelfViewModel> newModel() {
        auto model = std::make_shared<HandWalkThroughShelfViewModel>();
        model->delegate = shelf;
        return model;
    }
    static std::int64_t counter() {
        return Manager::defaultsGetInt(HandWalkThroughShelfViewModel::kCounterKey, DataStorageIdentificators::data);
    }

    std::shared_ptr<HandEventsLayer> layer;
    std::shared_ptr<HintedShelf> shelf;
};

TEST_F(HandHintTest, TwoShowingsPerInstallationOnePerShelfAfterTenSeconds) {
    EXPECT_EQ(counter(), -999);
    for (const std::int64_t expected : {1, 2}) {
        SCOPED_TRACE(expected);
        const int before = shelf->hints;
        auto model = newModel();
        model->startCounting();
        advance(9.5);
        EXPECT_EQ(shelf->hints, before);
        advance(1);
        EXPECT_EQ(shelf->hints, before + 1);
        EXPECT_EQ(counter(), expected);
        // The same view model never shows it again.
        model->stopCounting();
        model->startCounting();
        advance(30);
        EXPECT_EQ(shelf->hints, before + 1);
    }
    auto third = newModel();
    third->startCounting();
    advance(30);
    EXPECT_EQ(shelf->hints, 2);
}

TEST_F(HandHintTest, ShelfTimeIsSummedAcrossVisits) {
    auto model = newModel();
    model->startCounting();
    advance(6);
    model->stopCounting();
    advance(100);  // elsewhere: does not count
    EXPECT_EQ(shelf->hints, 0);
    model->startCounting();
    advance(3.5);
    EXPECT_EQ(shelf->hints, 0);
    advance(1);
    EXPECT_EQ(shelf->hints, 1);
}

TEST_F(HandHintTest, ADragRetiresItAndAButtonAddArmsItForTheNextVisit) {
    auto model = newModel();
    model->startCounting();
    advance(3);
    model->shouldShowWhenBackToNormal();
    advance(20);
    EXPECT_EQ(shelf->hints, 0) << "armed, not shown while the shelf stays";
    model->stopCounting();
    model->startCounting();
    advance(0.4);
    EXPECT_EQ(shelf->hints, 0);
    advance(0.2);
    EXPECT_EQ(shelf->hints, 1);
    EXPECT_EQ(model->trigger, HandWalkTroughTriggers::addToCartAction);

    auto next = newModel();
    next->startCounting();
    advance(2);
    next->shouldNotShowAnymore();
    advance(30);
    EXPECT_EQ(counter(), 2);
    next->stopCounting();
    next->startCounting();
    advance(30);
    EXPECT_EQ(shelf->hints, 1);
}

TEST_F(HandHintTest, DueWhileTheShelfIsBusyItWaitsForTheNextAppearance) {
    shelf->normal = false;
    auto model = newModel();
    model->startCounting();
    advance(10.5);
    EXPECT_EQ(shelf->hints, 0);
    EXPECT_EQ(counter(), -999) << "nothing counted when nothing was shown";
    shelf->normal = true;
    model->stopCounting();
    model->startCounting();
    advance(0.6);
    EXPECT_EQ(shelf->hints, 1);
}

TEST_F(HandHintTest, CountingAgainWithoutLeavingKeepsOneTimer) {
    auto model = newModel();
    model->startCounting();
    advance(2);
    model->startCounting();  // the panorama closed: the shelf comes on screen again
    model->stopCounting();
    EXPECT_FALSE(model->isCounting());
    advance(30);
    EXPECT_EQ(shelf->hints, 0) << "no earlier timer goes on counting off screen";
}

// --- The overlay -------------------------------------------------------------------------------

class CountingWalkThrough : public WalkThrough {
public:
    void didFinish() override { ++finished; }
    int finished = 0;
};

class WalkThroughTest : public HandHintTest {
protected:
    template <typename T = CountingWalkThrough>
    std::shared_ptr<T> overlayOver(const std::vector<std::shared_ptr<ui::View>>& views, bool added = true) {
        auto overlay = WalkThrough::make<T>(*shelf, views);
        if (added) shelf->view().addSubview(overlay);
        return overlay;
    }
    void start(const std::shared_ptr<WalkThrough>& overlay) {
        overlay->startAnimation().startWithCompleted([this, overlay] {
            ++completions;
            overlay->removeFromSuperview();
        });
    }
    int completions = 0;
};

TEST_F(WalkThroughTest, FadesInRunsItsScriptFadesOutAndFinishesOnce) {
    auto overlay = overlayOver({});
    EXPECT_EQ(overlay->frame(), shelf->view().bounds());
    EXPECT_EQ(overlay->alpha(), 0);
    start(overlay);
    advance(0.3);
    EXPECT_EQ(overlay->alpha(), 1);
    advance(3.2);
    EXPECT_EQ(completions, 0);
    advance(0.15);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(overlay->finished, 1);

    auto alone = overlayOver({}, false);
    start(alone);
    EXPECT_EQ(completions, 2) << "not on screen: completes at once";
    EXPECT_EQ(alone->alpha(), 0);
    EXPECT_EQ(alone->finished, 0);
}

struct OverlayTapCase {
    const char* name;
    bool canHide;
    double tapAt;
    double completesBy;
};

class WalkThroughTapTest : public WalkThroughTest, public ::testing::WithParamInterface<OverlayTapCase> {};

// A permitted tap ends the overlay at once; the script that still runs (or that the end of the
// fade-in still starts) finds it finishing: one fade-out, one report, one completion.
TEST_P(WalkThroughTapTest, TapsEndItOnlyWhenAllowedAndOnlyOnce) {
    const auto& c = GetParam();
    auto overlay = overlayOver({});
    overlay->canHide = c.canHide;
    start(overlay);
    advance(c.tapAt);
    touch().tap(ui::Point{100, 300});
    touch().tap(ui::Point{120, 320});
    // Each tap holds its finger down for a moment of the clock.
    advance(c.completesBy - c.tapAt - 2 * ui::TouchDriver::kTapHold - 0.05);
    EXPECT_EQ(completions, 0);
    advance(0.1);
    EXPECT_EQ(completions, 1);
    advance(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(overlay->finished, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, WalkThroughTapTest,
    ::testing::Values(OverlayTapCase{"DuringTheScript", true, 1.0, 1.3}, OverlayTapCase{"DuringTheFadeIn", true, 0.1, 0.4},
                      OverlayTapCase{"NotAllowed", false, 1.0, 3.6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkThroughTest, PicturesSitOnTheirViewsFlippedWhenOnlyOneOfViewAndParentIs) {
    struct Case {
        const char* name;
        bool viewFlipped;
        bool parentFlipped;
        bool pictureFlipped;
    };
    const Case cases[] = {{"view", true, false, true},
                          {"both", true, true, false},
                          {"parent", false, true, true},
                          {"neither", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = ui::View::make<ui::View>(ui::Rect{10, 100, 200, 200});
        auto tile = ui::View::make<ui::View>(ui::Rect{20, 30, 40, 50});
        tile->setBackgroundColor(ui::Color::black());
        parent->addSubview(tile);
        shelf->view().addSubview(parent);
        if (c.viewFlipped) tile->setTransform({-1, 0, 0, 1, 0, 0});
        if (c.parentFlipped) parent->setTransform({-1, 0, 0, 1, 0, 0});
        auto overlay = overlayOver({tile});
        ASSERT_EQ(overlay->elements.size(), 1u);
        EXPECT_EQ(overlay->elements.front()->transform().a == -1, c.pictureFlipped);
        if (!c.parentFlipped) { EXPECT_EQ(overlay->elements.front()->frame(), (ui::Rect{30, 130, 40, 50})); }
        parent->removeFromSuperview();
        overlay->removeFromSuperview();
    }
    // A view outside any parent is pictured at its own frame.
    auto loose = ui::View::make<ui::View>(ui::Rect{5, 6, 7, 8});
    EXPECT_EQ(overlayOver({loose})->elements.front()->frame(), (ui::Rect{5, 6, 7, 8}));
}

// --- The hand ----------------------------------------------------------------------------------

class HandOverlayTest : public WalkThroughTest {
protected:
    std::shared_ptr<HandWalkThrough> shelfHint() {
        tile = ui::View::make<ui::View>(ui::Rect{140, 200, 100, 120});
        basket = ui::View::make<ui::View>(ui::Rect{100, 500, 180, 80});
        shelf->view().addSubview(tile);
        shelf->view().addSubview(basket);
        auto overlay = overlayOver<HandWalkThrough>({tile, basket});
        overlay->canHide = false;
        overlay->setupUI();
        return overlay;
    }
    std::shared_ptr<ui::View> tile, basket;
};

TEST_F(HandOverlayTest, TheHandReachesTheRightEdgeAndMovesToTheBasketThreeTimes) {
    auto overlay = shelfHint();
    ASSERT_NE(overlay->handImageView, nullptr);
    // The hand is widened from the tile's centre (190) to the right edge, same proportions.
    const ui::Float width = shelf->view().bounds().width() - 190;
    EXPECT_DOUBLE_EQ(overlay->handSize.width, width);
    EXPECT_DOUBLE_EQ(overlay->handImageView->frame().origin.x, 190);
    EXPECT_DOUBLE_EQ(overlay->handImageView->frame().origin.y, 260);
    start(overlay);

    advance(0.3 + 0.5 + 1.5 - 0.05);  // just before the first pass ends
    touch().tap(ui::Point{50, 50});
    advance(0.1);
    EXPECT_EQ(completions, 0) << "no tap ends it before a whole pass was seen";
    EXPECT_DOUBLE_EQ(overlay->handImageView->frame().origin.y, 540) << "on the basket's centre";
    EXPECT_TRUE(overlay->canHide);

    touch().tap(ui::Point{50, 50});
    advance(0.35);
    EXPECT_EQ(completions, 1);
    advance(10);
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(layer->events->reports.size(), 1u);
    const auto& report = layer->events->reports.front();
    EXPECT_EQ(report["back_type"], "timer");
    EXPECT_NEAR(report["duration"].get<double>(), 2.7, 0.06);
    EXPECT_EQ(report["session_numer"], 0);
}

TEST_F(HandOverlayTest, UntouchedItPlaysThreePassesAndReportsItsTrigger) {
    Manager::defaultsSave(Json(7), "numberOfLaunches", DataStorageIdentificators::data);
    auto overlay = shelfHint();
    overlay->triger = HandWalkTroughTriggers::addToCartAction;
    start(overlay);
    advance(7.55);
    EXPECT_EQ(completions, 0);
    advance(0.1);
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(layer->events->reports.size(), 1u);
    EXPECT_EQ(layer->events->reports.front()["back_type"], "addtocart_action");
    EXPECT_NEAR(layer->events->reports.front()["duration"].get<double>(), 7.6, 0.06);
    EXPECT_EQ(layer->events->reports.front()["session_numer"], 7);
}

}  // namespace
}  // namespace kartova
