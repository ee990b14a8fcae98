#include "speech/AudioSession.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

namespace kartova::speech {

AudioSession& AudioSession::sharedInstance() {
    static AudioSession* instance = [] {
        auto* made = new AudioSession;
        foundation::registerSharedInstanceReset("speech.AudioSession", [made] { made->reset(); });
        return made;
    }();
    return *instance;
}

AudioSession::RecordPermission AudioSession::recordPermission() const {
    std::lock_guard lock(mutex_);
    return permission_;
}

void AudioSession::requestRecordPermission(std::function<void(bool)> completion) {
    bool granted = false;
    {
        std::lock_guard lock(mutex_);
        if (permission_ == RecordPermission::undetermined) {
            ++prompts_;
            permission_ = permissionAnswer_ ? RecordPermission::granted : RecordPermission::denied;
        }
        granted = permission_ == RecordPermission::granted;
    }
    if (completion) dispatch::MainQueue::shared().async([completion = std::move(completion), granted] { completion(granted); });
}

bool AudioSession::fails(Step step, std::string* error) const {
    const auto& failure = failures_[static_cast<int>(step)];
    if (!failure) return false;
    if (error) *error = *failure;
    return true;
}

bool AudioSession::setCategory(Category category, unsigned options, std::string* error) {
    std::lock_guard lock(mutex_);
    if (fails(Step::category, error)) return false;
    category_ = category;
    options_ = options;
    return true;
}

bool AudioSession::setMode(Mode mode, std::string* error) {
    std::lock_guard lock(mutex_);
    if (fails(Step::mode, error)) return false;
    mode_ = mode;
    return true;
}

bool AudioSession::setActive(bool active, std::string* error) {
    std::lock_guard lock(mutex_);
    if (fails(Step::activation, error)) return false;
    active_ = active;
    return true;
}

AudioSession::Category AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

unsigned AudioSession::categoryOptions() const {
    std::lock_guard lock(mutex_);
    return options_;
}

AudioSession::Mode AudioSession::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void AudioSession::setRecordPermissionAnswer(bool granted) {
    std::lock_guard lock(mutex_);
    permissionAnswer_ = granted;
}

void AudioSession::setRecordPermission(RecordPermission permission) {
    std::lock_guard lock(mutex_);
    permission_ = permission;
}

void AudioSession::setFailure(Step step, std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    failures_[static_cast<int>(step)] = std::move(error);
}

int AudioSession::permissionPromptCount() const {
    std::lock_guard lock(mutex_);
    return prompts_;
}

void AudioSession::reset() {
    std::lock_guard lock(mutex_);
    permission_ = RecordPermission::undetermined;
    permissionAnswer_ = true;
    prompts_ = 0;
    category_ = Category::soloAmbient;
    options_ = none;
    mode_ = Mode::defaultMode;
    active_ = false;
    for (auto& f : failures_) f.reset();
}

}  // namespace kartova::speech
