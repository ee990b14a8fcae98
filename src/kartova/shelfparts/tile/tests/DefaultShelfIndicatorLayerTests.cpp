#include "kartova/shelfparts/tile/DefaultShelfIndicatorViewCustomizationLayer.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class DefaultShelfIndicatorLayerTest : public test::KartovaTest {};

TEST_F(DefaultShelfIndicatorLayerTest, TimingAndSizeDefaults) {
    DefaultShelfIndicatorViewCustomizationLayer layer;
    EXPECT_DOUBLE_EQ(layer.visibleDuration(), 1.0);
    EXPECT_DOUBLE_EQ(layer.appearanceAnimationDuration(), 0.2);
    EXPECT_DOUBLE_EQ(layer.disappearanceAnimationDuration(), 0.5);
    EXPECT_DOUBLE_EQ(layer.indicatorViewHeight(), 1.0);
}

}  // namespace
}  // namespace kartova
