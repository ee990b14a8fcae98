#include "demobackend/DemoBackend.hpp"
#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/productinfo/KeyframeImageGenerator.hpp"
#include "kartova/productinfo/ProductPanoramaManager.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/productinfo/ProductPanoramicViewModel.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "foundation/FileLocations.hpp"
#include "media/JpegWriter.hpp"
#include "media/VideoAsset.hpp"
#include "media/VideoWriter.hpp"
#include "support/LoopbackServer.hpp"
#include "support/SharpPicture.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/StackView.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

namespace fs = std::filesystem;
using Details = ProductPanoramaManager::ProductPanoramaDetails;

/// A small MPEG-4 of `frames` frames at `fps`, frame i a grey of its own.
std::string panoramaVideoBytes(const fs::path& scratch, int frames, int fps) {
    const auto file = scratch / "video.mp4";
    std::string error;
    EXPECT_TRUE(media::writeVideo(file, frames, fps, 32, 32, [](int i, media::VideoFramePlanes& p) {
        for (int y = 0; y < p.height; ++y) std::memset(p.y + y * p.yStride, 30 + 8 * i, p.width);
        for (int y = 0; y < p.height / 2; ++y) {
            std::memset(p.u + y * p.uStride, 128, p.width / 2);
            std::memset(p.v + y * p.vStride, 128, p.width / 2);
        }
    }, 0, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

/// What one run of a producer delivered, gathered across threads.
template <typename V>
struct Collected {
    std::mutex mutex;
    std::vector<V> values;
    std::optional<KovaError> error;
    bool completed = false;
    bool finished() {
        std::lock_guard lock(mutex);
        return error.has_value() || std::any_of(values.begin(), values.end(), [](const V& v) { return isFinal(v); });
    }
    static bool isFinal(const KeyframeGeneratorResult& v) { return v.keyframes.has_value(); }
    static bool isFinal(const Details& v) { return v.paths.imagesPath.has_value(); }
};

template <typename V, typename P>
std::shared_ptr<Collected<V>> collect(const P& producer) {
    auto out = std::make_shared<Collected<V>>();
    producer.start(typename P::ObserverType({
        .value = [out](const V& v) { std::lock_guard lock(out->mutex); out->values.push_back(v); },
        .failed = [out](const KovaError& e) { std::lock_guard lock(out->mutex); out->error = e; },
        .completed = [out] { std::lock_guard lock(out->mutex); out->completed = true; },
    }));
    return out;
}

class PanoramaTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::defaultsSave(Json("http://127.0.0.1:" + std::to_string(server.port()) + "/panorama/"),
                              "product_panorama.videos_url_template", DataStorageIdentificators::platform);
        video = panoramaVideoBytes(makeTempDir("video"), 6, 6);
    }

    fs::path folder() const { return foundation::FileLocations::documents() / "Resources" / "PanoramicVideos"; }

    void serveVideo(const std::string& path, const std::string& lastModified) {
        Reply reply;
        reply.body = video;
        reply.contentType = "video/mp4";
        reply.headers = {{"Last-Modified", lastModified}};
        server.on("GET", path, reply);
        server.on("HEAD", path, reply);
    }

    std::shared_ptr<Collected<Details>> load(const std::string& productId) {
        auto out = collect<Details>(ProductPanoramaManager::shared().loadPanorama(productId));
        EXPECT_TRUE(runUntil([&] { return out->finished(); }, 20)) << "a load always ends in frames or a failure";
        return out;
    }

    std::size_t requestsOf(const std::string& method) {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.method == method;
        return n;
    }

    LoopbackServer server;
    std::string video;
};

// 6 frames at 6 fps are one second: 7 times (both ends), one preview, then the list in order.
TEST_F(PanoramaTest, GeneratorWritesAFrameForEveryTimeWithOnePreviewFirst) {
    const auto dir = makeTempDir("frames");
    const auto file = dir / "v.mp4";
    std::ofstream(file, std::ios::binary) << video;
    auto out = collect<KeyframeGeneratorResult>(KeyframeImageGenerator::generateSequenceOfImages(file, "4711", dir));
    ASSERT_TRUE(runUntil([&] { return out->finished(); }, 20));
    ASSERT_FALSE(out->error);
    // The full set ends the signal, so what waits on it (a flattened chain, say) is let go.
    ASSERT_TRUE(runUntil([&] { std::lock_guard lock(out->mutex); return out->completed; }, 20));
    ASSERT_EQ(out->values.size(), 2u);
    EXPECT_TRUE(out->values[0].firstImage);
    EXPECT_FALSE(out->values[0].keyframes);
    ASSERT_TRUE(out->values[1].keyframes);
    const auto& frames = *out->values[1].keyframes;
    ASSERT_EQ(frames.size(), 7u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].imageURL, dir / ("4711-" + std::to_string(i) + ".jpg"));
        EXPECT_TRUE(fs::is_regular_file(frames[i].imageURL));
    }
}

