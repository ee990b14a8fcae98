#include "kartova/shelfparts/search/VoiceManager.hpp"

#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "support/KartovaTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "speech/AudioEngine.hpp"
#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

// Writes down what the manager tells its owner.
class VoiceLog : public VoiceManagerDelegate {
public:
    void speechKitDidStop() override { calls.push_back("stop"); }
    void speechKitDetected(const std::string& words, bool forceShelf) override {
        calls.push_back(std::string(forceShelf ? "words!" : "words") + ":" + words);
    }
    void speechKitActivateAnimation() override { calls.push_back("activate"); }
    void speechKitDeactivateAnimation() override { calls.push_back("deactivate"); }
    void speechKitPollVolume(double level) override {
        ++volumes;
        lastLevel = level;
    }
    void showAlert() override { calls.push_back("alert"); }

    std::vector<std::string> calls;
    int volumes = 0;
    double lastLevel = -1;
};

class VoiceManagerTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        speech::AudioSession::sharedInstance().setRecordPermission(speech::AudioSession::RecordPermission::granted);
        speech::SpeechRecognizer::setAuthorizationStatus(speech::SpeechAuthorizationStatus::authorized);
        manager = VoiceManager::create();
        log = std::make_shared<VoiceLog>();
        manager->delegate(log);
    }

    /// Starts a recording and lets the permission answers arrive.
    void start(bool longPress) {
        manager->shortRecognition(VoiceManagerState::shelf, longPress);
        drain();
        advance(0.01);
    }

    std::shared_ptr<VoiceManager> manager;
    std::shared_ptr<VoiceLog> log;
};

TEST_F(VoiceManagerTest, ASecondPressStopsTheRecordingAndLeavesTheAudioSessionInactive) {
    speech::Microphone::shared().speak(5, 0.5);
    start(false);
    ASSERT_EQ(manager->state(), VoiceManagerState::shelf);
    EXPECT_TRUE(speech::AudioSession::sharedInstance().isActive());
    EXPECT_EQ(speech::AudioSession::sharedInstance().category(), speech::AudioSession::Category::playAndRecord);
    log->calls.clear();
    manager->shortRecognition(VoiceManagerState::shelf, false);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"activate", "stop", "deactivate", "deactivate"}));
    EXPECT_EQ(manager->state(), VoiceManagerState::stopped);
    // Playback afterwards is not routed as a recording.
    EXPECT_FALSE(speech::AudioSession::sharedInstance().isActive());
}

TEST_F(VoiceManagerTest, ATapRecordingEndsOnSilenceOrAfterEightSecondsALongPressOnlyOnStop) {
    struct Case {
        const char* name;
        double sound;  // seconds of speech before silence
        bool longPress;
        double runningAt;  // seconds after the start
        double stoppedAt;  // 0: never by itself
    };
    // 16 silent buffers of 1024 frames at 44.1 kHz last about 0.37 s.
    for (const Case& c : {Case{"silence", 0, false, 0.3, 0.45}, Case{"continuous sound", 30, false, 7.9, 8.1},
                          Case{"long press in silence", 0, true, 20, 0}}) {
        SCOPED_TRACE(c.name);
        speech::Microphone::shared().reset();
        if (c.sound > 0) speech::Microphone::shared().speak(c.sound, 0.6);
        start(c.longPress);
        advance(c.runningAt);
        EXPECT_EQ(manager->state(), VoiceManagerState::shelf);
        if (c.stoppedAt > 0) {
            advance(c.stoppedAt - c.runningAt);
        } else {
            manager->stop();
        }
        EXPECT_EQ(manager->state(), VoiceManagerState::stopped);
        EXPECT_FALSE(speech::AudioSession::sharedInstance().isActive());
    }
}

TEST_F(VoiceManagerTest, TranscriptsArriveLowerCasedAndNoneAfterATapRecordingEnded) {
    speech::Microphone::shared().speak(5, 0.5);
    speech::SpeechRecognizer::scriptUtterance({{{0.2, "Milk"}, {0.4, "Milk Choc"}}, std::string("Milk Chocolate")});
    start(false);
    advance(0.5);
    manager->stop();
    advance(1);
    std::vector<std::string> words;
    for (const auto& call : log->calls) {
        if (call.rfind("words", 0) == 0) words.push_back(call);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"words:milk", "words:milk choc"}));
    EXPECT_GT(log->volumes, 0);
    EXPECT_GT(log->lastLevel, 0);
}

TEST_F(VoiceManagerTest, ALongPressDeliversItsFinalTranscriptAfterTheRelease) {
    speech::Microphone::shared().speak(5, 0.5);
    speech::SpeechRecognizer::scriptUtterance({{{0.2, "Eggs"}}, std::string("Eggs Large")});
    start(true);
    advance(0.3);
    manager->stop();
    advance(1);
    ASSERT_FALSE(log->calls.empty());
    EXPECT_EQ(log->calls.back(), "words!:eggs large");
}

TEST_F(VoiceManagerTest, RefusedPermissionsAskForTheSettingsAndRecordNothing) {
    speech::SpeechRecognizer::setAuthorizationStatus(speech::SpeechAuthorizationStatus::denied);
    start(false);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"activate", "alert", "deactivate"}));
    EXPECT_FALSE(speech::AudioSession::sharedInstance().isActive());

    speech::AudioSession::sharedInstance().setRecordPermission(speech::AudioSession::RecordPermission::denied);
    log->calls.clear();
    start(false);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"activate", "alert", "deactivate"}));
}

TEST_F(VoiceManagerTest, LevelsLocalesAndTheLocaleNotification) {
    EXPECT_DOUBLE_EQ(VoiceManager::levelForPeak(0), 0);
    EXPECT_DOUBLE_EQ(VoiceManager::levelForPeak(0.03F), 0);
    EXPECT_NEAR(VoiceManager::levelForPeak(1.0F), 2.9, 1e-6);
    EXPECT_NEAR(VoiceManager::levelForPeak(0.1F), 0.9, 1e-6);

    for (const auto& [code, locale] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"he", "he-IL"}, {"en", "en-US"}, {"nl", "nl-NL"}, {"ru", std::nullopt}, {"fr", std::nullopt}, {"de", std::nullopt}}) {
        EXPECT_EQ(VoiceManager::getCorrectLangcode(code), locale) << code;
    }

    auto& centre = foundation::NotificationCenter::defaultCenter();
    centre.post(foundation::Notification(VoiceManager::changeLocaleNotification, nullptr, Json::object(), std::string("he-IL")));
    EXPECT_EQ(manager->recognizerLocale(), "he-IL");
    EXPECT_EQ(VoiceManager::currentLocale(), "he-IL");
    // Anything else changes nothing.
    centre.post(foundation::Notification(VoiceManager::changeLocaleNotification, nullptr, Json::object(), std::string()));
    centre.post(foundation::Notification(VoiceManager::changeLocaleNotification, nullptr, Json::object(), 42));
    EXPECT_EQ(manager->recognizerLocale(), "he-IL");
}

}  // namespace
}  // namespace kartova
