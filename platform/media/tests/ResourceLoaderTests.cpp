#include "media/Player.hpp"
#include "media/ResourceLoader.hpp"

#include "dispatch/MainQueue.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova::media {
namespace {

/// Serves reads from a fixed resource, or refuses them, and keeps what it heard.
class ServingDelegate : public AssetResourceLoaderDelegate {
public:
    bool shouldWaitForLoadingOfRequestedResource(AssetResourceLoader&,
                                                 const std::shared_ptr<AssetResourceLoadingRequest>& request) override {
        heard.push_back("load " + std::to_string(request->dataRequest()->requestedOffset()) + "+" +
                        std::to_string(request->dataRequest()->requestedLength()));
        if (!serves) return false;
        if (auto* info = request->contentInformationRequest()) {
            info->contentType = "video/mp4";
            info->contentLength = static_cast<std::int64_t>(resource.size());
            info->byteRangeAccessSupported = true;
            info->filled = true;
        }
        if (failWith) {
            request->finishLoadingWithError(*failWith);
            return true;
        }
        auto* data = request->dataRequest();
        const auto from = static_cast<std::size_t>(data->currentOffset());
        const auto count = std::min(resource.size() - from, static_cast<std::size_t>(data->requestedLength()));
        data->respond(std::span(resource).subspan(from, count));
        request->finishLoading();
        return true;
    }
    void didCancelLoadingRequest(AssetResourceLoader&, const std::shared_ptr<AssetResourceLoadingRequest>&) override {
        heard.push_back("cancel");
    }

    std::vector<std::uint8_t> resource{1, 2, 3, 4, 5, 6, 7, 8};
    bool serves = true;
    std::optional<std::string> failWith;
    std::vector<std::string> heard;
};

class ResourceLoaderTest : public test::KartovaTest {};

TEST_F(ResourceLoaderTest, AnItemOnAURLAssetIsReadyOnceItsFirstReadIsAnswered) {
    struct Case {
        bool delegate;
        bool serves;
        std::optional<std::string> failWith;
        PlayerItem::Status status;
    };
    for (const Case& c : {Case{true, true, std::nullopt, PlayerItem::Status::readyToPlay},
                          Case{true, true, "gone", PlayerItem::Status::failed},
                          Case{true, false, std::nullopt, PlayerItem::Status::failed},
                          Case{false, true, std::nullopt, PlayerItem::Status::failed}}) {
        auto asset = std::make_shared<URLAsset>("custom://cdn.example/v.mp4");
        auto delegate = std::make_shared<ServingDelegate>();
        delegate->serves = c.serves;
        delegate->failWith = c.failWith;
        if (c.delegate) asset->resourceLoader().setDelegate(delegate, &dispatch::DispatchQueue::main());
        PlayerItem item(asset);
        std::vector<PlayerItem::Status> changes;
        item.addStatusObserver([&](PlayerItem::Status s) { changes.push_back(s); });
        EXPECT_EQ(item.status(), PlayerItem::Status::unknown);
        drain();
        EXPECT_EQ(item.status(), c.status);
        EXPECT_EQ(changes, std::vector<PlayerItem::Status>{c.status});
        if (c.delegate) {
            EXPECT_EQ(delegate->heard, std::vector<std::string>{"load 0+2"});
        }
        EXPECT_EQ(item.url(), "custom://cdn.example/v.mp4");
    }
}

TEST_F(ResourceLoaderTest, ReadsAreServedInRangesAndCancellationsReachTheDelegate) {
    auto asset = std::make_shared<URLAsset>("custom://cdn.example/v.mp4");
    auto delegate = std::make_shared<ServingDelegate>();
    asset->resourceLoader().setDelegate(delegate, &dispatch::DispatchQueue::main());
    auto read = asset->resourceLoader().load(3, 4);
    EXPECT_FALSE(read->contentInformationRequest());
    drain();
    ASSERT_TRUE(read->isFinished());
    EXPECT_EQ(read->dataRequest()->received(), (std::vector<std::uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(read->dataRequest()->currentOffset(), 7);

    delegate->serves = true;
    auto held = std::make_shared<AssetResourceLoadingRequest>("custom://x", 0, 8, false);
    asset->resourceLoader().cancel(held);
    drain();
    EXPECT_TRUE(held->isCancelled());
    EXPECT_EQ(delegate->heard.back(), "cancel");
    // A finished read is not cancelled.
    asset->resourceLoader().cancel(read);
    drain();
    EXPECT_FALSE(read->isCancelled());
}

}  // namespace
}  // namespace kartova::media
