#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace kartova::speech {

/// The application's audio session: the microphone permission and the category, mode and
/// activation a recording needs. Each of those three steps can be scripted to fail. Thread-safe.
class AudioSession {
public:
    enum class RecordPermission { undetermined, denied, granted };
    enum class Category { ambient, soloAmbient, playback, record, playAndRecord };
    enum CategoryOptions : unsigned { none = 0, mixWithOthers = 1u << 0, duckOthers = 1u << 1, allowBluetooth = 1u << 2,
                                      defaultToSpeaker = 1u << 3 };
    enum class Mode { defaultMode, voiceChat, measurement, videoRecording, spokenAudio };
    enum class Step { category, mode, activation };

    /// The process's session; reset with the shared instances.
    static AudioSession& sharedInstance();

    RecordPermission recordPermission() const;
    /// Prompts only while undetermined (answering the scripted answer, granted by default); the
    /// completion runs later on the main queue.
    void requestRecordPermission(std::function<void(bool granted)> completion);

    bool setCategory(Category category, unsigned options, std::string* error = nullptr);
    bool setMode(Mode mode, std::string* error = nullptr);
    bool setActive(bool active, std::string* error = nullptr);

    Category category() const;
    unsigned categoryOptions() const;
    Mode mode() const;
    bool isActive() const;

    // --- Scripting (tests) ------------------------------------------------------------------
    void setRecordPermissionAnswer(bool granted);
    void setRecordPermission(RecordPermission permission);
    /// The given step fails with `error` until cleared with nullopt.
    void setFailure(Step step, std::optional<std::string> error);
    int permissionPromptCount() const;

    void reset();

private:
    AudioSession() = default;
    bool fails(Step step, std::string* error) const;

    mutable std::mutex mutex_;
    RecordPermission permission_ = RecordPermission::undetermined;
    bool permissionAnswer_ = true;
    int prompts_ = 0;
    Category category_ = Category::soloAmbient;
    unsigned options_ = none;
    Mode mode_ = Mode::defaultMode;
    bool active_ = false;
    std::optional<std::string> failures_[3];
};

}  // namespace kartova::speech
