#pragma once

#include "media/MediaTime.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kartova::media {

/// A video: its first video track's nominal frame rate, size and preferred transform, its
/// duration, and the frame shown at any time.
class VideoAsset {
public:
    virtual ~VideoAsset() = default;

    virtual bool hasVideoTrack() const = 0;
    virtual float nominalFrameRate() const = 0;
    virtual MediaTime duration() const = 0;
    /// The size of the stored frames, before the preferred transform.
    virtual ui::Size naturalSize() const = 0;
    /// How the frames are turned for display (a quarter-turn rotation with its offset).
    virtual ui::AffineTransform preferredTransform() const = 0;

    /// The frame on screen at `time` (the last one starting at or before it), untransformed, and
    /// its start in `actual`. nullptr with `error` when there is none: before the start, after
    /// the end, in an empty video, or a read failure.
    virtual std::shared_ptr<ui::Image> frameAt(MediaTime time, MediaTime* actual, std::string* error) = 0;
};

/// A video file read with FFmpeg's libraries. Reads are serialised; reading forward through a
/// file decodes each frame once.
class FileVideoAsset final : public VideoAsset {
public:
    /// nullptr (with `error`) for a missing, empty or unreadable file, or one without video.
    static std::shared_ptr<FileVideoAsset> open(const std::filesystem::path& path, std::string* error = nullptr);
    ~FileVideoAsset() override;

    bool hasVideoTrack() const override { return true; }
    float nominalFrameRate() const override;
    MediaTime duration() const override;
    ui::Size naturalSize() const override;
    ui::AffineTransform preferredTransform() const override;
    std::shared_ptr<ui::Image> frameAt(MediaTime time, MediaTime* actual, std::string* error) override;

    struct Impl;
    explicit FileVideoAsset(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

/// A video made of given frames, with scripted failures (tests of what callers do with them).
class ScriptedVideoAsset final : public VideoAsset {
public:
    struct Frame {
        MediaTime start;
        std::shared_ptr<ui::Image> image;
    };

    ScriptedVideoAsset(std::vector<Frame> frames, MediaTime duration, float nominalFrameRate,
                       ui::AffineTransform preferredTransform = {});
    /// A video without any track.
    static std::shared_ptr<ScriptedVideoAsset> withoutTracks();

    /// Frames asked for at this time fail.
    void failAt(MediaTime time);

    bool hasVideoTrack() const override { return hasTrack_; }
    float nominalFrameRate() const override { return fps_; }
    MediaTime duration() const override { return duration_; }
    ui::Size naturalSize() const override;
    ui::AffineTransform preferredTransform() const override { return transform_; }
    std::shared_ptr<ui::Image> frameAt(MediaTime time, MediaTime* actual, std::string* error) override;

private:
    std::vector<Frame> frames_;
    MediaTime duration_;
    float fps_;
    ui::AffineTransform transform_;
    bool hasTrack_ = true;
    std::mutex mutex_;
    std::vector<MediaTime> failures_;
};

/// The image turned by a quarter-turn transform (others are drawn as they are).
std::shared_ptr<ui::Image> applyingTransform(const ui::Image& image, const ui::AffineTransform& transform);

/// The preferred transform of a clockwise turn by `degrees` (0, 90, 180 or 270) of a `size` frame.
ui::AffineTransform quarterTurnTransform(int degrees, ui::Size size);

}  // namespace kartova::media
