#pragma once

#include "dispatch/Clock.hpp"
#include "speech/AudioEngine.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova::speech {

enum class SpeechAuthorizationStatus { notDetermined, denied, restricted, authorized };

struct SpeechTranscription {
    std::string formattedString;
};

struct SpeechRecognitionResult {
    SpeechTranscription bestTranscription;
    bool isFinal = false;
};

/// Live audio handed to a recogniser. Buffers may be appended from any thread.
class SpeechAudioBufferRecognitionRequest {
public:
    static std::shared_ptr<SpeechAudioBufferRecognitionRequest> create() {
        return std::make_shared<SpeechAudioBufferRecognitionRequest>();
    }

    bool shouldReportPartialResults() const;
    void setShouldReportPartialResults(bool report);
    void append(const AudioPCMBuffer& buffer);
    /// No more audio: the recogniser then gives its final result.
    void endAudio();
    bool isAudioEnded() const;
    std::size_t appendedBuffers() const;

private:
    friend class SpeechRecognizer;
    mutable std::mutex mutex_;
    bool partials_ = true;
    bool ended_ = false;
    std::size_t buffers_ = 0;
    std::function<void()> onEnd_;
};

class SpeechRecognitionTask {
public:
    enum class State { running, finishing, canceling, completed };

    /// Nothing more reaches the handler.
    void cancel();
    /// Ends the audio; the final result still comes.
    void finish();
    State state() const;
    bool isCancelled() const;

private:
    friend class SpeechRecognizer;
    mutable std::mutex mutex_;
    State state_ = State::running;
    std::weak_ptr<SpeechAudioBufferRecognitionRequest> request_;
};

/// Recognises speech of one locale. What the shopper says is scripted (scriptUtterance): each
/// new task takes the next utterance; its partial transcripts come at their offsets (seconds
/// after the task started, on the main queue's clock) while the audio lasts, and the final one
/// once the request's audio ends. A task with nothing scripted ends with an error. Results are
/// handed to the handler on the main queue.
class SpeechRecognizer {
public:
    using ResultHandler =
        std::function<void(const std::optional<SpeechRecognitionResult>& result, const std::optional<std::string>& error)>;

    struct Partial {
        dispatch::TimeInterval at;
        std::string text;
    };
    struct Utterance {
        std::vector<Partial> partials;
        /// The final transcript; the last partial's text when absent.
        std::optional<std::string> finalText;
    };

    static SpeechAuthorizationStatus authorizationStatus();
    /// Prompts only while notDetermined; the handler runs later on the main queue.
    static void requestAuthorization(std::function<void(SpeechAuthorizationStatus)> handler);

    /// nullptr for a locale the platform cannot recognise (he-IL, en-US and nl-NL by default).
    static std::shared_ptr<SpeechRecognizer> create(const std::string& localeIdentifier);
    static std::vector<std::string> supportedLocales();

    const std::string& localeIdentifier() const { return locale_; }
    bool isAvailable() const;

    std::shared_ptr<SpeechRecognitionTask> recognitionTask(const std::shared_ptr<SpeechAudioBufferRecognitionRequest>& request,
                                                           ResultHandler handler);

    // --- Scripting (tests) ----------------------------------------------------------------
    static void setAuthorizationAnswer(SpeechAuthorizationStatus status);
    static void setAuthorizationStatus(SpeechAuthorizationStatus status);
    static void setSupportedLocales(std::vector<std::string> locales);
    static void setAvailable(bool available);
    static void scriptUtterance(Utterance utterance);
    /// Tasks started since the last reset.
    static int startedTasks();

    explicit SpeechRecognizer(std::string locale) : locale_(std::move(locale)) {}

private:
    std::string locale_;
};

}  // namespace kartova::speech
