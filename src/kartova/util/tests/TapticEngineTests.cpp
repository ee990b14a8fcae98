#include "kartova/util/TapticEngine.hpp"

#include "foundation/Device.hpp"
#include "haptics/Feedback.hpp"
#include "support/KartovaTest.hpp"

#include <memory>

namespace kartova {
namespace {

using Lines = std::vector<std::string>;

class TapticEngineTest : public test::KartovaTest {};

TEST_F(TapticEngineTest, GeneratorsArePreparedFromMajorVersionTenOnAndAbsentBefore) {
    struct Case {
        const char* version;
        bool generators;
    };
    const std::vector<Case> cases = {
        {"9.3.5", false}, {"9.99", false}, {"", false}, {"10.0", true}, {"10.0.0", true}, {"12.4.1", true}, {"17", true},
    };
    for (const auto& c : cases) {
        auto profile = foundation::Device::profile();
        profile.systemVersion = c.version;
        foundation::Device::setProfile(profile);
        const auto before = haptics::playedFeedback().size();
        const TapticEngine::Impact impact;
        const TapticEngine::Selection selection;
        const TapticEngine::Notification notification;
        EXPECT_EQ(impact.style, TapticEngine::Impact::ImpactStyle::light) << c.version;
        EXPECT_EQ(impact.generator.has_value(), c.generators) << c.version;
        EXPECT_EQ(selection.generator.has_value(), c.generators) << c.version;
        EXPECT_EQ(notification.generator.has_value(), c.generators) << c.version;
        const Lines all = haptics::playedFeedback();
        const Lines played(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        const Lines prepared = {"impact light prepare", "selection prepare", "notification prepare"};
        EXPECT_EQ(played, c.generators ? prepared : Lines{}) << c.version;
        if (c.generators) {
            const auto* light = std::any_cast<std::shared_ptr<haptics::ImpactFeedbackGenerator>>(&impact.generator);
            ASSERT_NE(light, nullptr);
            EXPECT_EQ((*light)->style(), haptics::ImpactFeedbackGenerator::Style::light);
            EXPECT_NE(std::any_cast<std::shared_ptr<haptics::SelectionFeedbackGenerator>>(&selection.generator),
                      nullptr);
            EXPECT_NE(std::any_cast<std::shared_ptr<haptics::NotificationFeedbackGenerator>>(&notification.generator),
                      nullptr);
        }
    }
}

}  // namespace
}  // namespace kartova
