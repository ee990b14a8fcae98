#pragma once

#include "dispatch/Clock.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kartova::dispatch {
class Timer;
}

namespace kartova::speech {

struct AudioFormat {
    double sampleRate = 44100;
    int channelCount = 1;
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

/// Float samples, one array per channel, `frameLength` of them valid.
class AudioPCMBuffer {
public:
    AudioPCMBuffer(AudioFormat format, std::uint32_t frameCapacity);

    const AudioFormat& format() const { return format_; }
    std::uint32_t frameCapacity() const { return capacity_; }
    std::uint32_t frameLength() const { return length_; }
    void setFrameLength(std::uint32_t length);
    float* floatChannelData(int channel) { return channels_.at(static_cast<std::size_t>(channel)).data(); }
    const float* floatChannelData(int channel) const { return channels_.at(static_cast<std::size_t>(channel)).data(); }

private:
    AudioFormat format_;
    std::uint32_t capacity_;
    std::uint32_t length_ = 0;
    std::vector<std::vector<float>> channels_;
};

/// The largest magnitude among `samples` (0 for none): the vector routine the level meter uses.
float peakMagnitude(std::span<const float> samples);

/// What the microphone will hear, scripted by a test. Samples queue up in order; once they run
/// out the room is silent. Thread-safe.
class Microphone {
public:
    static Microphone& shared();

    /// A 440 Hz tone of peak `amplitude` lasting `seconds` at the input's sample rate.
    void speak(double seconds, float amplitude);
    void silence(double seconds);
    void push(std::span<const float> samples);
    /// Takes the next `count` samples (zero-filled when the script runs out).
    void read(std::span<float> out);
    std::size_t pendingSamples() const;

    /// While set, an engine using the microphone fails to start with this error.
    void setUnavailable(std::optional<std::string> error);
    std::optional<std::string> unavailable() const;

    void reset();

private:
    Microphone() = default;
    mutable std::mutex mutex_;
    std::deque<float> samples_;
    std::optional<std::string> unavailable_;
};

/// The microphone's node of an engine: one tap per bus receives every buffer while the engine runs.
class AudioInputNode {
public:
    using TapBlock = std::function<void(const AudioPCMBuffer& buffer, dispatch::TimeInterval when)>;

    AudioFormat inputFormat(int bus) const;
    AudioFormat outputFormat(int bus) const { return inputFormat(bus); }
    /// Throws std::logic_error when the bus already has a tap (as the platform raises).
    void installTap(int bus, std::uint32_t bufferSize, AudioFormat format, TapBlock block);
    void removeTap(int bus);
    bool hasTap(int bus) const;

private:
    friend class AudioEngine;
    struct Tap {
        std::uint32_t bufferSize;
        AudioFormat format;
        std::shared_ptr<TapBlock> block;
    };
    mutable std::mutex mutex_;
    std::optional<Tap> tap_;
};

/// Pulls the microphone in buffers of the tap's size, on the main queue's clock: while running,
/// a buffer of N frames is delivered every N / sampleRate seconds (1024 frames at 44.1 kHz:
/// about 23 ms), so tests move time instead of waiting for sound.
class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioInputNode& inputNode() { return input_; }
    void prepare();
    /// False (with `error`) while the microphone is unavailable. Call on the main thread.
    bool start(std::string* error = nullptr);
    void stop();
    bool isRunning() const;
    /// Buffers delivered since the engine was made.
    std::size_t deliveredBuffers() const { return delivered_; }

private:
    void deliverBuffer();

    AudioInputNode input_;
    std::shared_ptr<dispatch::Timer> timer_;
    std::size_t delivered_ = 0;
    bool prepared_ = false;
};

}  // namespace kartova::speech
