#include "speech/SpeechRecognizer.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <algorithm>
#include <deque>

namespace kartova::speech {
namespace {

const std::vector<std::string> kDefaultLocales{"he-IL", "en-US", "nl-NL"};

struct Platform {
    std::mutex mutex;
    SpeechAuthorizationStatus status = SpeechAuthorizationStatus::notDetermined;
    SpeechAuthorizationStatus answer = SpeechAuthorizationStatus::authorized;
    std::vector<std::string> locales = kDefaultLocales;
    bool available = true;
    std::deque<SpeechRecognizer::Utterance> utterances;
    int started = 0;

    void reset() {
        std::lock_guard lock(mutex);
        status = SpeechAuthorizationStatus::notDetermined;
        answer = SpeechAuthorizationStatus::authorized;
        locales = kDefaultLocales;
        available = true;
        utterances.clear();
        started = 0;
    }
};

Platform& platform() {
    static Platform* instance = [] {
        auto* made = new Platform;
        foundation::registerSharedInstanceReset("speech.SpeechRecognizer", [made] { made->reset(); });
        return made;
    }();
    return *instance;
}

SpeechRecognitionResult resultOf(std::string text, bool isFinal) {
    return SpeechRecognitionResult{SpeechTranscription{std::move(text)}, isFinal};
}

}  // namespace

// --- Request ------------------------------------------------------------------------------

bool SpeechAudioBufferRecognitionRequest::shouldReportPartialResults() const {
    std::lock_guard lock(mutex_);
    return partials_;
}

void SpeechAudioBufferRecognitionRequest::setShouldReportPartialResults(bool report) {
    std::lock_guard lock(mutex_);
    partials_ = report;
}

void SpeechAudioBufferRecognitionRequest::append(const AudioPCMBuffer&) {
    std::lock_guard lock(mutex_);
    if (!ended_) ++buffers_;
}

void SpeechAudioBufferRecognitionRequest::endAudio() {
    std::function<void()> onEnd;
    {
        std::lock_guard lock(mutex_);
        if (ended_) return;
        ended_ = true;
        onEnd = std::move(onEnd_);
        onEnd_ = nullptr;
    }
    if (onEnd) onEnd();
}

bool SpeechAudioBufferRecognitionRequest::isAudioEnded() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

std::size_t SpeechAudioBufferRecognitionRequest::appendedBuffers() const {
    std::lock_guard lock(mutex_);
    return buffers_;
}

// --- Task ---------------------------------------------------------------------------------

void SpeechRecognitionTask::cancel() {
    std::lock_guard lock(mutex_);
    if (state_ != State::completed) state_ = State::canceling;
}

void SpeechRecognitionTask::finish() {
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::running) state_ = State::finishing;
        request = request_.lock();
    }
    if (request) request->endAudio();
}

SpeechRecognitionTask::State SpeechRecognitionTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool SpeechRecognitionTask::isCancelled() const { return state() == State::canceling; }

// --- Recogniser ---------------------------------------------------------------------------

SpeechAuthorizationStatus SpeechRecognizer::authorizationStatus() {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    return p.status;
}

void SpeechRecognizer::requestAuthorization(std::function<void(SpeechAuthorizationStatus)> handler) {
    auto& p = platform();
    SpeechAuthorizationStatus status;
    {
        std::lock_guard lock(p.mutex);
        if (p.status == SpeechAuthorizationStatus::notDetermined) p.status = p.answer;
        status = p.status;
    }
    if (handler) dispatch::MainQueue::shared().async([handler = std::move(handler), status] { handler(status); });
}

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::create(const std::string& localeIdentifier) {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    if (std::find(p.locales.begin(), p.locales.end(), localeIdentifier) == p.locales.end()) return nullptr;
    return std::make_shared<SpeechRecognizer>(localeIdentifier);
}

std::vector<std::string> SpeechRecognizer::supportedLocales() {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    return p.locales;
}

bool SpeechRecognizer::isAvailable() const {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    return p.available;
}

std::shared_ptr<SpeechRecognitionTask> SpeechRecognizer::recognitionTask(
    const std::shared_ptr<SpeechAudioBufferRecognitionRequest>& request, ResultHandler handler) {
    auto task = std::make_shared<SpeechRecognitionTask>();
    task->request_ = request;
    std::optional<Utterance> utterance;
    bool available = false;
    {
        auto& p = platform();
        std::lock_guard lock(p.mutex);
        ++p.started;
        available = p.available;
        if (available && !p.utterances.empty()) {
            utterance = std::move(p.utterances.front());
            p.utterances.pop_front();
        }
    }
    auto shared = std::make_shared<ResultHandler>(std::move(handler));
    std::weak_ptr<SpeechRecognitionTask> weakTask = task;
    std::weak_ptr<SpeechAudioBufferRecognitionRequest> weakRequest = request;
    auto& main = dispatch::MainQueue::shared();

    const auto live = [weakTask] {
        auto t = weakTask.lock();
        if (!t) return false;
        const auto state = t->state();
        return state == SpeechRecognitionTask::State::running || state == SpeechRecognitionTask::State::finishing;
    };

    if (utterance && request->shouldReportPartialResults()) {
        for (const auto& partial : utterance->partials) {
            main.asyncAfter(partial.at, [live, weakRequest, shared, text = partial.text] {
                auto r = weakRequest.lock();
                if (!r || r->isAudioEnded() || !live() || !*shared) return;
                (*shared)(resultOf(text, false), std::nullopt);
            });
        }
    }

    std::optional<std::string> finalText;
    if (utterance) {
        finalText = utterance->finalText;
        if (!finalText && !utterance->partials.empty()) finalText = utterance->partials.back().text;
    }
    auto onEnd = [live, weakTask, shared, finalText, available] {
        dispatch::MainQueue::shared().async([live, weakTask, shared, finalText, available] {
            if (!live()) return;
            if (auto t = weakTask.lock()) {
                std::lock_guard lock(t->mutex_);
                t->state_ = SpeechRecognitionTask::State::completed;
            }
            if (!*shared) return;
            if (!available) {
                (*shared)(std::nullopt, std::string("Speech recognition is not available"));
            } else if (finalText) {
                (*shared)(resultOf(*finalText, true), std::nullopt);
            } else {
                (*shared)(std::nullopt, std::string("No speech detected"));
            }
        });
    };
    bool endedAlready = false;
    {
        std::lock_guard lock(request->mutex_);
        endedAlready = request->ended_;
        if (!endedAlready) request->onEnd_ = onEnd;
    }
    if (endedAlready) onEnd();
    return task;
}

void SpeechRecognizer::setAuthorizationAnswer(SpeechAuthorizationStatus status) {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    p.answer = status;
}

void SpeechRecognizer::setAuthorizationStatus(SpeechAuthorizationStatus status) {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    p.status = status;
}

void SpeechRecognizer::setSupportedLocales(std::vector<std::string> locales) {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    p.locales = std::move(locales);
}

void SpeechRecognizer::setAvailable(bool available) {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    p.available = available;
}

void SpeechRecognizer::scriptUtterance(Utterance utterance) {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    p.utterances.push_back(std::move(utterance));
}

int SpeechRecognizer::startedTasks() {
    auto& p = platform();
    std::lock_guard lock(p.mutex);
    return p.started;
}

}  // namespace kartova::speech
