#include "AssetPickerTest.hpp"

#include "kartova/media/assetpicker/PPAssetManager.hpp"
#include "kartova/media/assetpicker/PPCheckedViewCell.hpp"

#include "capture/CaptureDevice.hpp"
#include "capture/CaptureSession.hpp"
#include "render/Renderer.hpp"
#include "ui/images/Image.hpp"
#include "media/Player.hpp"
#include "media/VideoAsset.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

using media::AuthorizationStatus;

/// The strip alone in a window, as the sheet holds it.
class AssetStripTest : public AssetPickerTest, public PPAssetsViewControllerDelegate {
protected:
    std::shared_ptr<PPAssetsCollectionController> showStrip(PPAssetsActionConfig config = {}) {
        auto strip = PPAssetsCollectionController::create(config);
        strip->setDelegate(std::static_pointer_cast<PPAssetsViewControllerDelegate>(self));
        host = show(ui::ViewController::make());
        strip->willMoveToParent(host.get());
        host->addChild(strip);
        auto& cv = strip->collectionView();
        host->view().addSubview(strip->viewPtr());
        host->view().addConstraints({
            ui::LayoutConstraint::make(&cv, ui::LayoutAttribute::left, ui::LayoutRelation::equal, &host->view(),
                                       ui::LayoutAttribute::left, 1, 16),
            ui::LayoutConstraint::make(&cv, ui::LayoutAttribute::right, ui::LayoutRelation::equal, &host->view(),
                                       ui::LayoutAttribute::right, 1, -16),
            ui::LayoutConstraint::make(&cv, ui::LayoutAttribute::top, ui::LayoutRelation::equal, &host->view(),
                                       ui::LayoutAttribute::top, 1, 300),
        });
        strip->didMoveToParent(host.get());
        settle(0.2);
        return strip;
    }

    /// Waits for what a first load or a page brings.
    void waitForMedia(PPAssetsCollectionController& strip, std::size_t count) {
        ASSERT_TRUE(runUntil([&] { return strip.assets().size() >= count; })) << strip.assets().size();
        settle(0.1);
    }

    void assetsViewControllerDidFailAuthorization(PPAssetsCollectionController&) override { heard.push_back("fail"); }
    void assetsViewControllerDidTapCameraCell(PPAssetsCollectionController&) override { heard.push_back("camera"); }
    void assetsViewControllerDidChangeSelectionCount(PPAssetsCollectionController&, long count) override {
        heard.push_back("count " + std::to_string(count));
    }

    static PPCheckedViewCell& cell(PPAssetsCollectionController& strip, long item) {
        auto* c = dynamic_cast<PPCheckedViewCell*>(strip.collectionView().cellForItem(ui::IndexPath::forItem(item, 0)));
        if (!c) throw std::runtime_error("no medium at item " + std::to_string(item));
        return *c;
    }
    static std::string marks(PPCheckedViewCell& c) {
        return c.checked().isHidden() ? (c.unchecked().isHidden() ? "none" : "unchecked") : "checked";
    }

    std::shared_ptr<AssetStripTest> self{this, [](AssetStripTest*) {}};
    std::shared_ptr<ui::ViewController> host;
    std::vector<std::string> heard;
};

