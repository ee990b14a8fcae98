#include "kartova/productinfo/KeyframeImageGenerator.hpp"

#include "media/AssetImageGenerator.hpp"
#include "media/JpegWriter.hpp"
#include "media/VideoAsset.hpp"

#include <algorithm>
#include <mutex>

namespace kartova {

namespace {

bool keyframeBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Shared by the frame callbacks of one run; the image generator calls them one at a time, but
// the lock keeps that an implementation detail of it.
struct KeyframeRun {
    std::mutex mutex;
    std::size_t answered = 0;
    bool previewSent = false;
    bool failed = false;
    std::vector<KeyframeImage> frames;
};

}  // namespace

KovaError KeyframeImageGenerator::videoNotValid() { return KovaError("Video not valid", "Failed to get video name or data", 500); }

KovaError KeyframeImageGenerator::frameGenerationFailed() {
    return KovaError("Frame generator frame fail", "Failed to generate frame from video", 501);
}

std::string KeyframeImageGenerator::frameFileName(const std::string& videoName, std::size_t index) {
    return videoName + "-" + std::to_string(index) + ".jpg";
}

KeyframeImageGenerator::Producer KeyframeImageGenerator::generateSequenceOfImages(const std::filesystem::path& url,
                                                                                  const std::string& videoName,
                                                                                  const std::filesystem::path& inDirectory) {
    if (keyframeBlank(videoName)) return Producer::error(videoNotValid());
    auto asset = media::FileVideoAsset::open(url);
    if (!asset || !asset->hasVideoTrack()) return Producer::error(videoNotValid());
    const float fps = asset->nominalFrameRate();
    const double seconds = asset->duration().seconds();
    std::vector<media::MediaTime> times;
    if (static_cast<float>(seconds) > 0 && fps > 0) {
        const auto n = static_cast<std::int64_t>(fps * static_cast<float>(seconds));
        for (std::int64_t i = 0; i <= n; ++i) times.push_back(media::MediaTime::fromSeconds(static_cast<double>(i) / fps, 1'000'000'000));
    }
    return generateSequenceOfImages(videoName, std::move(asset), std::move(times), inDirectory);
}

KeyframeImageGenerator::Producer KeyframeImageGenerator::generateSequenceOfImages(const std::string& videoName,
                                                                                  std::shared_ptr<media::VideoAsset> from,
                                                                                  std::vector<media::MediaTime> times,
                                                                                  const std::filesystem::path& inDirectory) {
    // A video without a positive duration gives no times: nothing would ever be answered.
    if (times.empty() || !from) return Producer::error(videoNotValid());
    auto generator = media::AssetImageGenerator::create(std::move(from));
    generator->appliesPreferredTrackTransform = true;
    generator->requestedTimeToleranceBefore = media::MediaTime::zero();
    generator->requestedTimeToleranceAfter = media::MediaTime::zero();
    auto run = std::make_shared<KeyframeRun>();
    return Producer([generator, run, times, videoName, inDirectory](const auto& out, const auto&) {
        const auto count = times.size();
        generator->generateImagesAsynchronously(
            times, [run, times, videoName, inDirectory, count, out](media::MediaTime requested, std::shared_ptr<ui::Image> image,
                                                                   media::MediaTime actual, media::AssetImageGenerator::Result result,
                                                                   const std::optional<std::string>&) {
                std::optional<KeyframeGeneratorResult> preview;
                std::optional<KeyframeGeneratorResult> final;
                bool failNow = false;
                {
                    std::lock_guard lock(run->mutex);
                    ++run->answered;
                    if (!image || result != media::AssetImageGenerator::Result::succeeded) {
                        if (result == media::AssetImageGenerator::Result::failed && !run->failed) {
                            run->failed = true;
                            failNow = true;
                        }
                    } else {
                        if (!run->previewSent && requested == times.front()) {
                            run->previewSent = true;
                            preview = KeyframeGeneratorResult{std::nullopt, image};
                        }
                        const auto found = std::find(times.begin(), times.end(), requested);
                        if (found != times.end()) {
                            const auto index = static_cast<std::size_t>(found - times.begin());
                            const auto file = inDirectory / frameFileName(videoName, index);
                            media::writeJpeg(*image, file);
                            run->frames.push_back({file, requested, actual});
                        }
                    }
                    if (run->answered == count && !run->failed) {
                        std::stable_sort(run->frames.begin(), run->frames.end(), [](const KeyframeImage& a, const KeyframeImage& b) {
                            return a.actualTime.seconds() < b.actualTime.seconds();
                        });
                        if (run->frames.empty()) {
                            // Every frame cancelled: say so instead of staying silent.
                            run->failed = true;
                            failNow = true;
                        } else {
                            final = KeyframeGeneratorResult{run->frames, nullptr};
                        }
                    }
                }
                if (preview) out.sendValue(*preview);
                if (failNow) {
                    out.sendFailed(frameGenerationFailed());
                    return;
                }
                if (final) {
                    // The full set is the last answer: ending the signal lets its chain go.
                    out.sendValue(*final);
                    out.sendCompleted();
                }
            });
    });
}

}  // namespace kartova
