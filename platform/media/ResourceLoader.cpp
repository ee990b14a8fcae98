#include "media/ResourceLoader.hpp"

#include "dispatch/MainQueue.hpp"

#include <algorithm>

namespace kartova::media {

void AssetResourceLoadingDataRequest::respond(std::span<const std::uint8_t> bytes) {
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    currentOffset_ += static_cast<std::int64_t>(bytes.size());
}

AssetResourceLoadingRequest::AssetResourceLoadingRequest(std::string url, std::int64_t offset, std::int64_t length,
                                                         bool wantsContentInformation)
    : url_(std::move(url)), data_(offset, length) {
    if (wantsContentInformation) information_.emplace();
}

void AssetResourceLoadingRequest::finishLoading() { finish(); }

void AssetResourceLoadingRequest::finishLoadingWithError(std::string error) {
    if (finished_) return;
    error_ = std::move(error);
    finish();
}

void AssetResourceLoadingRequest::finish() {
    if (finished_) return;
    finished_ = true;
    if (auto onFinish = std::move(onFinish_)) onFinish(*this);
}

void AssetResourceLoader::setDelegate(std::weak_ptr<AssetResourceLoaderDelegate> delegate, dispatch::DispatchQueue* queue) {
    delegate_ = std::move(delegate);
    queue_ = queue;
}

std::shared_ptr<AssetResourceLoadingRequest> AssetResourceLoader::load(std::int64_t offset, std::int64_t length,
                                                                       bool wantsContentInformation) {
    auto request = std::make_shared<AssetResourceLoadingRequest>(url_, offset, length, wantsContentInformation);
    auto* queue = queue_ ? queue_ : &dispatch::DispatchQueue::main();
    // The delegate is looked up when the read is handed over, so a reader made before its
    // delegate was set is still served.
    queue->async([weak = weak_from_this(), request] {
        auto self = weak.lock();
        auto receiver = self ? self->delegate_.lock() : nullptr;
        if (!self || !receiver || !receiver->shouldWaitForLoadingOfRequestedResource(*self, request)) {
            request->finishLoadingWithError("The resource cannot be loaded: " + request->url());
        }
    });
    return request;
}

void AssetResourceLoader::cancel(const std::shared_ptr<AssetResourceLoadingRequest>& request) {
    if (!request || request->isFinished()) return;
    request->markCancelled();
    auto* queue = queue_ ? queue_ : &dispatch::DispatchQueue::main();
    queue->async([weak = weak_from_this(), request] {
        auto self = weak.lock();
        auto receiver = self ? self->delegate_.lock() : nullptr;
        if (receiver) receiver->didCancelLoadingRequest(*self, request);
    });
}

}  // namespace kartova::media