TEST_F(AssetStripTest, EachAccessStateAsksReportsAndShowsWhatItShould) {
    struct Case {
        const char* name;
        AuthorizationStatus status;
        AuthorizationStatus answer;
        bool ask;
        std::vector<std::string> reports;
        bool shows;
        int prompts;
    };
    const Case cases[] = {
        {"asked, granted", AuthorizationStatus::notDetermined, AuthorizationStatus::authorized, true,
         {"photo_library/approved", "asset_manager/approved"}, true, 1},
        {"asked, refused", AuthorizationStatus::notDetermined, AuthorizationStatus::denied, true,
         {"photo_library/denied", "asset_manager/denied"}, false, 1},
        {"restricted", AuthorizationStatus::restricted, AuthorizationStatus::authorized, true,
         {"photo_library/denied", "asset_manager/denied"}, false, 0},
        {"denied before", AuthorizationStatus::denied, AuthorizationStatus::authorized, true,
         {"photo_library/denied", "asset_manager/denied"}, false, 0},
        {"authorised before", AuthorizationStatus::authorized, AuthorizationStatus::denied, true, {}, true, 0},
        {"limited before", AuthorizationStatus::limited, AuthorizationStatus::denied, true, {}, true, 0},
        {"not to be asked", AuthorizationStatus::notDetermined, AuthorizationStatus::authorized, false, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports().clear();
        heard.clear();
        media::PhotoLibrary::setAuthorizationStatus(c.status);
        media::PhotoLibrary::setAuthorizationAnswer(c.answer);
        media::PhotoAssets::setLimitedSelection({"IMG_0104.jpg", "IMG_0102.jpg"});
        const int promptsBefore = media::PhotoLibrary::promptCount();
        PPAssetsActionConfig config;
        config.askPhotoPermissions = c.ask;
        auto strip = showStrip(config);
        if (c.shows) waitForMedia(*strip, 1);
        else ASSERT_TRUE(runUntil([&] { return strip->height() == 0; }));
        EXPECT_EQ(reports(), c.reports);
        EXPECT_EQ(media::PhotoLibrary::promptCount() - promptsBefore, c.prompts);
        EXPECT_EQ(heard, c.shows ? std::vector<std::string>{} : std::vector<std::string>{"fail"});
        EXPECT_EQ(strip->height(), c.shows ? 140 : 0);
        // A limited grant shows just the media it allows.
        if (c.status == AuthorizationStatus::limited) {
            EXPECT_EQ(strip->assets().size(), 2u);
        } else if (c.shows) {
            EXPECT_EQ(strip->assets().size(), media::samplePhotoLibrary().size());
        }
    }
}

// The front camera's live picture leads the strip rounded like the photos after it: its corners
// show the cell's ground, not the camera's picture.
TEST_F(AssetStripTest, TheCameraPictureIsRoundedLikeThePhotos) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    pictureLibrary(3);
    auto strip = showStrip();
    waitForMedia(*strip, 3);
    const auto front = capture::CaptureDevice::device(media::MediaType::video, capture::DevicePosition::front);
    ASSERT_TRUE(front);
    auto red = ui::Image::filled({40, 40}, ui::Color::rgb255(220, 30, 30));
    ASSERT_TRUE(red);
    front->show(red);
    settle(0.5);
    auto* camera = strip->collectionView().cellForItem(ui::IndexPath::forItem(0, 0));
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->accessibilityLabel(), PPLiveCameraCell::reuseIdentifier());
    const auto drawn = render::renderView(*camera, {.scale = 1});
    ASSERT_TRUE(drawn);
    const auto isRed = [&](int x, int y) {
        const auto c = drawn->pixel(x, y);
        return c.red > 0.75 && c.green < 0.3 && c.blue < 0.3;
    };
    const int w = drawn->pixelWidth(), h = drawn->pixelHeight();
    EXPECT_TRUE(isRed(w / 2, h / 2)) << "the camera's picture fills the cell";
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
        EXPECT_FALSE(isRed(x, y)) << "corner " << x << ", " << y;
    }
}

TEST_F(AssetStripTest, MediaComeTwentyAtATimeAsTheEndComesIntoView) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    pictureLibrary(45);
    auto strip = showStrip();
    waitForMedia(*strip, 20);
    auto& cv = strip->collectionView();
    EXPECT_EQ(cv.numberOfItems(0), 21);
    EXPECT_EQ(cell(*strip, 1).accessibilityLabel(), "asset-0");
    EXPECT_EQ(cv.cellForItem(ui::IndexPath::forItem(0, 0))->accessibilityLabel(), PPLiveCameraCell::reuseIdentifier());
    // Newest first.
    EXPECT_EQ(strip->assets().size(), 20u);
    // Scrolling to item 18 asks for the next page, which brings the newest 40.
    cv.scrollToItem(ui::IndexPath::forItem(18, 0), ui::scrollPositionLeft, false);
    cv.layoutIfNeeded();
    waitForMedia(*strip, 40);
    EXPECT_EQ(strip->assets().size(), 40u);
    EXPECT_EQ(cv.numberOfItems(0), 41);
    cv.scrollToItem(ui::IndexPath::forItem(38, 0), ui::scrollPositionLeft, false);
    cv.layoutIfNeeded();
    waitForMedia(*strip, 45);
    EXPECT_EQ(strip->assets().size(), 45u);
}

