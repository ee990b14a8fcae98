#include "haptics/Feedback.hpp"

#include "foundation/SharedInstances.hpp"

#include <gtest/gtest.h>

namespace kartova::haptics {
namespace {

TEST(HapticsTest, CallsAreRecordedInOrderAndResetClearsThem) {
    ImpactFeedbackGenerator heavy(ImpactFeedbackGenerator::Style::heavy);
    NotificationFeedbackGenerator notification;
    SelectionFeedbackGenerator selection;
    heavy.prepare();
    heavy.impactOccurred();
    selection.prepare();
    selection.selectionChanged();
    notification.notificationOccurred(NotificationFeedbackGenerator::FeedbackType::warning);
    SystemSound::play(1521);
    const std::vector<std::string> expected = {"impact heavy prepare", "impact heavy", "selection prepare",
                                               "selection", "notification warning", "sound 1521"};
    EXPECT_EQ(playedFeedback(), expected);
    foundation::resetSharedInstances();
    EXPECT_TRUE(playedFeedback().empty());
}

}  // namespace
}  // namespace kartova::haptics
