#include "kartova/shelf/strip/ShelfIndicatorView.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/DefaultShelfIndicatorViewCustomizationLayer.hpp"
#include "ui/app/Window.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace kartova {
namespace {

class ShelfIndicatorViewTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<ShelfIndicatorView> makeIndicator() {
        auto indicator = ui::View::make<ShelfIndicatorView>(
            ui::Rect{0, 0, 200, 1}, std::make_shared<DefaultShelfIndicatorViewCustomizationLayer>());
        window().addSubview(indicator);
        return indicator;
    }
};

TEST_F(ShelfIndicatorViewTest, TheBarShowsTheVisibleShareAndWhereItLies) {
    struct Case {
        ui::Float ratio;
        ui::Float progress;
        ui::Float width;
        ui::Float leading;
    };
    const std::vector<Case> cases = {
        {0.25, 0.5, 50, 100},
        {0.02, 0.49, 8, (200 - 8) * 0.49 / 0.98},  // narrower than 8 points: the smallest bar
        {0.25, -0.05, 50, -10},                     // bouncing at the start: past the track
        {0.25, 0.8, 50, 160},
    };
    auto indicator = makeIndicator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        indicator->update(c.progress, c.ratio, false);
        EXPECT_NEAR(indicator->widthConstraint->constant(), c.width, 1e-9);
        EXPECT_NEAR(indicator->leadingConstraint->constant(), c.leading, 1e-9);
        indicator->layoutIfNeeded();
        EXPECT_NEAR(indicator->indicatorView->frame().size.width, c.width, 1e-9);
        EXPECT_NEAR(indicator->indicatorView->frame().origin.x, c.leading, 1e-9);
    }
}

TEST_F(ShelfIndicatorViewTest, ItFadesOutASecondAfterTheLastUpdate) {
    auto indicator = makeIndicator();
    for (int i = 0; i < 4; ++i) {
        indicator->update(0.1 * i, 0.3, true);
        advance(0.5);
        EXPECT_EQ(indicator->alpha(), 1) << i;
    }
    advance(0.55);
    drain();
    EXPECT_EQ(indicator->alpha(), 0);
    // The next update brings it back.
    indicator->update(0.2, 0.3, false);
    EXPECT_EQ(indicator->alpha(), 1);
}

// A retailer whose indicator lingers three seconds.
class ShelfIndicatorViewSlowLayer : public DefaultShelfIndicatorViewCustomizationLayer {
public:
    double visibleDuration() const override { return 3.0; }
};

class ShelfIndicatorViewShelfLayerSlot : public DefaultCustomizationLayer {
public:
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const override { return layer; }
    std::shared_ptr<DefaultShelfCustomizationLayer> layer = std::make_shared<DefaultShelfCustomizationLayer>();
};

TEST_F(ShelfIndicatorViewTest, AnIndicatorMadeWithoutALayerTakesTheActiveShelfLayers) {
    struct Case {
        const char* name;
        bool retailerLayer;
        double visible;
    };
    for (const auto& c : std::vector<Case>{{"no shelf layer", false, 1.0}, {"retailer's layer", true, 3.0}}) {
        SCOPED_TRACE(c.name);
        if (c.retailerLayer) {
            auto slot = std::make_shared<ShelfIndicatorViewShelfLayerSlot>();
            slot->layer->indicatorViewCustomizationLayer = std::make_shared<ShelfIndicatorViewSlowLayer>();
            CustomizationLayer::set(slot);
        }
        auto indicator = ui::View::make<ShelfIndicatorView>(ui::Rect{0, 0, 200, 1});
        window().addSubview(indicator);
        EXPECT_EQ(indicator->visibleTime(), c.visible);
        indicator->update(0.1, 0.3, true);
        advance(c.visible - 0.1);
        drain();
        EXPECT_EQ(indicator->alpha(), 1);
        advance(0.65);
        drain();
        EXPECT_EQ(indicator->alpha(), 0);
        indicator->removeFromSuperview();
    }
}

TEST_F(ShelfIndicatorViewTest, ContentThatFitsHidesItAtOnceAndAnEmptyStripIsIgnored) {
    auto indicator = makeIndicator();
    indicator->update(0.3, 0.5, false);
    const ui::Float leading = indicator->leadingConstraint->constant();
    indicator->update(0, 1, false);
    EXPECT_EQ(indicator->alpha(), 0);
    indicator->update(0.1, std::numeric_limits<double>::infinity(), false);
    indicator->update(0.1, std::nan(""), false);
    EXPECT_EQ(indicator->alpha(), 0);
    EXPECT_EQ(indicator->leadingConstraint->constant(), leading);
}

TEST_F(ShelfIndicatorViewTest, RightToLeftMirrorsTheTrack) {
    EXPECT_EQ(makeIndicator()->transform(), ui::AffineTransform{});
    speak("he");
    auto indicator = makeIndicator();
    EXPECT_EQ(indicator->transform(), ui::AffineTransform::scale(-1, 1));
    indicator->update(0, 0.25, false);
    indicator->layoutIfNeeded();
    // At the start the bar sits at the track's right end on screen.
    const ui::Rect bar = indicator->indicatorView->convertRectTo(indicator->indicatorView->bounds(), nullptr);
    EXPECT_NEAR(bar.maxX(), 200, 1e-9);
}

}  // namespace
}  // namespace kartova
