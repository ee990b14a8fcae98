#include "kartova/shelfparts/search/VoiceManager.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/config/LanguageCodes.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/FormatCharacters.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "speech/AudioEngine.hpp"
#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"
#include "ui/controllers/AlertController.hpp"


#include <algorithm>
#include <any>
#include <cctype>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace kartova {
namespace {

constexpr std::array<const char*, 3> kVoiceManagerLocales{"he-IL", "en-US", "nl-NL"};

std::string voiceManagerLowercased(std::string text) {
    // The recogniser's transcript; ASCII letters fold here, other scripts have no case or keep it.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return text;
}

}  // namespace

std::optional<SpokenRichContent> findSpokenRichContent(std::string_view words) {
    auto cleaned = withoutFormatCharacters(words);
    const auto index = Manager::richContentIndexWithContentTitle(cleaned);
    if (!index) return std::nullopt;
    return SpokenRichContent{std::move(cleaned), static_cast<int>(*index) + 1};
}

std::shared_ptr<ui::AlertController> makeMicrophoneRefusedAlert(bool declineCancels) {
    auto& resources = ResourceManager::shared();
    auto alert = ui::AlertController::make(resources.LocalizedStringBy(keys::text::Buttons::noPermissionMicrophoneAlertTitle),
                                           resources.LocalizedStringBy(keys::text::Buttons::noPermissionMicrophoneAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(keys::text::Buttons::noPermissionMicrophoneAlertAction),
                                           ui::AlertAction::Style::defaultStyle,
                                           [](ui::AlertAction&) { Utilities::openSettings(""); }));
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(keys::text::Buttons::noPermissionMicrophoneAlertNo),
                                           declineCancels ? ui::AlertAction::Style::cancel : ui::AlertAction::Style::destructive));
    return alert;
}

std::shared_ptr<VoiceManager> VoiceManager::create() {
    auto manager = std::make_shared<VoiceManager>();
    std::weak_ptr<VoiceManager> weak = manager;
    manager->localeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        changeLocaleNotification, [weak](const foundation::Notification& notification) {
            if (const auto self = weak.lock()) self->changeRecognitionLang(notification);
        });
    return manager;
}

VoiceManager::VoiceManager() : audioEngine_(std::make_unique<speech::AudioEngine>()) {
    setRecognizer("en-US");
    const auto languages = PlatformLanguagesCodes();
    std::optional<std::string> mapped;
    if (!languages.empty()) mapped = getCorrectLangcode(toString(languages.front()));
    setRecognizer(mapped ? *mapped : currentLocale());
}

VoiceManager::~VoiceManager() {
    if (timer_) timer_->invalidate();
}

std::optional<std::string> VoiceManager::getCorrectLangcode(std::string_view code) {
    for (const char* locale : kVoiceManagerLocales) {
        if (std::string_view(locale).find(code) != std::string_view::npos) return std::string(locale);
    }
    return std::nullopt;
}

std::string VoiceManager::currentLocale() {
    const auto saved = Manager::defaultsGetAny(localeDefaultsKey, DataStorageIdentificators::data);
    if (saved && saved->is_string()) return saved->get<std::string>();
    return "en-US";
}

double VoiceManager::levelForPeak(float peak) {
    if (peak <= 0) return 0;
    const float level = std::max(0.0F, 2.0F * std::log10(peak) + 0.9F + 2.0F);
    return std::fabs(level);
}

std::optional<std::string> VoiceManager::recognizerLocale() const {
    if (!speechRecognizer_) return std::nullopt;
    return speechRecognizer_->localeIdentifier();
}

void VoiceManager::setRecognizer(const std::string& locale) {
    locale_ = locale;
    speechRecognizer_ = speech::SpeechRecognizer::create(locale);
}

void VoiceManager::changeLanguage() { setRecognizer(PlatformActiveUILanguageCode()); }

void VoiceManager::changeRecognitionLang(const foundation::Notification& notification) {
    const auto* locale = std::any_cast<std::string>(&notification.payload());
    if (!locale || locale->empty()) return;
    Manager::defaultsSave(Json(*locale), localeDefaultsKey, DataStorageIdentificators::data);
    setRecognizer(*locale);
}

void VoiceManager::tellDelegate(const std::function<void(VoiceManagerDelegate&)>& call) {
    if (const auto receiver = delegate_.lock()) call(*receiver);
}

