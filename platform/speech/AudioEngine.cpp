#include "speech/AudioEngine.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "foundation/SharedInstances.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kartova::speech {
namespace {
constexpr double kInputSampleRate = 44100;
constexpr std::uint32_t kDefaultBufferSize = 1024;
}  // namespace

AudioPCMBuffer::AudioPCMBuffer(AudioFormat format, std::uint32_t frameCapacity)
    : format_(format), capacity_(frameCapacity),
      channels_(static_cast<std::size_t>(std::max(format.channelCount, 1)), std::vector<float>(frameCapacity, 0.0f)) {}

void AudioPCMBuffer::setFrameLength(std::uint32_t length) { length_ = std::min(length, capacity_); }

float peakMagnitude(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// --- Microphone ---------------------------------------------------------------------------

Microphone& Microphone::shared() {
    static Microphone* instance = [] {
        auto* made = new Microphone;
        foundation::registerSharedInstanceReset("speech.Microphone", [made] { made->reset(); });
        return made;
    }();
    return *instance;
}

void Microphone::speak(double seconds, float amplitude) {
    const auto count = static_cast<std::size_t>(std::max(0.0, seconds) * kInputSampleRate);
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < count; ++i) {
        // A sine whose phase starts a quarter turn in, so every buffer meets its peak.
        samples_.push_back(amplitude * static_cast<float>(std::cos(2 * std::numbers::pi * 440.0 * i / kInputSampleRate)));
    }
}

void Microphone::silence(double seconds) {
    const auto count = static_cast<std::size_t>(std::max(0.0, seconds) * kInputSampleRate);
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), count, 0.0f);
}

void Microphone::push(std::span<const float> samples) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

void Microphone::read(std::span<float> out) {
    std::lock_guard lock(mutex_);
    for (auto& s : out) {
        if (samples_.empty()) {
            s = 0;
        } else {
            s = samples_.front();
            samples_.pop_front();
        }
    }
}

std::size_t Microphone::pendingSamples() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
}

void Microphone::setUnavailable(std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    unavailable_ = std::move(error);
}

std::optional<std::string> Microphone::unavailable() const {
    std::lock_guard lock(mutex_);
    return unavailable_;
}

void Microphone::reset() {
    std::lock_guard lock(mutex_);
    samples_.clear();
    unavailable_.reset();
}

// --- AudioInputNode -----------------------------------------------------------------------

AudioFormat AudioInputNode::inputFormat(int) const { return AudioFormat{kInputSampleRate, 1}; }

void AudioInputNode::installTap(int, std::uint32_t bufferSize, AudioFormat format, TapBlock block) {
    std::lock_guard lock(mutex_);
    if (tap_) throw std::logic_error("the bus already has a tap");
    tap_ = Tap{bufferSize == 0 ? kDefaultBufferSize : bufferSize, format,
               std::make_shared<TapBlock>(std::move(block))};
}

void AudioInputNode::removeTap(int) {
    std::lock_guard lock(mutex_);
    tap_.reset();
}

bool AudioInputNode::hasTap(int) const {
    std::lock_guard lock(mutex_);
    return tap_.has_value();
}

// --- AudioEngine --------------------------------------------------------------------------

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() { stop(); }

void AudioEngine::prepare() { prepared_ = true; }

bool AudioEngine::start(std::string* error) {
    if (timer_) return true;
    if (auto failure = Microphone::shared().unavailable()) {
        if (error) *error = *failure;
        return false;
    }
    prepared_ = true;
    std::uint32_t frames = kDefaultBufferSize;
    {
        std::lock_guard lock(input_.mutex_);
        if (input_.tap_) frames = input_.tap_->bufferSize;
    }
    timer_ = dispatch::Timer::scheduled(frames / kInputSampleRate, true, [this](dispatch::Timer&) { deliverBuffer(); });
    return true;
}

void AudioEngine::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

bool AudioEngine::isRunning() const { return timer_ != nullptr; }

void AudioEngine::deliverBuffer() {
    std::optional<AudioInputNode::Tap> tap;
    {
        std::lock_guard lock(input_.mutex_);
        tap = input_.tap_;
    }
    const std::uint32_t frames = tap ? tap->bufferSize : kDefaultBufferSize;
    AudioPCMBuffer buffer(tap ? tap->format : input_.inputFormat(0), frames);
    Microphone::shared().read({buffer.floatChannelData(0), frames});
    buffer.setFrameLength(frames);
    ++delivered_;
    // The block is kept alive by the copy even when the tap is removed from inside it.
    if (tap) (*tap->block)(buffer, dispatch::MainQueue::shared().now());
}

}  // namespace kartova::speech
