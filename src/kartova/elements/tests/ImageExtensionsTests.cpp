#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ImageLoadState.hpp"

#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

#include <future>

namespace kartova {
namespace {

using ImageExtensions::ImagePtr;

test::Reply pngReply(int width, int height, ui::Color color) {
    const auto data = ui::Image::filled({static_cast<double>(width), static_cast<double>(height)}, color, 1)->pngData();
    test::Reply reply;
    reply.body.assign(data.begin(), data.end());
    reply.contentType = "image/png";
    return reply;
}

TEST(ImageExtensions, ResizingAndInsets) {
    const auto wide = std::shared_ptr<const ui::Image>(ui::Image::filled({400, 200}, ui::Color::redColor(), 2));
    const auto resized = ImageExtensions::resizeImage(wide, 100);
    EXPECT_EQ(resized->size(), (ui::Size{100, 50}));
    EXPECT_EQ(resized->scale(), 1);
    const auto tall = std::shared_ptr<const ui::Image>(ui::Image::filled({200, 400}, ui::Color::redColor(), 1));
    EXPECT_EQ(ImageExtensions::resizeImage(tall, 100)->size(), (ui::Size{50, 100}));

    const auto half = ImageExtensions::resizeWith(*wide, 0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size(), (ui::Size{200, 100}));
    EXPECT_EQ(half->scale(), 2);
    EXPECT_FALSE(ImageExtensions::resizeWith(*wide, 0));

    const auto square = ui::Image::filled({10, 10}, ui::Color::blueColor(), 1);
    const auto framed = ImageExtensions::imageWithInsets(*square, {1, 2, 3, 4});  // top, left, bottom, right
    EXPECT_EQ(framed->size(), (ui::Size{16, 14}));
    EXPECT_EQ(framed->pixel(2, 1), ui::Color::blueColor());
    EXPECT_EQ(framed->pixel(11, 10), ui::Color::blueColor());
    EXPECT_EQ(framed->pixel(1, 1).alpha, 0);
    EXPECT_EQ(framed->pixel(12, 1).alpha, 0);
    EXPECT_EQ(framed->pixel(2, 11).alpha, 0);

    const auto grey = ImageExtensions::grayscaleImage(*ui::Image::filled({2, 2}, ui::Color::redColor(), 1));
    const auto pixel = grey->pixel(0, 0);
    EXPECT_EQ(pixel.red, pixel.green);
    EXPECT_EQ(pixel.green, pixel.blue);
    EXPECT_FALSE(ImageExtensions::imageWithColor(ui::Color::redColor(), {0, 5}));
    EXPECT_EQ(ImageExtensions::imageWithColor(ui::Color::redColor(), {3, 5})->size(), (ui::Size{3, 5}));
}

class ImageLoadingTest : public test::KartovaTest {
protected:
    void TearDown() override {
        KVImageDownloader::cache().removeAll();
        KartovaTest::TearDown();
    }
    test::LoopbackServer server;
    std::shared_ptr<ui::ImageView> view = ui::View::make<ui::ImageView>(ui::Rect{0, 0, 80, 80});
    ImagePtr previous = ui::Image::filled({4, 4}, ui::Color::white(), 1);
};

TEST_F(ImageLoadingTest, ACachedPictureShowsAtOnceWithoutPreloaderOrRequest) {
    const auto url = server.url("/cached.png");
    const ImagePtr cached = ui::Image::filled({6, 6}, ui::Color::greenColor(), 1);
    KVImageDownloader::cache().setObject(url, cached);
    int completions = 0;
    ImageViewExtensions::loadImage(view, url, {.showPreloader = true}, [&] { ++completions; });
    EXPECT_EQ(view->image(), cached);
    EXPECT_FALSE(ImageViewExtensions::preloaderView(*view));
    EXPECT_EQ(completions, 1);
    drain();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(server.count("/cached.png"), 0u);
}

TEST_F(ImageLoadingTest, DownloadReplacesThePreloaderWithThePicture) {
    server.on("GET", "/p.png", pngReply(5, 3, ui::Color::redColor()));
    int completions = 0;
    ImageViewExtensions::loadImage(view, server.url("/p.png"),
                                   {.showPreloader = true, .placeholderImage = previous}, [&] { ++completions; });
    const auto preloader = ImageViewExtensions::preloaderView(*view);
    ASSERT_TRUE(preloader);
    EXPECT_EQ(preloader->superview(), view.get());
    EXPECT_EQ(preloader->frame(), view->bounds());
    EXPECT_EQ(view->image(), nullptr);  // the placeholder waits behind the preloader
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelWidth(), 5);
    advance(0.3);  // the preloader fades out, then leaves
    drain();
    EXPECT_EQ(preloader->superview(), nullptr);
    EXPECT_FALSE(ImageViewExtensions::preloaderView(*view));
}

TEST_F(ImageLoadingTest, FailureShowsTheFailurePictureElsePlaceholderElseNothing) {
    server.on("GET", "/missing.png", test::Reply::text("no", 404));
    const ImagePtr placeholder = ui::Image::filled({2, 2}, ui::Color::gray(), 1);
    const ImagePtr failure = ui::Image::filled({3, 3}, ui::Color::redColor(), 1);
    struct Case {
        ImagePtr placeholder;
        ImagePtr failure;
        ImagePtr expected;
    };
    const Case cases[] = {{placeholder, failure, failure}, {placeholder, nullptr, placeholder}, {nullptr, nullptr, nullptr}};
    for (const auto& c : cases) {
        view->setImage(previous);  // a reused cell still showing its previous item
        int completions = 0;
        ImageViewExtensions::loadImage(view, server.url("/missing.png"),
                                       {.showPreloader = true, .placeholderImage = c.placeholder, .failureImage = c.failure},
                                       [&] { ++completions; });
        ASSERT_TRUE(runUntil([&] { return completions == 1; }));
        EXPECT_EQ(view->image(), c.expected);
        advance(0.3);
        drain();
        EXPECT_FALSE(ImageViewExtensions::preloaderView(*view));
    }
}

TEST_F(ImageLoadingTest, AnOlderLoadNeverOverwritesANewerOne) {
    auto release = std::make_shared<std::promise<void>>();
    auto released = release->get_future().share();
    server.on("GET", "/old.png", [released](const test::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(5));
        return pngReply(7, 7, ui::Color::redColor());
    });
    server.on("GET", "/new.png", pngReply(9, 9, ui::Color::blueColor()));
    int oldCompletions = 0;
    int newCompletions = 0;
    ImageViewExtensions::loadImage(view, server.url("/old.png"), {}, [&] { ++oldCompletions; });
    ASSERT_TRUE(server.waitForCount("/old.png", 1));
    ImageViewExtensions::loadImage(view, server.url("/new.png"), {}, [&] { ++newCompletions; });
    EXPECT_EQ(ImageViewExtensions::currentImageURL(*view), server.url("/new.png"));
    ASSERT_TRUE(runUntil([&] { return newCompletions == 1; }));
    release->set_value();
    // Whatever the old answer does now, the view keeps the newer picture.
    runUntil([&] { return oldCompletions > 0; }, 0.5);
    drain();
    EXPECT_EQ(oldCompletions, 0);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelWidth(), 9);
}