void VoiceManager::shortRecognition(VoiceManagerState state, bool fromLongPress) {
    state_ = state;
    tellDelegate([](VoiceManagerDelegate& d) { d.speechKitActivateAnimation(); });
    if (state != VoiceManagerState::stopped && audioEngine_->isRunning()) {
        stopRecording();
        tellDelegate([](VoiceManagerDelegate& d) { d.speechKitDeactivateAnimation(); });
        return;
    }
    std::weak_ptr<VoiceManager> weak = weak_from_this();
    speech::AudioSession::sharedInstance().requestRecordPermission([weak, fromLongPress](bool granted) {
        dispatch::MainQueue::shared().async([weak, fromLongPress, granted] {
            const auto self = weak.lock();
            if (!self) return;
            if (!granted) {
                self->tellDelegate([](VoiceManagerDelegate& d) {
                    d.showAlert();
                    d.speechKitDeactivateAnimation();
                });
                return;
            }
            speech::SpeechRecognizer::requestAuthorization([weak, fromLongPress](speech::SpeechAuthorizationStatus status) {
                dispatch::MainQueue::shared().async([weak, fromLongPress, status] {
                    const auto self = weak.lock();
                    if (!self) return;
                    const bool authorized = status == speech::SpeechAuthorizationStatus::authorized;
                    if (const auto events = KovaEventManager::current()) {
                        events->permissionRequest(Json{{"left_product_id", "speech_recognizer"},
                                                       {"permission_result", authorized ? "approved" : "denied"}});
                    }
                    if (!authorized) {
                        self->tellDelegate([](VoiceManagerDelegate& d) {
                            d.showAlert();
                            d.speechKitDeactivateAnimation();
                        });
                        return;
                    }
                    Utilities::print("startRecording");
                    if (const auto events = KovaEventManager::current()) events->startListening();
                    self->startRecording(fromLongPress);
                });
            });
        });
    });
}

void VoiceManager::startRecording(bool fromLongPress) {
    if (recognitionTask_) {
        recognitionTask_->cancel();
        recognitionTask_->finish();
        recognitionTask_ = nullptr;
        if (timer_) timer_->invalidate();
    }
    if (audioEngine_->isRunning()) {
        stopRecording();
        return;
    }
    auto& session = speech::AudioSession::sharedInstance();
    std::string error;
    if (!session.setCategory(speech::AudioSession::Category::playAndRecord, speech::AudioSession::mixWithOthers, &error) ||
        !session.setMode(speech::AudioSession::Mode::measurement, &error) || !session.setActive(true, &error)) {
        stopRecording();
        return;
    }
    request_ = speech::SpeechAudioBufferRecognitionRequest::create();
    request_->setShouldReportPartialResults(true);
    std::weak_ptr<VoiceManager> weak = weak_from_this();
    if (speechRecognizer_) {
        recognitionTask_ = speechRecognizer_->recognitionTask(
            request_, [weak, fromLongPress](const std::optional<speech::SpeechRecognitionResult>& result,
                                           const std::optional<std::string>& /*error*/) {
                if (!result) return;
                auto words = voiceManagerLowercased(result->bestTranscription.formattedString);
                dispatch::MainQueue::shared().async([weak, fromLongPress, words = std::move(words)] {
                    const auto self = weak.lock();
                    if (!self) return;
                    // A tap recording that has ended delivers nothing more.
                    if (self->state_ == VoiceManagerState::stopped && !fromLongPress) return;
                    self->tellDelegate([&](VoiceManagerDelegate& d) { d.speechKitDetected(words, fromLongPress); });
                });
            });
    }
    silentBuffers_->store(0);
    auto& input = audioEngine_->inputNode();
    const auto request = request_;
    const auto silent = silentBuffers_;
    input.installTap(0, bufferSize, input.inputFormat(0),
                     [weak, request, silent, fromLongPress](const speech::AudioPCMBuffer& buffer, dispatch::TimeInterval) {
                         request->append(buffer);
                         const float peak = speech::peakMagnitude(
                             std::span<const float>(buffer.floatChannelData(0), buffer.frameLength()));
                         const double level = levelForPeak(peak);
                         if (level == 0) {
                             silent->fetch_add(1);
                         } else {
                             silent->store(0);
                         }
                         dispatch::MainQueue::shared().async([weak, silent, fromLongPress, level] {
                             const auto self = weak.lock();
                             if (!self) return;
                             if (!fromLongPress && silent->load() >= zeroVolumesMax) {
                                 self->stopRecording();
                                 return;
                             }
                             if (self->state_ == VoiceManagerState::stopped) return;
                             self->tellDelegate([level](VoiceManagerDelegate& d) { d.speechKitPollVolume(level); });
                         });
                     });
    audioEngine_->prepare();
    if (!audioEngine_->start(&error)) {
        stopRecording();
        return;
    }
    if (fromLongPress) return;
    timer_ = dispatch::Timer::scheduled(timeoutTime, false, [weak](dispatch::Timer& timer) {
        const auto self = weak.lock();
        if (self && timer.isValid()) self->stopRecording();
    });
}

void VoiceManager::stop() { stopRecording(); }

void VoiceManager::stopRecording() {
    if (state_ == VoiceManagerState::stopped) return;
    tellDelegate([](VoiceManagerDelegate& d) { d.speechKitDidStop(); });
    if (const auto events = KovaEventManager::current()) events->stopListening();
    if (request_) request_->endAudio();
    auto& input = audioEngine_->inputNode();
    if (input.hasTap(0)) input.removeTap(0);
    audioEngine_->stop();
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    request_ = nullptr;
    // Recording switched the shared session to play-and-record; left active it would keep
    // later playback (videos) on the receiver route.
    auto& session = speech::AudioSession::sharedInstance();
    if (session.isActive()) session.setActive(false);
    tellDelegate([](VoiceManagerDelegate& d) { d.speechKitDeactivateAnimation(); });
    state_ = VoiceManagerState::stopped;
}

}  // namespace kartova
