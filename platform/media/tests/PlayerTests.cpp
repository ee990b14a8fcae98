#include "media/ImagePickerController.hpp"
#include "media/Player.hpp"
#include "media/VideoAsset.hpp"
#include "media/tests/GeneratedVideo.hpp"

#include "foundation/NotificationCenter.hpp"
#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

namespace kartova::media {
namespace {

class PlayerTest : public test::KartovaTest {};

TEST_F(PlayerTest, TimeFollowsTheClockAndTheEndIsPostedOnceWhereItIsReached) {
    auto item = PlayerItem::create("https://cdn.example/v.mp4", MediaTime{1200, 600});
    auto player = Player::create(item);
    int ends = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        PlayerItem::didPlayToEndTimeNotification, item.get(), nullptr, [&](const auto&) { ++ends; });

    player->play();
    advance(1.5);
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 1.5);
    player->pause();
    advance(3);
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 1.5);
    EXPECT_EQ(ends, 0) << "a paused player does not end";

    player->seek(MediaTime{300, 600});
    player->play();
    advance(1.49);
    EXPECT_EQ(ends, 0);
    advance(0.02);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 2.0);
    advance(5);
    EXPECT_EQ(ends, 1);

    // Looping as a video page does: back to zero and play again from the end notification.
    observer = foundation::NotificationCenter::defaultCenter().addObserver(
        PlayerItem::didPlayToEndTimeNotification, item.get(), nullptr, [&](const auto&) {
            ++ends;
            player->seek(MediaTime::zero());
            player->play();
        });
    player->seek(MediaTime::zero());
    player->play();
    advance(4.01);
    EXPECT_EQ(ends, 3);
    EXPECT_NEAR(player->currentTime().seconds(), 0.01, 1e-9);
}

TEST_F(PlayerTest, SeeksClampAndOnlyTheLastOneFinishes) {
    auto player = Player::create(PlayerItem::create("https://cdn.example/v.mp4", MediaTime{10, 1}));
    std::vector<bool> finished;
    player->seek(MediaTime{20, 1}, [&](bool f) { finished.push_back(f); });
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 10.0);
    player->seek(MediaTime{-3, 1}, [&](bool f) { finished.push_back(f); });
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 0.0);
    drain();
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));

    auto unknownLength = Player::create(PlayerItem::create("https://cdn.example/live"));
    unknownLength->play();
    advance(100);
    EXPECT_DOUBLE_EQ(unknownLength->currentTime().seconds(), 100.0);
    EXPECT_EQ(unknownLength->rate(), 1.0f);
}

TEST_F(PlayerTest, FileItemsReadTheirLengthAndBrokenOnesNeverPlay) {
    const auto dir = makeTempDir("player");
    writeVideo(dir / "clip.mp4", 15, 10);
    auto item = PlayerItem::fromFile(dir / "clip.mp4");
    EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay);
    ASSERT_TRUE(item->duration());
    EXPECT_DOUBLE_EQ(item->duration()->seconds(), 1.5);

    auto broken = Player::create(PlayerItem::fromFile(dir / "missing.mp4"));
    EXPECT_EQ(broken->currentItem()->status(), PlayerItem::Status::failed);
    broken->play();
    EXPECT_EQ(broken->rate(), 0.0f);

    auto fromAsset = PlayerItem::fromAsset(FileVideoAsset::open(dir / "clip.mp4"));
    EXPECT_EQ(fromAsset->status(), PlayerItem::Status::readyToPlay);
    EXPECT_EQ(fromAsset->duration(), item->duration());
    EXPECT_EQ(PlayerItem::fromAsset(nullptr)->status(), PlayerItem::Status::failed);

    auto player = Player::create(item);
    player->setMuted(true);
    player->setAutomaticallyWaitsToMinimizeStalling(false);
    auto layer = PlayerLayer::create(player);
    layer->setVideoGravity(LayerVideoGravity::resizeAspectFill);
    EXPECT_EQ(layer->player(), player);
    EXPECT_TRUE(layer->player()->isMuted());
}

class PickerDelegate final : public ImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMedia(ImagePickerController&, const PickedMediaInfo& info) override {
        picked.push_back(info);
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancels; }
    std::vector<PickedMediaInfo> picked;
    int cancels = 0;
};

TEST_F(PlayerTest, ImagePickerHandsTheInjectedPickToItsDelegate) {
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::camera));
    ImagePickerController::setSourceTypeAvailable(ImagePickerController::SourceType::camera, false);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::photoLibrary));

    auto picker = ImagePickerController::create();
    EXPECT_FALSE(picker->simulatePick({})) << "nobody listens yet";
    auto delegate = std::make_shared<PickerDelegate>();
    picker->setDelegate(delegate);
    const auto image = ui::Image::filled({3, 2}, ui::Color(0, 1, 0, 1));
    EXPECT_TRUE(picker->simulatePick({image, nullptr, std::nullopt, "public.image"}));
    EXPECT_TRUE(picker->simulatePick({nullptr, nullptr, "file:///tmp/v.mov", "public.movie"}));
    EXPECT_TRUE(picker->simulateCancel());
    ASSERT_EQ(delegate->picked.size(), 2u);
    EXPECT_EQ(delegate->picked[0].originalImage, image);
    EXPECT_EQ(delegate->picked[1].mediaURL, "file:///tmp/v.mov");
    EXPECT_EQ(delegate->cancels, 1);
}

}  // namespace
}  // namespace kartova::media
