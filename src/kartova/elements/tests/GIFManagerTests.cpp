#include "kartova/elements/extensions/GIFManager.hpp"

#include "reactive/Disposable.hpp"
#include "ui/views/View.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

struct Attached {
    std::vector<std::string> heard;  // first: outlives the context the object may still hold
    std::shared_ptr<ui::View> object = ui::View::make<ui::View>();
    std::shared_ptr<GIFCancellationTokenSource> source = std::make_shared<GIFCancellationTokenSource>();
    rx::DisposablePtr download = rx::ActionDisposable::make();

    Attached() {
        source->setDownloadRequest(download);
        source->addObserver([this] { heard.push_back("first"); });
        source->addObserver([this] { heard.push_back("second"); });
        GIFManager::shared().attachContext(*object, std::make_shared<GIFContext>(source));
    }
};

TEST(GIFManagerTest, CancellingRunsTheObserversOnceStopsTheDownloadAndDetaches) {
    Attached a;
    GIFManager::shared().cancelRequest(*a.object);
    EXPECT_TRUE(a.source->isCancelling());
    EXPECT_EQ(a.heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(a.download->isDisposed());
    EXPECT_EQ(GIFManager::shared().context(*a.object), nullptr);
    // Again: nothing is attached, nothing runs twice.
    GIFManager::shared().cancelRequest(*a.object);
    a.source->cancel();
    EXPECT_EQ(a.heard.size(), 2u);
    // An observer added late hears of it at once.
    a.source->addObserver([&a] { a.heard.push_back("late"); });
    EXPECT_EQ(a.heard.back(), "late");

    // An object without a context: nothing happens.
    auto bare = ui::View::make<ui::View>();
    GIFManager::shared().cancelRequest(*bare);
    EXPECT_EQ(GIFManager::shared().context(*bare), nullptr);
}

TEST(GIFManagerTest, AContextLetGoBeforeItsCancellationCancelsItsSource) {
    // Replaced by another context, and with its object gone: the observers run, the download is
    // the observers' business.
    Attached replaced;
    GIFManager::shared().attachContext(*replaced.object, std::make_shared<GIFContext>());
    EXPECT_TRUE(replaced.source->isCancelling());
    EXPECT_EQ(replaced.heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(replaced.download->isDisposed());

    Attached released;
    released.object.reset();
    EXPECT_TRUE(released.source->isCancelling());
    EXPECT_EQ(released.heard.size(), 2u);
}

TEST(GIFManagerTest, SourcesSharingALockCancelFromInsideEachOther) {
    auto lock = std::make_shared<GIFLock>();
    auto first = std::make_shared<GIFCancellationTokenSource>(lock);
    auto second = std::make_shared<GIFCancellationTokenSource>(lock);
    std::vector<std::string> heard;
    first->addObserver([&] {
        heard.push_back("first");
        second->cancel();  // under the same lock: no wait on itself
        first->cancel();   // already cancelling: nothing
    });
    second->addObserver([&] { heard.push_back("second"); });
    first->cancel();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(second->isCancelling());
}

}  // namespace
}  // namespace kartova
