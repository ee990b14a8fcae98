#include "kartova/media/player/CachingPlayerItem.hpp"

#include "dispatch/MainQueue.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"

#include <algorithm>
#include <cctype>

namespace kartova {

namespace {

/// The scheme of an address and what follows it, or none when it has no valid scheme.
std::optional<std::pair<std::string, std::string>> splitScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return std::nullopt;
    for (char c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return std::pair{scheme, url.substr(colon)};
}

}  // namespace

/// Answers the player's reads from one download of the whole resource, kept in memory.
class CachingPlayerItem::ResourceLoaderDelegate final : public media::AssetResourceLoaderDelegate,
                                                         public std::enable_shared_from_this<ResourceLoaderDelegate> {
public:
    using RequestPtr = std::shared_ptr<media::AssetResourceLoadingRequest>;

    ~ResourceLoaderDelegate() override { cancelDownload(); }

    bool shouldWaitForLoadingOfRequestedResource(media::AssetResourceLoader&, const RequestPtr& request) override {
        if (!playingFromData && !started) {
            auto item = owner.lock();
            const auto parts = splitScheme(request->url());
            if (!item || item->initialScheme_.empty() || !parts) {
                // The address of the download cannot be rebuilt from this read.
                request->finishLoadingWithError("inconsistency");
                return true;
            }
            startDataRequest(item->initialScheme_ + parts->second);
        }
        pendingRequests.insert(request);
        processPendingRequests();
        // A read the kept bytes cannot cover after a failed download would wait for ever.
        if (failure && pendingRequests.contains(request)) {
            pendingRequests.erase(request);
            request->finishLoadingWithError(failure->message);
        }
        return true;
    }

    void didCancelLoadingRequest(media::AssetResourceLoader&, const RequestPtr& request) override {
        pendingRequests.erase(request);
    }

    void startDataRequest(const std::string& url) {
        if (started) return;
        started = true;
        net::Request request(net::HttpMethod::get, url);
        request.cachePolicy = net::CachePolicy::reloadIgnoringLocalCacheData;
        net::StreamHandlers handlers;
        std::weak_ptr<ResourceLoaderDelegate> weak = weak_from_this();
        handlers.response = [weak](const net::Response& head) {
            if (auto self = weak.lock()) self->didReceiveResponse(head);
        };
        handlers.data = [weak](std::string bytes) {
            if (auto self = weak.lock()) self->didReceiveData(bytes);
        };
        net::Session& through = session ? *session : net::Session::shared();
        // The main queue: the reads and the download share the buffer without a lock.
        task = through.streamingDataTask(
            std::move(request), std::move(handlers),
            [weak](const net::Response& response) {
                if (auto self = weak.lock()) self->didComplete(response);
            },
            dispatch::DispatchQueue::main());
    }

    void didReceiveResponse(const net::Response& head) {
        if (failure) return;
        if (head.statusCode < 200 || head.statusCode > 299) {
            fail(net::NetError::unacceptableStatus(head.statusCode));
            cancelDownload();
            return;
        }
        mediaData = std::vector<std::uint8_t>{};
        response = head;
        processPendingRequests();
    }

    void didReceiveData(const std::string& bytes) {
        if (failure) return;
        if (mediaData) mediaData->insert(mediaData->end(), bytes.begin(), bytes.end());
        processPendingRequests();
        auto item = owner.lock();
        auto d = item ? item->delegate() : nullptr;
        if (d && mediaData) {
            const auto expected = response ? response->expectedContentLength().value_or(-1) : -1;
            d->playerItemDidDownloadBytesSoFar(*item, static_cast<std::int64_t>(mediaData->size()), expected);
        }
    }

    void didComplete(const net::Response& completed) {
        task.reset();
        if (failure) return;
        if (completed.error) {
            if (completed.error->code == net::NetErrorCode::cancelled && owner.expired()) return;
            fail(*completed.error);
            return;
        }
        finished = true;
        processPendingRequests();
        auto item = owner.lock();
        auto d = item ? item->delegate() : nullptr;
        if (d && mediaData) d->playerItemDidFinishDownloadingData(*item, *mediaData);
    }

    /// Reported once; the reads still waiting end with the error, the bytes so far are kept.
    void fail(const net::NetError& error) {
        failure = error;
        auto item = owner.lock();
        // The item's own failed status follows from the reads below: this report stands for it.
        if (item) item->failureReported_ = true;
        const auto waiting = pendingRequests;
        pendingRequests.clear();
        for (const auto& request : waiting) request->finishLoadingWithError(error.message);
        if (!item) return;
        if (auto d = item->delegate()) d->playerItemDownloadingFailed(*item, error);
    }

    void processPendingRequests() {
        std::vector<RequestPtr> done;
        for (const auto& request : pendingRequests) {
            fillInContentInformationRequest(request->contentInformationRequest());
            if (haveEnoughDataToFulfillRequest(*request->dataRequest())) done.push_back(request);
        }
        for (const auto& request : done) {
            pendingRequests.erase(request);
            request->finishLoading();
        }
    }

    void fillInContentInformationRequest(media::AssetResourceLoadingContentInformationRequest* information) const {
        if (!information) return;
        if (playingFromData) {
            information->contentType = mimeType;
            information->contentLength = mediaData ? static_cast<std::int64_t>(mediaData->size()) : 0;
            information->byteRangeAccessSupported = true;
            information->filled = true;
            return;
        }
        if (!response) return;
        information->contentType = response->mimeType();
        information->contentLength = response->expectedContentLength().value_or(-1);
        information->byteRangeAccessSupported = true;
        information->filled = true;
    }

    /// Sends the bytes of the read not sent before; true once every byte it asks for is here.
    bool haveEnoughDataToFulfillRequest(media::AssetResourceLoadingDataRequest& data) const {
        if (!mediaData) return false;
        const auto have = static_cast<std::int64_t>(mediaData->size());
        const auto current = data.currentOffset();
        if (have <= current) return false;
        // Never past the read's own end, however far the buffer reaches.
        const auto end = data.requestedOffset() + data.requestedLength();
        const auto count = std::min(end - current, have - current);
        if (count <= 0) return have >= end;
        data.respond(std::span<const std::uint8_t>(mediaData->data() + current, static_cast<std::size_t>(count)));
        return have >= data.requestedOffset() + data.requestedLength();
    }

    void cancelDownload() {
        if (task) task->cancel();
        task.reset();
    }

    bool playingFromData = false;
    std::optional<std::string> mimeType;
    net::Session* session = nullptr;
    bool started = false;
    bool finished = false;
    std::shared_ptr<net::DataTask> task;
    std::optional<std::vector<std::uint8_t>> mediaData;
    std::optional<net::Response> response;
    std::optional<net::NetError> failure;
    std::set<RequestPtr> pendingRequests;
    std::weak_ptr<CachingPlayerItem> owner;
};

std::shared_ptr<CachingPlayerItem> CachingPlayerItem::create(const std::string& url, std::string* error) {
    const auto parts = splitScheme(url);
    if (!parts) {
        if (error) *error = kNoSchemeMessage;
        return nullptr;
    }
    auto loader = std::make_shared<ResourceLoaderDelegate>();
    auto asset = std::make_shared<media::URLAsset>(std::string(kCachingScheme) + parts->second);
    asset->resourceLoader().setDelegate(loader, &dispatch::DispatchQueue::main());
    auto item = std::make_shared<CachingPlayerItem>(asset, url, parts->first, loader);
    loader->owner = item;
    return item;
}

std::shared_ptr<CachingPlayerItem> CachingPlayerItem::create(std::vector<std::uint8_t> data, std::string mimeType,
                                                             const std::string& fileExtension) {
    auto loader = std::make_shared<ResourceLoaderDelegate>();
    loader->playingFromData = true;
    loader->mimeType = std::move(mimeType);
    loader->mediaData = std::move(data);
    const std::string address = std::string(kCachingScheme) + "://memory/media." + fileExtension;
    auto asset = std::make_shared<media::URLAsset>(address);
    asset->resourceLoader().setDelegate(loader, &dispatch::DispatchQueue::main());
    auto item = std::make_shared<CachingPlayerItem>(asset, address, std::string(), loader);
    loader->owner = item;
    return item;
}

CachingPlayerItem::CachingPlayerItem(std::shared_ptr<media::URLAsset> asset, std::string url, std::string initialScheme,
                                     std::shared_ptr<ResourceLoaderDelegate> loader)
    : media::PlayerItem(std::move(asset)),
      resourceLoaderDelegate_(std::move(loader)),
      url_(std::move(url)),
      initialScheme_(std::move(initialScheme)) {
    statusObservation_ = addStatusObserver([this](Status status) { statusChanged(status); });
    stallObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
        playbackStalledNotification, this, nullptr, [this](const foundation::Notification&) { playbackStalledHandler(); });
}