// Every way a generation can go wrong ends in one failure, never in silence.
TEST_F(PanoramaTest, GeneratorFailsInsteadOfStayingSilent) {
    const auto dir = makeTempDir("frames");
    const auto frame = ui::Image::filled(ui::Size(8, 8), ui::Color::white());
    const auto scripted = [&](double duration) {
        return std::make_shared<media::ScriptedVideoAsset>(
            std::vector<media::ScriptedVideoAsset::Frame>{{media::MediaTime::zero(), frame}, {{1, 2}, frame}},
            media::MediaTime::fromSeconds(duration, 600), 2.0f);
    };
    const std::vector<media::MediaTime> times{media::MediaTime::zero(), {1, 2}, {1, 1}};
    const auto file = dir / "v.mp4";
    std::ofstream(file, std::ios::binary) << video;
    auto failing = scripted(1);
    failing->failAt({1, 2});
    struct Case {
        const char* name;
        KeyframeImageGenerator::Producer producer;
        std::int64_t code;
    };
    const std::vector<Case> cases{
        {"blank name", KeyframeImageGenerator::generateSequenceOfImages(file, "   ", dir), 500},
        {"no file", KeyframeImageGenerator::generateSequenceOfImages(dir / "missing.mp4", "7", dir), 500},
        {"no positive duration", KeyframeImageGenerator::generateSequenceOfImages("7", scripted(0), {}, dir), 500},
        {"a failed frame", KeyframeImageGenerator::generateSequenceOfImages("7", failing, times, dir), 501},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto out = collect<KeyframeGeneratorResult>(test.producer);
        ASSERT_TRUE(runUntil([&] { return out->finished(); }, 20));
        ASSERT_TRUE(out->error);
        EXPECT_EQ(out->error->code, test.code);
        for (const auto& value : out->values) EXPECT_FALSE(value.keyframes) << "no final list after a failure";
    }
    EXPECT_FALSE(fs::exists(dir / "   -0.jpg")) << "nothing written for a blank name";
}

// Ids reach the address percent-encoded and the cache as escaped file names: nothing leaves it.
TEST_F(PanoramaTest, AProductIdNeverLeavesTheCacheFolder) {
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/panorama/";
    struct Case {
        std::string id;
        std::string address;
    };
    const std::vector<Case> cases{{"4711", base + "4711/360.mp4"},
                                  {"../../etc", base + "%2E%2E%2F%2E%2E%2Fetc/360.mp4"},
                                  {"a/b", base + "a%2Fb/360.mp4"},
                                  {"..", base + "%2E%2E/360.mp4"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id);
        EXPECT_EQ(ProductPanoramaManager::videoUrl(test.id), std::optional<std::string>(test.address));
        const auto stem = ProductPanoramaManager::fileStem(test.id);
        const auto file = (folder() / (stem + ".mp4")).lexically_normal();
        EXPECT_EQ(file.parent_path(), folder().lexically_normal());
        EXPECT_EQ(stem.find('/'), std::string::npos);
        EXPECT_NE(stem, "..");
    }
    auto empty = load("");
    ASSERT_TRUE(empty->error);
    EXPECT_EQ(empty->error->code, 500);
}