TEST_F(AssetStripTest, AStripWithTooFewMediaForAPageNeverAsksForOne) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    media::ImagePickerController::setSourceTypeAvailable(media::ImagePickerController::SourceType::camera, false);
    pictureLibrary(1);
    auto strip = showStrip();
    waitForMedia(*strip, 1);
    EXPECT_EQ(strip->collectionView().numberOfItems(0), 1);
    EXPECT_EQ(cell(*strip, 0).accessibilityLabel(), "asset-0");
    settle(1);
    EXPECT_EQ(strip->assets().size(), 1u);
}

TEST_F(AssetStripTest, AnEmptyLibraryFoldsTheStripAway) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    pictureLibrary(0);
    auto strip = showStrip();
    ASSERT_TRUE(runUntil([&] { return strip->height() == 0; }));
    EXPECT_TRUE(heard.empty());
}

// The strip reads as the language does: the camera cell and the newest media start at the left
// edge in English and at the right edge in Hebrew, each next medium after the one before it.
TEST_F(AssetStripTest, TheRowStartsAtTheLanguagesLeadingEdge) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    for (const bool hebrew : {false, true}) {
        SCOPED_TRACE(hebrew ? "he" : "en");
        speak(hebrew ? "he" : "en");
        auto strip = showStrip();
        waitForMedia(*strip, 2);
        auto& cv = strip->collectionView();
        cv.layoutIfNeeded();
        auto* camera = cv.cellForItem(ui::IndexPath::forItem(0, 0));
        ASSERT_NE(camera, nullptr);
        const auto onStrip = [&](const ui::View& c) { return c.convertRectTo(c.bounds(), &cv); };
        const auto cameraFrame = onStrip(*camera);
        const auto newest = onStrip(cell(*strip, 1));
        const auto next = onStrip(cell(*strip, 2));
        if (hebrew) {
            EXPECT_NEAR(cameraFrame.maxX(), cv.contentOffset().x + cv.bounds().width(), 1e-6) << "at the right edge";
            EXPECT_NEAR(newest.maxX(), cameraFrame.minX() - 6, 1e-6);
            EXPECT_NEAR(next.maxX(), newest.minX() - 6, 1e-6);
        } else {
            EXPECT_NEAR(cameraFrame.minX(), cv.contentOffset().x, 1e-6) << "at the left edge";
            EXPECT_NEAR(newest.minX(), cameraFrame.maxX() + 6, 1e-6);
            EXPECT_NEAR(next.minX(), newest.maxX() + 6, 1e-6);
        }
        host.reset();
    }
}

TEST_F(AssetStripTest, TheFirstTapGrowsTheStripAndThenMarksTheSelection) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    auto strip = showStrip();
    waitForMedia(*strip, 1);
    auto& cv = strip->collectionView();
    EXPECT_EQ(marks(cell(*strip, 1)), "none");
    EXPECT_DOUBLE_EQ(cv.frame().height(), 140);
    // Sizes follow each picture's shape at the strip's height; the camera cell is square.
    EXPECT_DOUBLE_EQ(cv.cellForItem(ui::IndexPath::forItem(0, 0))->frame().width(), 140);
    EXPECT_NEAR(cell(*strip, 1).frame().width(), 140.0 * 800 / 600, 1e-6);
    EXPECT_NEAR(cell(*strip, 2).frame().minX(), cell(*strip, 1).frame().maxX() + 6, 1e-6);
    touch().tap(cell(*strip, 1));
    EXPECT_EQ(heard, std::vector<std::string>{"count 1"});
    settle(0.6);
    EXPECT_TRUE(strip->isExpanded());
    EXPECT_DOUBLE_EQ(cv.frame().height(), 220);
    EXPECT_EQ(marks(cell(*strip, 1)), "checked");
    // Marks sit 0.4 of their height inside the picture's lower right corner.
    auto& picked = cell(*strip, 1);
    const double h = picked.checked().frame().height();
    EXPECT_NEAR(picked.checked().frame().maxX(), picked.bounds().width() - 0.4 * h, 1e-6);
    EXPECT_NEAR(picked.checked().frame().maxY(), picked.bounds().height() - 0.4 * h, 1e-6);
    // Multiple selection: a second medium joins; a selection event for a selected one takes it out.
    cv.scrollToItem(ui::IndexPath::forItem(3, 0), ui::scrollPositionLeft, false);
    cv.layoutIfNeeded();
    EXPECT_EQ(marks(cell(*strip, 3)), "unchecked");
    touch().tap(cell(*strip, 3));
    EXPECT_EQ(marks(cell(*strip, 3)), "checked");
    cv.scrollToItem(ui::IndexPath::forItem(1, 0), ui::scrollPositionLeft, false);
    cv.layoutIfNeeded();
    strip->didSelectItemAt(cv, ui::IndexPath::forItem(1, 0));
    EXPECT_EQ(marks(cell(*strip, 1)), "unchecked");
    EXPECT_EQ(heard, (std::vector<std::string>{"count 1", "count 2", "count 1"}));
    ASSERT_EQ(strip->selectedMedia().size(), 1u);
    EXPECT_EQ(strip->selectedMedia()[0], strip->assets()[2]);
    EXPECT_TRUE(strip->isExpanded());
}

