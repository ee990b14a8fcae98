// The service filter strip's snapping: a scroll comes to rest with the item nearest the proposed
// resting point at the strip's left edge (after its left inset), whatever the velocity.
#include "kartova/storepicker/SegmentCollectionView.hpp"

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/CollectionViewLayout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

class SegmentSnappingTest : public test::BrenmoorScreenTest {};

TEST_F(SegmentSnappingTest, AScrollRestsWithTheNearestItemAtTheLeftEdge) {
    auto screen = show(std::make_shared<ui::ViewController>());
    // Five services: three fit in 375 points, each 125 wide, and the strip scrolls.
    auto strip = ui::View::make<SegmentCollectionView>(
        ui::Rect{0, 100, 375, 44}, std::vector<std::string>{"drive", "pieton", "livraison", "drive 24", "retrait"});
    screen->view().addSubview(strip);
    strip->layoutIfNeeded();
    strip->collectionView->layoutIfNeeded();
    const auto& layout = *strip->collectionView->collectionViewLayout();
    struct Case {
        ui::Float proposed;
        ui::Float inset;
        ui::Float rests;
    };
    for (const auto& c : {Case{0, 0, 0}, Case{60, 0, 0}, Case{70, 0, 125}, Case{62.5, 0, 0} /* a tie: the earlier */,
                          Case{200, 0, 250}, Case{250, 0, 250}, Case{60, 10, 115}, Case{130, 10, 115}}) {
        SCOPED_TRACE("proposed " + std::to_string(c.proposed) + ", inset " + std::to_string(c.inset));
        strip->collectionView->setContentInset({0, c.inset, 0, 0});
        for (const ui::Float velocity : {-3.0f, 0.0f, 3.0f}) {
            const auto rest = layout.targetContentOffset({c.proposed, 7}, {velocity, 0});
            EXPECT_FLOAT_EQ(rest.x, c.rests) << "velocity " << velocity;
            EXPECT_FLOAT_EQ(rest.y, 7);
        }
    }
}

}  // namespace
}  // namespace kartova
