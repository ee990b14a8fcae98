#pragma once

#include "foundation/NotificationCenter.hpp"
#include "ui/core/UiForward.hpp"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova::dispatch {
class Timer;
}
namespace kartova::speech {
class AudioEngine;
class SpeechAudioBufferRecognitionRequest;
class SpeechRecognitionTask;
class SpeechRecognizer;
}  // namespace kartova::speech

namespace kartova {

/// The alert every voice search shows when the microphone or speech recognition is refused:
/// open the settings, or decline (a cancel action where `declineCancels`, else destructive).
std::shared_ptr<ui::AlertController> makeMicrophoneRefusedAlert(bool declineCancels);

/// A rich content a voice look-up found by its title.
struct SpokenRichContent {
    /// The words as matched: without their format characters.
    std::string words;
    /// Its page in the rich content pager, which counts from 1.
    int page = 0;
};
/// The voice look-up of a content for the shelf's microphone and the rich content bars': the
/// spoken words, without format characters, against the contents' titles. None when no title
/// matches.
std::optional<SpokenRichContent> findSpokenRichContent(std::string_view words);

/// The area a recording was started from.
enum class VoiceManagerState { multishelf, richcontent, shelf, stopped };

/// What the voice manager tells its owner, always on the main thread. Every member is optional.
class VoiceManagerDelegate {
public:
    virtual ~VoiceManagerDelegate() = default;
    /// A running recording is being stopped, before anything is torn down.
    virtual void speechKitDidStop() {}
    /// Every transcript, partial or final, lower-cased; `forceShelf` is the long-press flag.
    virtual void speechKitDetected(const std::string& /*words*/, bool /*forceShelf*/) {}
    virtual void speechKitActivateAnimation() {}
    virtual void speechKitDeactivateAnimation() {}
    /// Once per audio buffer while recording: 0 (silence) to 2.9 (full scale).
    virtual void speechKitPollVolume(double /*volumeLevel*/) {}
    /// The microphone or speech recognition was refused.
    virtual void showAlert() {}
};

/// Turns the shopper's speech into text for voice search: one recogniser of one locale, the
/// microphone fed into a live recognition request, a time limit and a silence detector. A
/// tap-started recording ends after 8 s or at the 16th silent buffer in a row; a long-press one
/// runs until stop(). Main thread.
class VoiceManager : public std::enable_shared_from_this<VoiceManager> {
public:
    static constexpr double timeoutTime = 8.0;
    static constexpr int zeroVolumesMax = 16;
    static constexpr std::uint32_t bufferSize = 1024;
    static constexpr const char* changeLocaleNotification = "SpeechChangeLocaleNotification";
    static constexpr const char* localeDefaultsKey = "SpeechRecognitionLocaleDefaultsKey";

    static std::shared_ptr<VoiceManager> create();
    VoiceManager();
    ~VoiceManager();

    /// The recognition locale of a two-letter language code ("he" -> "he-IL"), or none.
    static std::optional<std::string> getCorrectLangcode(std::string_view code);
    /// The saved recognition locale, "en-US" when none is saved.
    static std::string currentLocale();
    /// The level of a buffer's peak magnitude: max(0, 2 log10(peak) + 2.9).
    static double levelForPeak(float peak);

    void delegate(std::weak_ptr<VoiceManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    /// Starts a recording for an area, or stops the running one (a second press).
    void shortRecognition(VoiceManagerState state, bool fromLongPress);
    /// Stops the running recording; nothing without one.
    void stop();
    /// A recogniser for the platform's interface language, unmapped.
    void changeLanguage();

    VoiceManagerState state() const { return state_; }
    /// The recogniser's locale; none when the platform has no recogniser for it.
    std::optional<std::string> recognizerLocale() const;

private:
    void setRecognizer(const std::string& locale);
    void changeRecognitionLang(const foundation::Notification& notification);
    void startRecording(bool fromLongPress);
    void stopRecording();
    void tellDelegate(const std::function<void(VoiceManagerDelegate&)>& call);

    std::shared_ptr<speech::SpeechRecognizer> speechRecognizer_;
    std::string locale_;
    std::shared_ptr<speech::SpeechAudioBufferRecognitionRequest> request_;
    std::shared_ptr<speech::SpeechRecognitionTask> recognitionTask_;
    std::unique_ptr<speech::AudioEngine> audioEngine_;
    std::shared_ptr<dispatch::Timer> timer_;
    VoiceManagerState state_ = VoiceManagerState::stopped;
    std::weak_ptr<VoiceManagerDelegate> delegate_;
    std::shared_ptr<std::atomic<int>> silentBuffers_ = std::make_shared<std::atomic<int>>(0);
    foundation::NotificationObserver localeObserver_;
};

}  // namespace kartova
