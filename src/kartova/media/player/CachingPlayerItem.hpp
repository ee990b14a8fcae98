#pragma once

#include "media/Player.hpp"
#include "media/ResourceLoader.hpp"
#include "foundation/NotificationCenter.hpp"
#include "net/NetError.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kartova::net {
class Session;
class DataTask;
struct Response;
}  // namespace kartova::net

namespace kartova {

class CachingPlayerItem;

/// What a caching player item reports; every operation is optional.
class CachingPlayerItemDelegate {
public:
    virtual ~CachingPlayerItemDelegate() = default;
    /// The whole file, once the download has ended well.
    virtual void playerItemDidFinishDownloadingData(CachingPlayerItem& /*item*/, const std::vector<std::uint8_t>& /*data*/) {}
    /// After each piece: the bytes so far and the bytes expected (-1 when the server gives no size).
    virtual void playerItemDidDownloadBytesSoFar(CachingPlayerItem& /*item*/, std::int64_t /*bytes*/, std::int64_t /*expected*/) {}
    virtual void playerItemReadyToPlay(CachingPlayerItem& /*item*/) {}
    virtual void playerItemPlaybackStalled(CachingPlayerItem& /*item*/) {}
    virtual void playerItemDownloadingFailed(CachingPlayerItem& /*item*/, const net::NetError& /*error*/) {}
};

/// A player item that plays a remote file through a download of its own and keeps every byte:
/// the player's reads are answered from the bytes received so far, and when the download ends
/// the whole file goes to the delegate, which may keep it. The asset's address carries the
/// private scheme "cachingPlayerItemScheme", so every read comes to the item's loader.
///
/// Only a successful (2xx) answer is served: any other status, or a broken download, fails the
/// reads still waiting and is reported once. Everything runs on the main queue, the download's
/// callbacks included. Main thread only.
class CachingPlayerItem final : public media::PlayerItem {
public:
    static constexpr const char* kCachingScheme = "cachingPlayerItemScheme";
    static constexpr const char* kNoSchemeMessage = "Urls without a scheme are not supported";

    class ResourceLoaderDelegate;

    /// An item for a remote address; none (with kNoSchemeMessage in `error`) for an address
    /// without a scheme.
    static std::shared_ptr<CachingPlayerItem> create(const std::string& url, std::string* error = nullptr);
    /// An item playing bytes already in memory; nothing is downloaded.
    static std::shared_ptr<CachingPlayerItem> create(std::vector<std::uint8_t> data, std::string mimeType,
                                                     const std::string& fileExtension);
    ~CachingPlayerItem() override;

    void setDelegate(std::weak_ptr<CachingPlayerItemDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<CachingPlayerItemDelegate> delegate() const { return delegate_.lock(); }

    /// Starts the download now rather than at the player's first read (once per item).
    void download();
    /// The item's stall notification.
    void playbackStalledHandler();

    /// The session the downloads go through (the shared one unless set before the first read).
    void setSession(net::Session* session);

    /// Bytes received so far, from the resource's first byte.
    const std::vector<std::uint8_t>* mediaData() const;
    std::size_t pendingRequestCount() const;

    CachingPlayerItem(std::shared_ptr<media::URLAsset> asset, std::string url, std::string initialScheme,
                      std::shared_ptr<ResourceLoaderDelegate> loader);

private:
    void statusChanged(Status status);

    std::shared_ptr<ResourceLoaderDelegate> resourceLoaderDelegate_;
    std::string url_;
    std::string initialScheme_;
    std::weak_ptr<CachingPlayerItemDelegate> delegate_;
    std::uint64_t statusObservation_ = 0;
    bool failureReported_ = false;
    foundation::NotificationObserver stallObservation_;
};

}  // namespace kartova