TEST_F(AssetStripTest, SingleSelectionMovesTheOneMark) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    PPAssetsActionConfig config;
    config.onlyOneSelectable = true;
    config.showVideos = false;
    auto strip = showStrip(config);
    waitForMedia(*strip, 1);
    // Pictures only: the video is not fetched.
    EXPECT_EQ(strip->assets().size(), media::samplePhotoLibrary().size() - 1);
    for (const auto& medium : strip->assets()) EXPECT_FALSE(medium->video());
    EXPECT_TRUE(strip->selectedMedia().empty());
    auto& cv = strip->collectionView();
    touch().tap(cell(*strip, 1));
    settle(0.6);
    EXPECT_EQ(marks(cell(*strip, 1)), "checked");
    cv.scrollToItem(ui::IndexPath::forItem(2, 0), ui::scrollPositionLeft, false);
    cv.layoutIfNeeded();
    touch().tap(cell(*strip, 2));
    settle(0.6);
    EXPECT_EQ(marks(cell(*strip, 2)), "checked");
    cv.scrollToItem(ui::IndexPath::forItem(1, 0), ui::scrollPositionLeft, false);
    cv.layoutIfNeeded();
    EXPECT_EQ(marks(cell(*strip, 1)), "unchecked");
    cv.scrollToItem(ui::IndexPath::forItem(2, 0), ui::scrollPositionLeft, false);
    cv.layoutIfNeeded();
    // Tapping the selected one again keeps it.
    strip->didSelectItemAt(strip->collectionView(), ui::IndexPath::forItem(2, 0));
    EXPECT_EQ(marks(cell(*strip, 2)), "checked");
    EXPECT_EQ(heard, (std::vector<std::string>{"count 1", "count 1", "count 1"}));
}

TEST_F(AssetStripTest, TheCameraCellShowsTheFrontCameraAndATapAsksForThePicker) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    auto strip = showStrip();
    waitForMedia(*strip, 1);
    ASSERT_TRUE(strip->captureSession());
    EXPECT_TRUE(strip->captureSession()->isRunning());
    auto* camera = strip->collectionView().cellForItem(ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(camera);
    ASSERT_FALSE(camera->layer().sublayers().empty());
    EXPECT_STREQ(camera->layer().sublayers().front()->typeName(), "CaptureVideoPreviewLayer");
    EXPECT_EQ(camera->layer().sublayers().front()->frame(), camera->bounds());
    touch().tap(*camera);
    EXPECT_EQ(heard, std::vector<std::string>{"camera"});
    EXPECT_FALSE(strip->isExpanded());
    EXPECT_TRUE(strip->selectedMedia().empty());
}

TEST_F(AssetStripTest, WithoutAFrontCameraTheCameraCellStaysBlack) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    capture::CaptureDevice::setCameraPresent(false, capture::DevicePosition::front);
    auto strip = showStrip();
    waitForMedia(*strip, 1);
    EXPECT_FALSE(strip->captureSession());
    auto* camera = strip->collectionView().cellForItem(ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->backgroundColor(), ui::Color::black());
}