CachingPlayerItem::~CachingPlayerItem() {
    removeStatusObserver(statusObservation_);
    stallObservation_.remove();
    resourceLoaderDelegate_->cancelDownload();
}

void CachingPlayerItem::statusChanged(Status status) {
    auto d = delegate();
    if (!d) return;
    // Reported as what it is: a failure is never reported as ready.
    if (status == Status::readyToPlay) d->playerItemReadyToPlay(*this);
    else if (status == Status::failed && !failureReported_) {
        failureReported_ = true;
        d->playerItemDownloadingFailed(*this, net::NetError::make(net::NetErrorCode::unknown, errorDescription()));
    }
}

void CachingPlayerItem::playbackStalledHandler() {
    if (auto d = delegate()) d->playerItemPlaybackStalled(*this);
}

void CachingPlayerItem::download() {
    auto& loader = *resourceLoaderDelegate_;
    if (loader.playingFromData || loader.started || initialScheme_.empty()) return;
    const auto parts = splitScheme(url_);
    if (parts) loader.startDataRequest(url_);
}

void CachingPlayerItem::setSession(net::Session* session) { resourceLoaderDelegate_->session = session; }

const std::vector<std::uint8_t>* CachingPlayerItem::mediaData() const {
    return resourceLoaderDelegate_->mediaData ? &*resourceLoaderDelegate_->mediaData : nullptr;
}

std::size_t CachingPlayerItem::pendingRequestCount() const { return resourceLoaderDelegate_->pendingRequests.size(); }

}  // namespace kartova
