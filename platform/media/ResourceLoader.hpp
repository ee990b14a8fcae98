#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova::media {

/// What a loading request wants to know of the resource besides its bytes.
struct AssetResourceLoadingContentInformationRequest {
    std::optional<std::string> contentType;
    /// -1 while unknown.
    std::int64_t contentLength = 0;
    bool byteRangeAccessSupported = false;
    /// Whether someone filled it in.
    bool filled = false;
};

/// The bytes a loading request wants: requestedLength from requestedOffset. respond() hands
/// over the next bytes and moves currentOffset on by their count.
class AssetResourceLoadingDataRequest {
public:
    AssetResourceLoadingDataRequest(std::int64_t offset, std::int64_t length)
        : requestedOffset_(offset), requestedLength_(length), currentOffset_(offset) {}

    std::int64_t requestedOffset() const { return requestedOffset_; }
    std::int64_t requestedLength() const { return requestedLength_; }
    std::int64_t currentOffset() const { return currentOffset_; }
    void respond(std::span<const std::uint8_t> bytes);
    /// Everything handed over so far, from requestedOffset on.
    const std::vector<std::uint8_t>& received() const { return received_; }

private:
    std::int64_t requestedOffset_;
    std::int64_t requestedLength_;
    std::int64_t currentOffset_;
    std::vector<std::uint8_t> received_;
};

/// One read of the player for a resource it cannot load itself. Finished once, with or without
/// an error; cancelled when the player no longer needs it. Used on the loader delegate's queue.
class AssetResourceLoadingRequest {
public:
    AssetResourceLoadingRequest(std::string url, std::int64_t offset, std::int64_t length, bool wantsContentInformation);

    const std::string& url() const { return url_; }
    AssetResourceLoadingContentInformationRequest* contentInformationRequest() {
        return information_ ? &*information_ : nullptr;
    }
    AssetResourceLoadingDataRequest* dataRequest() { return &data_; }

    void finishLoading();
    void finishLoadingWithError(std::string error);
    bool isFinished() const { return finished_; }
    bool isCancelled() const { return cancelled_; }
    const std::optional<std::string>& error() const { return error_; }

    /// Called once when the request is finished (the player's side).
    void setOnFinish(std::function<void(AssetResourceLoadingRequest&)> onFinish) { onFinish_ = std::move(onFinish); }
    void markCancelled() { cancelled_ = true; }

private:
    void finish();

    std::string url_;
    std::optional<AssetResourceLoadingContentInformationRequest> information_;
    AssetResourceLoadingDataRequest data_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::optional<std::string> error_;
    std::function<void(AssetResourceLoadingRequest&)> onFinish_;
};

class AssetResourceLoader;

/// Serves the reads of a URL asset whose scheme the player cannot load.
class AssetResourceLoaderDelegate {
public:
    virtual ~AssetResourceLoaderDelegate() = default;
    /// True when the delegate will finish the request (now or later).
    virtual bool shouldWaitForLoadingOfRequestedResource(AssetResourceLoader& loader,
                                                         const std::shared_ptr<AssetResourceLoadingRequest>& request) = 0;
    virtual void didCancelLoadingRequest(AssetResourceLoader& /*loader*/,
                                         const std::shared_ptr<AssetResourceLoadingRequest>& /*request*/) {}
};

/// The reads of one URL asset go through here: each is handed to the delegate on its queue; a
/// read that no delegate takes (none set, or it answers false) fails.
class AssetResourceLoader : public std::enable_shared_from_this<AssetResourceLoader> {
public:
    explicit AssetResourceLoader(std::string url) : url_(std::move(url)) {}

    /// `queue` must outlive the loader.
    void setDelegate(std::weak_ptr<AssetResourceLoaderDelegate> delegate, dispatch::DispatchQueue* queue);

    /// The player reads `length` bytes from `offset` (and, when asked, the resource's content
    /// information); the delegate hears of it later on its queue.
    std::shared_ptr<AssetResourceLoadingRequest> load(std::int64_t offset, std::int64_t length,
                                                      bool wantsContentInformation = false);
    /// The player no longer needs the read; the delegate hears of it later on its queue.
    void cancel(const std::shared_ptr<AssetResourceLoadingRequest>& request);

private:
    std::string url_;
    std::weak_ptr<AssetResourceLoaderDelegate> delegate_;
    dispatch::DispatchQueue* queue_ = nullptr;
};

/// A remote medium the player reads through its resource loader.
class URLAsset {
public:
    explicit URLAsset(std::string url) : url_(url), loader_(std::make_shared<AssetResourceLoader>(std::move(url))) {}
    const std::string& url() const { return url_; }
    AssetResourceLoader& resourceLoader() const { return *loader_; }

private:
    std::string url_;
    std::shared_ptr<AssetResourceLoader> loader_;
};

}  // namespace kartova::media