TEST_F(AssetStripTest, AVideoPlaysMutedOverItsStillWhileOnScreen) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    auto strip = showStrip();
    waitForMedia(*strip, 2);
    auto* video = dynamic_cast<PPVideoViewCell*>(&cell(*strip, 2));
    ASSERT_TRUE(video);
    ASSERT_TRUE(video->videoLayer());
    auto player = video->videoLayer()->player();
    EXPECT_EQ(player->volume(), 0);
    EXPECT_NE(player->rate(), 0);
    ASSERT_TRUE(video->backgroundView());
    EXPECT_EQ(video->backgroundView()->image()->pixelWidth(), 320);
    // Off screen it pauses.
    strip->collectionView().setContentOffset({3000, 0});
    strip->collectionView().layoutIfNeeded();
    EXPECT_EQ(player->rate(), 0);
}

// --- The photo library door ------------------------------------------------------------

class AssetManagerTest : public AssetPickerTest {
protected:
    MediaList fetch(int offset, int count, bool imagesOnly) {
        std::optional<MediaList> got;
        PPAssetManager().getAssets(offset, count, imagesOnly, [&](MediaList media) { got = std::move(media); });
        EXPECT_TRUE(runUntil([&] { return got.has_value(); }));
        return got.value_or(MediaList{});
    }
};

TEST_F(AssetManagerTest, PagesWidenFromTheNewestAndAnswerEvenWhenEmpty) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    pictureLibrary(45);
    EXPECT_EQ(fetch(0, 20, true).size(), 20u);
    EXPECT_EQ(fetch(20, 20, true).size(), 40u);
    pictureLibrary(0);
    EXPECT_TRUE(fetch(0, 20, false).empty());
}

TEST_F(AssetManagerTest, WithoutAccessTheEmptyListComesBeforeTheCallReturns) {
    for (auto status : {AuthorizationStatus::notDetermined, AuthorizationStatus::denied, AuthorizationStatus::restricted}) {
        media::PhotoLibrary::setAuthorizationStatus(status);
        bool answered = false;
        PPAssetManager().getAssets(0, 20, false, [&](MediaList media) {
            answered = true;
            EXPECT_TRUE(media.empty());
        });
        EXPECT_TRUE(answered);
    }
}

TEST_F(AssetManagerTest, PicturesAndVideosInterleaveByDateAndFailuresKeepThePlaceholder) {
    media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    media::ImageManager::defaultManager().failRequestsFor("IMG_0104.jpg");
    const auto media = fetch(0, 20, false);
    const auto& sample = media::samplePhotoLibrary();
    ASSERT_EQ(media.size(), sample.size());
    for (std::size_t i = 0; i < sample.size(); ++i) {
        EXPECT_EQ(media[i]->video() != nullptr, sample[i].video) << sample[i].name;
        if (sample[i].name == "IMG_0104.jpg") {
            ASSERT_TRUE(media[i]->image());
            EXPECT_NE(media[i]->image()->pixelWidth(), sample[i].width);  // the placeholder
            continue;
        }
        ASSERT_TRUE(media[i]->image()) << sample[i].name;
        EXPECT_EQ(media[i]->image()->pixelWidth(), sample[i].width) << sample[i].name;
        EXPECT_EQ(media[i]->image()->pixelHeight(), sample[i].height) << sample[i].name;
    }
}

TEST_F(AssetManagerTest, AVideosStillIsItsFirstTickAndOtherWrappedThingsGiveNothing) {
    const media::MediaTime duration{900, 600};
    auto first = ui::Image::filled({4, 4}, ui::Color::redColor());
    auto second = ui::Image::filled({4, 4}, ui::Color::blueColor());
    auto video = std::make_shared<media::ScriptedVideoAsset>(
        std::vector<media::ScriptedVideoAsset::Frame>{{{0, 600}, first}, {{1, 600}, second}}, duration, 600);
    AnyPPAsset<PPVideo> medium(video);
    ASSERT_TRUE(medium.image());
    EXPECT_EQ(medium.image()->pixel(0, 0), second->pixel(0, 0));  // at 1/600 s
    EXPECT_EQ(medium.video(), video);
    auto instant = std::make_shared<media::ScriptedVideoAsset>(
        std::vector<media::ScriptedVideoAsset::Frame>{{{0, 600}, first}}, media::MediaTime{0, 600}, 600);
    EXPECT_EQ(PPStillImage(instant) != nullptr, instant->frameAt({0, 600}, nullptr, nullptr) != nullptr);
    AnyPPAsset<std::string> other("not a medium");
    EXPECT_FALSE(other.image());
    EXPECT_FALSE(other.video());
}