// A view waits for its picture from the load's start until the answer is shown, and no longer
// once the load was cancelled; a cached picture or a view that never loaded one is not waited for.
TEST_F(ImageLoadingTest, AViewWaitsForItsPictureUntilTheAnswerIsShown) {
    EXPECT_FALSE(ImageViewExtensions::isWaitingForImage(*view));
    const auto cachedURL = server.url("/cached.png");
    KVImageDownloader::cache().setObject(cachedURL, ui::Image::filled({6, 6}, ui::Color::greenColor(), 1));
    ImageViewExtensions::loadImage(view, cachedURL);
    EXPECT_FALSE(ImageViewExtensions::isWaitingForImage(*view));

    // Each answer waits until the test lets it go, so the waiting is seen before it ends.
    struct Case {
        const char* path;
        test::Reply reply;
    };
    const Case cases[] = {{"/held.png", pngReply(5, 5, ui::Color::redColor())},
                          {"/held-missing.png", test::Reply::text("no", 404)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto release = std::make_shared<std::promise<void>>();
        auto released = release->get_future().share();
        server.on("GET", c.path, [released, reply = c.reply](const test::RecordedRequest&) {
            released.wait_for(std::chrono::seconds(5));
            return reply;
        });
        int completions = 0;
        ImageViewExtensions::loadImage(view, server.url(c.path), {.showPreloader = true}, [&] { ++completions; });
        ASSERT_TRUE(server.waitForCount(c.path, 1));
        drain();
        EXPECT_TRUE(ImageViewExtensions::isWaitingForImage(*view));
        release->set_value();
        ASSERT_TRUE(runUntil([&] { return completions == 1; }));
        EXPECT_FALSE(ImageViewExtensions::isWaitingForImage(*view));
    }

    auto never = std::make_shared<std::promise<void>>();
    auto opened = never->get_future().share();
    server.on("GET", "/slow.png", [opened](const test::RecordedRequest&) {
        opened.wait_for(std::chrono::seconds(5));
        return pngReply(5, 5, ui::Color::redColor());
    });
    ImageViewExtensions::loadImage(view, server.url("/slow.png"));
    ASSERT_TRUE(server.waitForCount("/slow.png", 1));
    EXPECT_TRUE(ImageViewExtensions::isWaitingForImage(*view));
    ImageViewExtensions::cancelImageLoad(*view);
    EXPECT_FALSE(ImageViewExtensions::isWaitingForImage(*view));
    never->set_value();
}

TEST_F(ImageLoadingTest, CrossFadeSetsTheNewPicture) {
    const ImagePtr next = ui::Image::filled({2, 2}, ui::Color::redColor(), 1);
    ImageViewExtensions::animateChangeOfImages(*view, nullptr, 0.3);
    EXPECT_EQ(view->image(), nullptr);
    ImageViewExtensions::animateChangeOfImages(*view, next, 0.3);
    EXPECT_EQ(view->image(), next);  // no picture yet: at once
    ImageViewExtensions::animateChangeOfImages(*view, previous, 0.3);
    EXPECT_EQ(view->image(), previous);
    EXPECT_TRUE(view->layer().animation("animateContents"));
}

}  // namespace
}  // namespace kartova
