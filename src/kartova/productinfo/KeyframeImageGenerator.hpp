#pragma once

#include "kartova/backend/KovaError.hpp"

#include "media/MediaTime.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::media {
class VideoAsset;
}

namespace kartova {

/// One extracted frame: its JPEG file, the time asked for and the time of the frame delivered.
struct KeyframeImage {
    std::filesystem::path imageURL;
    media::MediaTime requestedTime;
    media::MediaTime actualTime;
};

/// One value of the generator: the preview (first frame) or the final, time-ordered list.
struct KeyframeGeneratorResult {
    std::optional<std::vector<KeyframeImage>> keyframes;
    std::shared_ptr<const ui::Image> firstImage;
};

/// Cuts a video into numbered JPEG stills, one for every video frame ("<name>-<index>.jpg" in the
/// output folder). Sends at most one preview value, then one final value, or one failure; every
/// run ends in one of the last two, also for a video without frames or one whose frames were all
/// cancelled (failure 501), so a waiting screen never waits for ever.
class KeyframeImageGenerator {
public:
    using Producer = rx::SignalProducer<KeyframeGeneratorResult, KovaError>;

    static KovaError videoNotValid();
    static KovaError frameGenerationFailed();

    /// The frame times of the file's first track (i / fps for i = 0...fps * duration).
    static Producer generateSequenceOfImages(const std::filesystem::path& url, const std::string& videoName,
                                             const std::filesystem::path& inDirectory);
    static Producer generateSequenceOfImages(const std::string& videoName, std::shared_ptr<media::VideoAsset> from,
                                             std::vector<media::MediaTime> times, const std::filesystem::path& inDirectory);
    /// "<videoName>-<index>.jpg".
    static std::string frameFileName(const std::string& videoName, std::size_t index);
};

}  // namespace kartova