TEST_F(AssetManagerTest, TheAccessRequestReportsItsAnswerThenCompletesOnTheMainQueue) {
    for (auto [answer, text] : {std::pair{AuthorizationStatus::authorized, "photo_library/approved"},
                                std::pair{AuthorizationStatus::limited, "photo_library/denied"},
                                std::pair{AuthorizationStatus::denied, "photo_library/denied"}}) {
        media::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::notDetermined);
        media::PhotoLibrary::setAuthorizationAnswer(answer);
        reports().clear();
        std::optional<AuthorizationStatus> got;
        std::size_t reportsAtCompletion = 0;
        PPAssetManager().requestAuthorization([&](AuthorizationStatus status) {
            got = status;
            reportsAtCompletion = reports().size();
        });
        EXPECT_FALSE(got);
        ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, answer);
        EXPECT_EQ(reports(), std::vector<std::string>{text});
        EXPECT_EQ(reportsAtCompletion, 1u);
    }
}

}  // namespace
}  // namespace kartova::test

namespace kartova::test {
namespace {

class AssetStripCellTest : public KartovaTest {};

TEST_F(AssetStripCellTest, MarksSitInThePicturesCornerAndVideoLayersLeaveWithReuse) {
    PPPhotoViewCell photo;
    photo.setFrame({0, 0, 100, 140});
    photo.set(ui::Image::filled({10, 10}, ui::Color::redColor()));
    photo.layoutIfNeeded();
    // The "checked" mark is 24 points high: 0.4 of it inside the lower right corner.
    EXPECT_DOUBLE_EQ(photo.checked().frame().height(), 24);
    EXPECT_NEAR(photo.checked().frame().minX(), 66.4, 1e-9);
    EXPECT_NEAR(photo.checked().frame().minY(), 106.4, 1e-9);
    EXPECT_EQ(photo.unchecked().frame(), photo.checked().frame());
    EXPECT_TRUE(photo.checked().isHidden() && photo.unchecked().isHidden());
    EXPECT_EQ(photo.checked().image()->renderingMode(), ui::Image::RenderingMode::alwaysTemplate);
    photo.setSelectedMark(true);
    EXPECT_FALSE(photo.checked().isHidden());
    EXPECT_TRUE(photo.unchecked().isHidden());
    // A second picture replaces the first; the marks hide again and stay on top of it.
    auto* first = photo.backgroundView();
    photo.set(ui::Image::filled({10, 10}, ui::Color::blueColor()));
    EXPECT_NE(photo.backgroundView(), first);
    EXPECT_TRUE(photo.checked().isHidden() && photo.unchecked().isHidden());
    const auto& views = photo.subviews();
    EXPECT_EQ(views.front().get(), photo.backgroundView());
    EXPECT_EQ(views.back().get(), &photo.unchecked());
    EXPECT_DOUBLE_EQ(photo.layer().cornerRadius(), 10);

    PPVideoViewCell video;
    video.setFrame({0, 0, 100, 140});
    video.startVideo();  // nothing to play yet
    auto player = media::Player::create(media::PlayerItem::create("file:///clip.mp4", media::MediaTime{600, 600}));
    auto layer = media::PlayerLayer::create(player);
    video.set(ui::Image::filled({10, 10}, ui::Color::redColor()), layer);
    EXPECT_EQ(layer->superlayer(), &video.layer());
    EXPECT_EQ(layer->frame(), video.bounds());
    video.startVideo();
    EXPECT_NE(player->rate(), 0);
    video.stopVideo();
    EXPECT_EQ(player->rate(), 0);
    video.prepareForReuse();
    EXPECT_FALSE(video.videoLayer());
    EXPECT_EQ(layer->superlayer(), nullptr);
    video.stopVideo();
}

}  // namespace
}  // namespace kartova::test
