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

namespace kartova {
namespace {

using PlayedLines = std::vector<std::string>;

class TapticEngineFeedbackTest : public test::KartovaTest {
protected:
    void useSystem(const char* version) {
        auto profile = foundation::Device::profile();
        profile.systemVersion = version;
        foundation::Device::setProfile(profile);
    }
    // What was played since the last call.
    PlayedLines played() {
        const PlayedLines all = haptics::playedFeedback();
        PlayedLines fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

private:
    std::size_t seen_ = 0;
};

TEST_F(TapticEngineFeedbackTest, ImpactKeepsItsGeneratorUntilAnotherStyleIsAsked) {
    useSystem("12.0");
    played();
    auto& impact = TapticEngine::impact();
    EXPECT_EQ(played(), (PlayedLines{"impact light prepare"}));
    const auto* first = std::any_cast<std::shared_ptr<haptics::ImpactFeedbackGenerator>>(&impact.generator);
    ASSERT_NE(first, nullptr);
    const auto lightGenerator = *first;

    impact.feedback(TapticEngine::Impact::ImpactStyle::light);
    EXPECT_EQ(played(), (PlayedLines{"impact light", "impact light prepare"}));
    EXPECT_EQ(std::any_cast<std::shared_ptr<haptics::ImpactFeedbackGenerator>>(impact.generator), lightGenerator);

    impact.feedback(TapticEngine::Impact::ImpactStyle::medium);
    EXPECT_EQ(played(), (PlayedLines{"impact medium prepare", "impact medium", "impact medium prepare"}));
    EXPECT_EQ(impact.style, TapticEngine::Impact::ImpactStyle::medium);
    const auto mediumGenerator = std::any_cast<std::shared_ptr<haptics::ImpactFeedbackGenerator>>(impact.generator);
    EXPECT_NE(mediumGenerator, lightGenerator);

    impact.feedback(TapticEngine::Impact::ImpactStyle::medium);
    EXPECT_EQ(played(), (PlayedLines{"impact medium", "impact medium prepare"}));
    EXPECT_EQ(std::any_cast<std::shared_ptr<haptics::ImpactFeedbackGenerator>>(impact.generator), mediumGenerator);

    impact.prepare(TapticEngine::Impact::ImpactStyle::heavy);
    EXPECT_EQ(played(), (PlayedLines{"impact heavy prepare", "impact heavy prepare"}));
    EXPECT_EQ(&TapticEngine::impact(), &impact);
}

TEST_F(TapticEngineFeedbackTest, SelectionAndNotificationPlayThenPrepareAgain) {
    useSystem("10.0");
    TapticEngine::selection();
    TapticEngine::notification();
    played();
    TapticEngine::selection().feedback();
    TapticEngine::notification().feedback(TapticEngine::Notification::NotificationType::warning);
    TapticEngine::notification().prepare();
    EXPECT_EQ(played(), (PlayedLines{"selection", "selection prepare", "notification warning", "notification prepare",
                                     "notification prepare"}));
}

TEST_F(TapticEngineFeedbackTest, NothingPlaysBeforeVersionTen) {
    useSystem("9.3");
    played();
    TapticEngine::impact().feedback(TapticEngine::Impact::ImpactStyle::heavy);
    TapticEngine::impact().prepare(TapticEngine::Impact::ImpactStyle::medium);
    TapticEngine::selection().feedback();
    TapticEngine::notification().feedback(TapticEngine::Notification::NotificationType::error);
    EXPECT_EQ(played(), PlayedLines{});
    EXPECT_EQ(TapticEngine::impact().style, TapticEngine::Impact::ImpactStyle::light);
    EXPECT_FALSE(TapticEngine::impact().generator.has_value());
}

}  // namespace
}  // namespace kartova
