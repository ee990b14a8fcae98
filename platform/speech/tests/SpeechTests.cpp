#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kartova::speech {
namespace {

constexpr double kBufferSeconds = 1024.0 / 44100.0;

class SpeechTest : public test::KartovaTest {
protected:
    struct Heard {
        std::string text;
        bool isFinal;
    };

    /// Starts a recording the way the voice search does: request, task, tap feeding the request.
    void startRecording(bool partials = true) {
        request = SpeechAudioBufferRecognitionRequest::create();
        request->setShouldReportPartialResults(partials);
        recognizer = SpeechRecognizer::create("en-US");
        ASSERT_NE(recognizer, nullptr);
        task = recognizer->recognitionTask(request, [this](const auto& result, const auto& error) {
            if (result) heard.push_back({result->bestTranscription.formattedString, result->isFinal});
            if (error) errors.push_back(*error);
        });
        engine.inputNode().installTap(0, 1024, engine.inputNode().inputFormat(0),
                                      [this, r = request](const AudioPCMBuffer& buffer, double) {
                                          r->append(buffer);
                                          peaks.push_back(peakMagnitude({buffer.floatChannelData(0), buffer.frameLength()}));
                                      });
        engine.prepare();
        ASSERT_TRUE(engine.start());
    }

    AudioEngine engine;
    std::shared_ptr<SpeechRecognizer> recognizer;
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request;
    std::shared_ptr<SpeechRecognitionTask> task;
    std::vector<Heard> heard;
    std::vector<std::string> errors;
    std::vector<float> peaks;
};

TEST_F(SpeechTest, PartialTranscriptsComeOnTheClockAndTheFinalOneWhenTheAudioEnds) {
    SpeechRecognizer::scriptUtterance({{{0.5, "milk"}, {1.0, "milk and"}}, "milk and bread"});
    startRecording();

    advance(0.45);
    EXPECT_TRUE(heard.empty());
    advance(0.1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "milk");
    EXPECT_FALSE(heard[0].isFinal);
    advance(0.55);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].text, "milk and");

    const auto buffers = static_cast<std::size_t>(1.1 / kBufferSeconds);
    EXPECT_EQ(request->appendedBuffers(), buffers) << "one 1024-frame buffer per 23.2 ms of clock";

    request->endAudio();
    engine.inputNode().removeTap(0);
    engine.stop();
    EXPECT_EQ(heard.size(), 2u) << "the final result is delivered later, on the main queue";
    drain();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].text, "milk and bread");
    EXPECT_TRUE(heard[2].isFinal);
    EXPECT_EQ(task->state(), SpeechRecognitionTask::State::completed);

    advance(5);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(request->appendedBuffers(), buffers) << "a stopped engine delivers no buffers";
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpeechTest, WhatEndsOrSilencesATask) {
    struct Case {
        const char* name;
        bool partials;
        bool scripted;
        double endAt;  // seconds after start
        bool cancel;
        std::vector<std::string> expectedTexts;
        std::vector<std::string> expectedErrors;
    };
    const Case cases[] = {
        {"no partials asked", false, true, 2.0, false, {"eggs please"}, {}},
        {"audio ended before the second partial", true, true, 0.7, false, {"eggs", "eggs please"}, {}},
        {"cancelled", true, true, 0.7, true, {"eggs"}, {}},
        {"nothing said", true, false, 1.0, false, {}, {"No speech detected"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        errors.clear();
        if (c.scripted) SpeechRecognizer::scriptUtterance({{{0.5, "eggs"}, {1.0, "eggs pl"}}, "eggs please"});
        startRecording(c.partials);
        advance(c.endAt);
        if (c.cancel) task->cancel();
        request->endAudio();
        advance(1.5);
        engine.inputNode().removeTap(0);
        engine.stop();

        std::vector<std::string> texts;
        for (const auto& h : heard) texts.push_back(h.text);
        EXPECT_EQ(texts, c.expectedTexts);
        EXPECT_EQ(errors, c.expectedErrors);
    }
}

TEST_F(SpeechTest, BuffersCarryTheMicrophonesPeaks) {
    auto& mic = Microphone::shared();
    mic.speak(4 * kBufferSeconds, 0.5f);
    mic.silence(2 * kBufferSeconds);
    mic.speak(2 * kBufferSeconds, 1.0f);
    startRecording();
    advance(10 * kBufferSeconds + 1e-6);

    ASSERT_EQ(peaks.size(), 10u);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const float expected = i < 4 ? 0.5f : (i < 6 ? 0.0f : (i < 8 ? 1.0f : 0.0f));
        EXPECT_NEAR(peaks[i], expected, 1e-3) << "buffer " << i;
    }
    EXPECT_EQ(engine.deliveredBuffers(), 10u);

    const float samples[] = {0.1f, -0.75f, 0.5f};
    EXPECT_FLOAT_EQ(peakMagnitude(samples), 0.75f);
    EXPECT_FLOAT_EQ(peakMagnitude({}), 0.0f);

    EXPECT_THROW(engine.inputNode().installTap(0, 1024, {}, nullptr), std::logic_error) << "one tap per bus";
}

TEST_F(SpeechTest, AudioSetUpCanFailAtEachStep) {
    auto& session = AudioSession::sharedInstance();
    std::string error;
    ASSERT_TRUE(session.setCategory(AudioSession::Category::playAndRecord, AudioSession::mixWithOthers, &error));
    ASSERT_TRUE(session.setMode(AudioSession::Mode::measurement, &error));

    session.setFailure(AudioSession::Step::activation, "Session activation failed");
    EXPECT_FALSE(session.setActive(true, &error));
    EXPECT_EQ(error, "Session activation failed");
    EXPECT_FALSE(session.isActive());
    EXPECT_EQ(session.category(), AudioSession::Category::playAndRecord);
    EXPECT_EQ(session.categoryOptions(), AudioSession::mixWithOthers);
    EXPECT_EQ(session.mode(), AudioSession::Mode::measurement);

    session.setFailure(AudioSession::Step::activation, std::nullopt);
    EXPECT_TRUE(session.setActive(true));
    EXPECT_TRUE(session.isActive());

    Microphone::shared().setUnavailable("Input unavailable");
    AudioEngine other;
    EXPECT_FALSE(other.start(&error));
    EXPECT_EQ(error, "Input unavailable");
    EXPECT_FALSE(other.isRunning());
    advance(1);
    EXPECT_EQ(other.deliveredBuffers(), 0u);
}

TEST_F(SpeechTest, PermissionsPromptOnceAndLocalesAreThePlatforms) {
    auto& session = AudioSession::sharedInstance();
    session.setRecordPermissionAnswer(false);
    std::vector<bool> mic;
    session.requestRecordPermission([&](bool granted) { mic.push_back(granted); });
    session.setRecordPermissionAnswer(true);
    session.requestRecordPermission([&](bool granted) { mic.push_back(granted); });
    EXPECT_TRUE(mic.empty());
    drain();
    EXPECT_EQ(mic, (std::vector<bool>{false, false}));
    EXPECT_EQ(session.permissionPromptCount(), 1);

    SpeechRecognizer::setAuthorizationAnswer(SpeechAuthorizationStatus::denied);
    std::vector<SpeechAuthorizationStatus> statuses;
    SpeechRecognizer::requestAuthorization([&](auto s) { statuses.push_back(s); });
    drain();
    EXPECT_EQ(statuses, std::vector<SpeechAuthorizationStatus>{SpeechAuthorizationStatus::denied});
    EXPECT_EQ(SpeechRecognizer::authorizationStatus(), SpeechAuthorizationStatus::denied);

    for (const char* locale : {"he-IL", "en-US", "nl-NL"}) {
        auto r = SpeechRecognizer::create(locale);
        ASSERT_NE(r, nullptr) << locale;
        EXPECT_EQ(r->localeIdentifier(), locale);
    }
    for (const char* locale : {"ru-RU", "en", ""}) EXPECT_EQ(SpeechRecognizer::create(locale), nullptr) << locale;
}

}  // namespace
}  // namespace kartova::speech
