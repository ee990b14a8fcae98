// How clusters and store pins look: the template for a member count, the cluster view's circle,
// image and count, and the pins' growth when selected.
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/storepicker/StorePickerClusterViews.hpp"
#include "maps/ClusterManager.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ClusterLookTest : public test::BrenmoorScreenTest {
protected:
    static std::shared_ptr<maps::ClusterAnnotation> cluster(int members) {
        std::vector<std::shared_ptr<maps::Annotation>> points;
        for (int i = 0; i < members; ++i) points.push_back(std::make_shared<maps::PointAnnotation>(maps::LocationCoordinate2D{51, -1 + 0.001 * i}));
        return std::make_shared<maps::ClusterAnnotation>(points);
    }
};

TEST_F(ClusterLookTest, TheDefaultConfigurationPicksATemplateByCountWithUpperBoundsExcluded) {
    const auto configuration = StorePickerClusterViewConfiguration::defaultConfiguration();
    const struct {
        int count;
        std::optional<ui::Float> side;  // none: the image row
        ui::Float border;
        ui::Float font;
    } cases[] = {{0, std::nullopt, 3, 13}, {1, std::nullopt, 3, 13}, {2, 30, 3, 13}, {5, 30, 3, 13},
                 {6, 40, 4, 14},         {14, 40, 4, 14},         {15, 50, 5, 15}, {1000, 50, 5, 15}};
    for (const auto& c : cases) {
        const auto chosen = configuration.templateForCount(c.count);
        const auto* circle = std::get_if<StorePickerClusterSolidColor>(&chosen.displayMode);
        EXPECT_EQ(circle ? std::optional<ui::Float>(circle->sideLength) : std::nullopt, c.side) << c.count;
        EXPECT_EQ(chosen.borderWidth, c.border) << c.count;
        EXPECT_EQ(chosen.fontSize, c.font) << c.count;
    }
    const auto lone = configuration.templateForCount(1);
    const auto* image = std::get_if<StorePickerClusterImage>(&lone.displayMode);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageName, "AppleMapsWithShops.AnnotationActiveImage");
}

TEST_F(ClusterLookTest, TheMarkerConfigurationShowsOneImageForEveryCount) {
    const auto marker = StorePickerClusterViewConfiguration::marker();
    for (int count : {0, 1, 2, 40}) {
        const auto chosen = marker.templateForCount(count);
        const auto* image = std::get_if<StorePickerClusterImage>(&chosen.displayMode);
        ASSERT_TRUE(image) << count;
        EXPECT_EQ(image->imageName, "AppleMapsWithShops.AnnotationClusterImage");
    }
}

TEST_F(ClusterLookTest, ACircleClusterIsRoundWithAWhiteRingAndItsCount) {
    auto view = ui::View::make<ClusterAnnotationView>(cluster(2), "Cluster", StorePickerClusterViewConfiguration::defaultConfiguration());
    view->layoutIfNeeded();
    EXPECT_EQ(view->frame().size, (ui::Size{30, 30}));
    EXPECT_EQ(view->countLabel()->text(), "2");
    EXPECT_EQ(view->layer().borderWidth(), 3);
    EXPECT_EQ(view->layer().cornerRadius(), 15);
    EXPECT_EQ(view->countLabel()->frame(), view->bounds());
    // A long count may shrink to half its size, not grow.
    EXPECT_EQ(view->countLabel()->minimumScaleFactor(), 0.5);

    view->setAnnotation(cluster(20));
    view->layoutIfNeeded();
    EXPECT_EQ(view->frame().size, (ui::Size{50, 50}));
    EXPECT_EQ(view->countLabel()->text(), "20");
    EXPECT_EQ(view->layer().borderWidth(), 5);
}

TEST_F(ClusterLookTest, ALoneStoreShowsTheActiveImageWithoutACount) {
    auto view = ui::View::make<ClusterAnnotationView>(cluster(1), "Cluster", StorePickerClusterViewConfiguration::defaultConfiguration());
    view->layoutIfNeeded();
    EXPECT_TRUE(view->image());
    EXPECT_EQ(view->countLabel()->text(), "");
    EXPECT_EQ(view->layer().borderWidth(), 0);
    EXPECT_EQ(view->layer().cornerRadius(), 0);
}

TEST_F(ClusterLookTest, AMarkerClusterPutsItsCountInTheUpperBand) {
    auto view = ui::View::make<ClusterAnnotationView>(cluster(7), "Cluster", StorePickerClusterViewConfiguration::marker());
    view->layoutIfNeeded();
    ASSERT_TRUE(view->image());
    const auto h = view->bounds().size.height;
    const auto band = view->countLabel()->frame();
    EXPECT_NEAR(band.origin.y, h * 0.15, 1e-9);
    EXPECT_NEAR(band.size.height, h / 3, 1e-9);
    EXPECT_EQ(band.size.width, view->bounds().size.width);
    EXPECT_EQ(view->countLabel()->text(), "7");
}

TEST_F(ClusterLookTest, SelectingAClusterChangesNothingOnScreen) {
    auto view = ui::View::make<ClusterAnnotationView>(cluster(3), "Cluster", StorePickerClusterViewConfiguration::defaultConfiguration());
    const auto before = view->frame();
    view->setSelected(true, true);
    settle();
    EXPECT_TRUE(view->animated);
    EXPECT_EQ(view->frame(), before);
    EXPECT_TRUE(view->transform().isIdentity());
}

TEST_F(ClusterLookTest, AStorePinGrowsUpwardsWhenSelectedAndShrinksWhenDeselected) {
    auto pin = ui::View::make<ResizingStoreAnnotationView>(cluster(1), "ImagePin");
    pin->setFrame({0, 0, 30, 48});
    pin->setSelected(true, false);
    settle();
    EXPECT_DOUBLE_EQ(pin->transform().a, 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(pin->centerOffset().y, -48.0 / 6);
    const double selectedHeight = pin->frame().size.height;
    pin->setSelected(false, false);
    settle();
    EXPECT_DOUBLE_EQ(pin->transform().a, 0.75);
    EXPECT_NEAR(pin->centerOffset().y, selectedHeight / 8, 1e-9);
}

}  // namespace
}  // namespace kartova