// Download, extract, then a cache hit on the same product without any new GET; a newer copy on
// the server is fetched again.
TEST_F(PanoramaTest, DownloadsOnceThenServesTheCompleteCacheUntilTheServerHasNewer) {
    serveVideo("/panorama/4711/360.mp4", "Wed, 21 Oct 2015 07:28:00 GMT");
    auto first = load("4711");
    ASSERT_FALSE(first->error) << first->error->message;
    ASSERT_EQ(first->values.size(), 2u);
    EXPECT_TRUE(first->values[0].paths.firstImage) << "the preview comes first";
    ASSERT_TRUE(first->values[1].paths.imagesPath);
    EXPECT_EQ(first->values[1].paths.imagesPath->size(), 7u);
    EXPECT_FALSE(first->values[1].isLoadedFromCache);
    EXPECT_TRUE(fs::is_regular_file(folder() / "4711.mp4"));

    auto second = load("4711");
    ASSERT_FALSE(second->error);
    ASSERT_EQ(second->values.size(), 1u);
    EXPECT_TRUE(second->values[0].isLoadedFromCache);
    EXPECT_EQ(*second->values[0].paths.imagesPath, *first->values[1].paths.imagesPath);
    EXPECT_EQ(requestsOf("GET"), 1u);
    EXPECT_EQ(requestsOf("HEAD"), 1u) << "one freshness question";

    serveVideo("/panorama/4711/360.mp4", "Fri, 01 Jan 2100 00:00:00 GMT");
    auto third = load("4711");
    ASSERT_FALSE(third->error);
    EXPECT_EQ(requestsOf("GET"), 2u);
    EXPECT_FALSE(third->values.back().isLoadedFromCache);
}

// Frames an interrupted extraction left behind are no cache: the video is cut again.
TEST_F(PanoramaTest, APartialFrameSetIsExtractedAgain) {
    serveVideo("/panorama/7/360.mp4", "Wed, 21 Oct 2015 07:28:00 GMT");
    ASSERT_FALSE(load("7")->error);
    // As a failed run leaves it: the first frames, no completion marker.
    fs::remove(folder() / "7.frames");
    for (int i = 3; i < 7; ++i) fs::remove(folder() / ("7-" + std::to_string(i) + ".jpg"));
    EXPECT_FALSE(ProductPanoramaManager::panoramicCachedImagesUrls("7"));
    auto again = load("7");
    ASSERT_FALSE(again->error);
    ASSERT_EQ(again->values.size(), 2u) << "a preview and the list: an extraction, not a cache hit";
    EXPECT_EQ(again->values[1].paths.imagesPath->size(), 7u);
    EXPECT_TRUE(again->values[1].isLoadedFromCache) << "from the video already on the device";
    EXPECT_EQ(requestsOf("GET"), 1u);
}

TEST_F(PanoramaTest, AFailedDownloadEndsInFailure) {
    server.on("GET", "/panorama/9/360.mp4", Reply::text("gone", 404));
    auto out = load("9");
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->code, 502);
}

