#pragma once

#include "media/MediaTime.hpp"
#include "ui/layers/Layer.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova::media {

class VideoAsset;
class URLAsset;

/// What a player plays: a URL and, once known, its duration.
class PlayerItem {
public:
    enum class Status { unknown, readyToPlay, failed };

    /// Posted on the default notification centre, with the item as object, when playback
    /// reaches the item's end.
    static constexpr const char* didPlayToEndTimeNotification = "PlayerItemDidPlayToEndTime";
    /// Posted the same way when playback runs out of loaded data.
    static constexpr const char* playbackStalledNotification = "PlayerItemPlaybackStalled";

    /// A remote item; its duration is what the caller (or a test) says, unknown otherwise, and
    /// an item of unknown duration never ends.
    static std::shared_ptr<PlayerItem> create(std::string url, std::optional<MediaTime> duration = std::nullopt);
    /// A local video file: its duration is read from the file; an unreadable file fails.
    static std::shared_ptr<PlayerItem> fromFile(const std::filesystem::path& path);
    /// A video already opened (a library medium); an asset without video fails.
    static std::shared_ptr<PlayerItem> fromAsset(std::shared_ptr<VideoAsset> asset);

    PlayerItem(std::string url, std::optional<MediaTime> duration, Status status, std::string error = {});
    /// An item read through `asset`'s resource loader: unknown until its first read (the first
    /// two bytes and the content information) is answered, then ready to play, or failed when
    /// that read fails. The read goes out at once, so the loader's delegate must be set before
    /// the main queue next runs. Main thread.
    explicit PlayerItem(std::shared_ptr<URLAsset> asset);
    virtual ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    /// Hears every change of the status, on the thread that changes it (the main thread).
    std::uint64_t addStatusObserver(std::function<void(Status)> observer);
    void removeStatusObserver(std::uint64_t token);
    const std::shared_ptr<URLAsset>& urlAsset() const { return urlAsset_; }

    const std::string& url() const { return url_; }
    const std::optional<MediaTime>& duration() const { return duration_; }
    Status status() const { return status_; }
    const std::string& errorDescription() const { return error_; }
    const std::shared_ptr<VideoAsset>& asset() const { return asset_; }

protected:
    void setStatus(Status status, std::string error = {});

private:
    std::shared_ptr<VideoAsset> asset_;
    std::shared_ptr<URLAsset> urlAsset_;
    std::vector<std::pair<std::uint64_t, std::function<void(Status)>>> statusObservers_;
    std::uint64_t nextObserver_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string url_;
    std::optional<MediaTime> duration_;
    Status status_;
    std::string error_;
};

/// Plays an item on the main queue's clock: the current time advances with the clock while the
/// rate is not zero, stops at the end (rate back to 0) and posts the end notification there.
/// Main thread only.
class Player : public std::enable_shared_from_this<Player> {
public:
    static std::shared_ptr<Player> create(std::shared_ptr<PlayerItem> item);
    explicit Player(std::shared_ptr<PlayerItem> item);

    const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);

    void play();
    void pause();
    float rate() const { return rate_; }
    void setRate(float rate);
    MediaTime currentTime() const;
    /// Jumps to `time` (clamped to the item), keeping the rate; the completion runs later on the
    /// main queue with true unless another seek came first.
    void seek(MediaTime time, std::function<void(bool finished)> completion = nullptr);

    bool isMuted() const { return muted_; }
    void setMuted(bool muted) { muted_ = muted; }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    bool automaticallyWaitsToMinimizeStalling() const { return waits_; }
    void setAutomaticallyWaitsToMinimizeStalling(bool waits) { waits_ = waits; }

private:
    double positionNow() const;
    void anchor();
    void scheduleEnd();

    std::shared_ptr<PlayerItem> item_;
    float rate_ = 0;
    double position_ = 0;  // seconds at anchorUptime_
    double anchorUptime_ = 0;
    bool muted_ = false;
    float volume_ = 1;
    bool waits_ = true;
    int generation_ = 0;
    int seeks_ = 0;
};

enum class LayerVideoGravity { resizeAspect, resizeAspectFill, resize };

/// Where a player's picture is shown: a placeholder layer tied to its player.
class PlayerLayer final : public ui::Layer {
public:
    explicit PlayerLayer(std::shared_ptr<Player> player) : player_(std::move(player)) {}
    static std::shared_ptr<PlayerLayer> create(std::shared_ptr<Player> player) {
        return std::make_shared<PlayerLayer>(std::move(player));
    }
    const char* typeName() const override { return "PlayerLayer"; }

    const std::shared_ptr<Player>& player() const { return player_; }
    void setPlayer(std::shared_ptr<Player> player) { player_ = std::move(player); }
    LayerVideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(LayerVideoGravity gravity) { gravity_ = gravity; }

private:
    std::shared_ptr<Player> player_;
    LayerVideoGravity gravity_ = LayerVideoGravity::resizeAspect;
};

}  // namespace kartova::media