// Least recently modified videos go first while the folder is over its limit; one at the limit
// keeps all.
TEST_F(PanoramaTest, PurgeRemovesTheOldestVideosDownToTheLimit) {
    Manager::defaultsSave(Json(1), "product_panorama.videos_cache_size_megas", DataStorageIdentificators::platform);
    ASSERT_TRUE(ProductPanoramaManager::panoramicVideosPath());
    const auto write = [&](const std::string& name, std::size_t bytes, int ageSeconds) {
        std::ofstream(folder() / name, std::ios::binary) << std::string(bytes, 'x');
        fs::last_write_time(folder() / name, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    write("old.mp4", 400'000, 300);
    write("older.mp4", 400'000, 600);
    write("new.mp4", 248'576, 10);
    ProductPanoramaManager::purgeCache();
    EXPECT_TRUE(fs::exists(folder() / "older.mp4")) << "exactly at the limit nothing goes";
    write("frame-0.jpg", 1, 0);
    ProductPanoramaManager::purgeCache();
    EXPECT_FALSE(fs::exists(folder() / "older.mp4"));
    EXPECT_TRUE(fs::exists(folder() / "old.mp4"));
    EXPECT_TRUE(fs::exists(folder() / "frame-0.jpg")) << "frames are not purged";
}

// Steps wrap at both ends; a frame that does not decode keeps the previous one on screen.
TEST_F(PanoramaTest, ViewModelStepsWrapAndSkipUnreadableFrames) {
    class Screen : public ProductPanoramicViewModelProtocol {
    public:
        void showLoading() override {}
        void hideLoading() override {}
        void loadingFailed() override {}
        void setImage(std::shared_ptr<const ui::Image>, double alpha) override { shown.push_back(alpha); }
        void panoramaLoaded() override {}
        std::vector<double> shown;
    };
    const auto dir = makeTempDir("frames");
    auto model = std::make_shared<ProductPanoramicViewModel>();
    auto screen = std::make_shared<Screen>();
    model->delegate = screen;
    for (int i = 0; i < 3; ++i) {
        const auto file = dir / (std::to_string(i) + ".jpg");
        if (i == 1) {
            std::ofstream(file) << "not a picture";
        } else {
            ASSERT_TRUE(media::writeJpeg(*ui::Image::filled(ui::Size(4, 4), ui::Color::white()), file));
        }
        model->imagesURL.push_back(file);
    }
    model->setCurrentIndex(2);
    model->rotate(PlayDirection::right);
    EXPECT_EQ(model->currentIndex(), 0);
    model->rotate(PlayDirection::left);
    EXPECT_EQ(model->currentIndex(), 2);
    screen->shown.clear();
    model->rotate(PlayDirection::left);
    EXPECT_EQ(model->currentIndex(), 1);
    EXPECT_TRUE(screen->shown.empty()) << "the unreadable frame is skipped";

    model->setCurrentIndex(0);
    model->play(PlayDirection::right);
    advance(0.05);
    EXPECT_EQ(model->currentIndex(), 0);
    advance(0.02);
    EXPECT_EQ(model->currentIndex(), 1) << "one step per 0.06 s";
    model->pause();
    advance(1);
    EXPECT_EQ(model->currentIndex(), 1);
}

// The presenter's side as the shelf gives it: the swipe makes the dismissal interactive.
class PanoramaPresenterTransitions : public ui::ViewControllerTransitioningDelegate {
public:
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(ui::ViewController&) override {
        return std::make_shared<DismissAnimator>();
    }
    std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        ui::ViewControllerAnimatedTransitioning&) override {
        return interactor && interactor->hasStarted ? interactor : nullptr;
    }
    std::shared_ptr<Interactor> interactor;
};

class PanoramaScreenTest : public PanoramaTest {
protected:
    std::shared_ptr<ProductPanoramicViewController> present(const std::string& productId) {
        auto host = show(std::make_shared<ui::ViewController>());
        auto screen = std::make_shared<ProductPanoramicViewController>(productId, [this] { ++dismissals; });
        screen->interactor = std::make_shared<Interactor>();
        transitions.interactor = screen->interactor;
        screen->setTransitioningDelegate(&transitions);
        screen->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
        host->present(screen, false);
        settle(0.1);
        return screen;
    }
    int dismissals = 0;
    PanoramaPresenterTransitions transitions;
};

// A failed load replaces the panorama with the error panel; its button closes the screen.
TEST_F(PanoramaScreenTest, AFailedLoadShowsTheErrorPanelWhoseButtonCloses) {
    server.on("GET", "/panorama/9/360.mp4", Reply::text("gone", 404));
    auto screen = present("9");
    ASSERT_TRUE(runUntil([&] { return !screen->errorView->isHidden(); }, 20)) << "never endless loading";
    settle(1);
    EXPECT_EQ(screen->errorView->alpha(), 1);
    EXPECT_TRUE(screen->closeButton->isHidden());
    EXPECT_TRUE(screen->productPanoramicView->isHidden());
    EXPECT_EQ(screen->controlsStackView->alpha(), 0) << "no controls without frames";
    png("panorama-error");
    touch().tap(*screen->errorButton);
    settle(2);
    EXPECT_EQ(dismissals, 1);
}

// Once the frames are ready the controls fade in and the product turns; a horizontal drag steps
// frames by more than 5 points.
TEST_F(PanoramaScreenTest, ReadyFramesTurnAndDragsStepThem) {
    serveVideo("/panorama/4711/360.mp4", "Wed, 21 Oct 2015 07:28:00 GMT");
    auto screen = present("4711");
    ASSERT_TRUE(runUntil([&] { return !screen->productPanoramicView->viewModel->imagesURL.empty(); }, 20));
    settle(0.6);
    EXPECT_EQ(screen->controlsStackView->alpha(), 1);
    EXPECT_TRUE(screen->controlsStackView->isUserInteractionEnabled());
    EXPECT_EQ(screen->productPanoramicView->imageView->alpha(), 1);
    png("panorama-ready");
    touch().tap(*screen->pauseButton);
    settle(0.2);
    auto& model = *screen->productPanoramicView->viewModel;
    const int before = model.currentIndex();
    settle(1);
    EXPECT_EQ(model.currentIndex(), before) << "paused";
    touch().tap(*screen->rotateRightButton);
    EXPECT_EQ(model.currentIndex(), (before + 1) % 7);
    const auto centre = screen->productPanoramicView->convertPointTo(screen->productPanoramicView->bounds().center(), nullptr);
    const int start = model.currentIndex();
    touch().pan(centre, {centre.x + 40, centre.y}, 0.4);
    settle(0.2);
    EXPECT_GT((model.currentIndex() - start + 7) % 7, 0) << "a drag to the right steps forward";
}

// The demo backend's panoramas are as large as the viewer shows a frame across the widest phone.
TEST_F(PanoramaScreenTest, TheDemoPanoramasFramesAreNotBlownUpOnTheWidestPhone) {
    const auto file = makeTempDir("demo") / "360.mp4";
    ASSERT_TRUE(demo::writePanoramaVideo(file, {"Oat Drink", "Kestrel", 2}));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    video = std::move(bytes).str();
    serveVideo("/panorama/4711/360.mp4", "Wed, 21 Oct 2015 07:28:00 GMT");
    useDevice(ui::DeviceProfile::large());
    auto screen = present("4711");
    ASSERT_TRUE(runUntil([&] { return !screen->productPanoramicView->viewModel->imagesURL.empty(); }, 60));
    settle(0.6);
    EXPECT_TRUE(test::drawnWithinItsPixels(*screen->productPanoramicView->imageView));
}

// Pinches zoom about the fingers up to twelve times; a quick closing pinch resets, a slow one
// released above the original size keeps the zoom.
TEST_F(PanoramaScreenTest, PinchZoomsWithinItsLimitAndResets) {
    serveVideo("/panorama/4711/360.mp4", "Wed, 21 Oct 2015 07:28:00 GMT");
    auto screen = present("4711");
    ASSERT_TRUE(runUntil([&] { return !screen->productPanoramicView->viewModel->imagesURL.empty(); }, 20));
    settle(0.6);
    auto& view = *screen->productPanoramicView;
    const auto centre = view.convertPointTo(view.bounds().center(), nullptr);
    touch().pinch(centre, 40, 80, 0.6);
    settle(0.1);
    EXPECT_TRUE(view.isZoomedOrPanned);
    EXPECT_FALSE(view.viewModel->playTimer) << "zooming stops the turning";
    EXPECT_NEAR(view.imageView->transform().a, 2.0, 0.2) << "a slow pinch keeps its zoom";

    touch().pinch(centre, 20, 300, 0.6);
    settle(0.1);
    EXPECT_LE(view.imageView->transform().a, PanoramaViewConstants::maximumZoom + 1e-9);

    touch().pinch(centre, 200, 20, 0.1);
    settle(0.5);
    EXPECT_FALSE(view.isZoomedOrPanned) << "a quick closing pinch resets";
    EXPECT_DOUBLE_EQ(view.imageView->transform().a, 1.0);
}

// A swipe down finishes the dismissal past 30 % of the height and cancels it below.
TEST_F(PanoramaScreenTest, SwipeDownDismissesPastThirtyPercent) {
    server.on("GET", "/panorama/9/360.mp4", Reply::text("gone", 404));
    auto screen = present("9");
    ASSERT_TRUE(runUntil([&] { return !screen->errorView->isHidden(); }, 20));
    settle(1);
    const double height = screen->view().bounds().size.height;
    const ui::Point top{screen->view().bounds().size.width / 2, height * 0.2};
    touch().pan(top, {top.x, top.y + height * 0.2}, 0.4);
    settle(1);
    EXPECT_EQ(dismissals, 0);
    EXPECT_FALSE(screen->interactor->hasStarted);
    touch().pan(top, {top.x, top.y + height * 0.45}, 0.4);
    settle(2);
    EXPECT_FALSE(screen->interactor->hasStarted);
    EXPECT_EQ(dismissals, 1) << "past 30 % the dismissal finishes";
}

}  // namespace
}  // namespace kartova::test
