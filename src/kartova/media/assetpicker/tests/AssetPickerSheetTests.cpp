#include "AssetPickerTest.hpp"

#include "kartova/media/MediaPickerScreens.hpp"
#include "kartova/media/assetpicker/PPCheckedViewCell.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include "ui/layers/ShapeLayers.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class AssetPickerSheetTest : public AssetPickerTest {
protected:
    /// The sheet presented as its owners present it, with access granted unless said otherwise.
    std::shared_ptr<PPAssetsActionController> present(std::vector<PPOption> options = {},
                                                      std::optional<PPAssetsActionConfig> config = std::nullopt,
                                                      media::AuthorizationStatus access = media::AuthorizationStatus::authorized) {
        media::PhotoLibrary::setAuthorizationStatus(access);
        owner = show(ui::ViewController::make());
        auto sheet = PPAssetsActionController::create(std::move(options), config);
        sheet->setDelegate(recorder);
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
        owner->present(sheet, true);
        settle();
        runUntil([&] { return !sheet->assetsController().assets().empty() || sheet->assetsController().height() == 0; });
        settle(0.2);
        return sheet;
    }

    static ui::View& row(PPAssetsActionController& sheet, long section, long row) {
        auto* cell = sheet.optionsController().tableView().cellForRow(ui::IndexPath::forRow(row, section));
        if (!cell) throw std::runtime_error("no option row " + std::to_string(section) + "/" + std::to_string(row));
        return *cell;
    }
    static std::string title(PPAssetsActionController& sheet, long section, long r) {
        return static_cast<PPOptionCell&>(row(sheet, section, r)).textLabel().text();
    }
    static ui::View& stripCell(PPAssetsActionController& sheet, long item) {
        auto* cell = sheet.assetsController().collectionView().cellForItem(ui::IndexPath::forItem(item, 0));
        if (!cell) throw std::runtime_error("no strip item " + std::to_string(item));
        return *cell;
    }

    std::shared_ptr<ui::ViewController> owner;
    std::shared_ptr<RecordingPickerOwner> recorder = std::make_shared<RecordingPickerOwner>();
};

TEST_F(AssetPickerSheetTest, TheOptionTableIsAsTallAsItsRowsAndRoundsOnlyTheRowsItShould) {
    struct Case {
        int options;
        double cornerRadius;
        bool iPhoneX;
        double height;
    };
    for (const Case& c : {Case{0, 10, false, 126}, Case{2, 10, false, 226}, Case{2, 20, false, 226}}) {
        std::vector<PPOption> options;
        for (int i = 0; i < c.options; ++i) options.push_back({"Option " + std::to_string(i), nullptr});
        PPAssetsActionConfig config;
        config.cornerRadius = c.cornerRadius;
        auto sheet = present(options, config);
        auto& table = sheet->optionsController().tableView();
        EXPECT_DOUBLE_EQ(table.frame().height(), c.height) << c.options;
        // The table stands on the screen's bottom edge, the container right on top of it.
        EXPECT_DOUBLE_EQ(table.convertRectTo(table.bounds(), nullptr).maxY(), window().bounds().maxY());
        EXPECT_DOUBLE_EQ(sheet->assetsContainer().frame().maxY(), table.frame().minY());
        EXPECT_DOUBLE_EQ(sheet->assetsContainer().frame().height(), 140 + 12);
        EXPECT_DOUBLE_EQ(table.frame().minX(), 16);
        // Only the last row of the first section has the rounded lower corners.
        for (int r = 0; r <= c.options; ++r) {
            EXPECT_EQ(row(*sheet, 0, r).layer().mask() != nullptr, r == c.options) << c.options << " row " << r;
        }
        auto* mask = dynamic_cast<ui::ShapeLayer*>(row(*sheet, 0, c.options).layer().mask().get());
        ASSERT_TRUE(mask);
        EXPECT_FALSE(mask->path()->contains({1, 49}));
        EXPECT_TRUE(mask->path()->contains({1, 1}));
        // The cancel row is round all over, by 10 whatever the container's radius.
        EXPECT_DOUBLE_EQ(row(*sheet, 1, 0).layer().cornerRadius(), 10);
        EXPECT_EQ(row(*sheet, 1, 0).accessibilityLabel(), "cancel-cell");
        EXPECT_DOUBLE_EQ(sheet->assetsContainer().layer().cornerRadius(), c.cornerRadius);
        owner->dismiss(false);
        settle();
    }
}

TEST_F(AssetPickerSheetTest, TheFirstRowsTitleFollowsTheSelectionMode) {
    PPAssetsActionConfig multiple;
    auto sheet = present({}, multiple);
    EXPECT_EQ(title(*sheet, 0, 0), "Take a photo or video");
    EXPECT_EQ(title(*sheet, 1, 0), "Cancel");
    auto& strip = sheet->assetsController();
    // Selection events for items 1 and 2 (item 0 is the camera): one, two, back to one.
    strip.didSelectItemAt(strip.collectionView(), ui::IndexPath::forItem(1, 0));
    EXPECT_EQ(title(*sheet, 0, 0), "Take a photo or video");
    settle(0.6);
    strip.didSelectItemAt(strip.collectionView(), ui::IndexPath::forItem(2, 0));
    EXPECT_EQ(title(*sheet, 0, 0), "Use 2 items");
    strip.didSelectItemAt(strip.collectionView(), ui::IndexPath::forItem(2, 0));
    EXPECT_EQ(title(*sheet, 0, 0), "Take a photo or video");
    owner->dismiss(false);
    settle();

    PPAssetsActionConfig single;
    single.showVideos = false;
    single.onlyOneSelectable = true;
    sheet = present({}, single);
    EXPECT_EQ(title(*sheet, 0, 0), "Take a photo");
    touch().tap(stripCell(*sheet, 1));
    EXPECT_EQ(title(*sheet, 0, 0), "Use this picture");
    // Bound to the language: it follows a switch.
    speak("he");
    EXPECT_EQ(title(*sheet, 0, 0), "שימוש בתמונה זו");
}

TEST_F(AssetPickerSheetTest, CancellingDismissesFirstAndThenReportsOnce) {
    auto sheet = present({{"Choose from the gallery", nullptr}});
    // Taps on the strip's container or on a row do not reach the background.
    touch().tap(sheet->assetsContainer().convertPointTo({3, 3}, nullptr));
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_EQ(owner->presentedViewController(), sheet.get());
    // The dimmed area above the container.
    touch().tap({100, 60});
    EXPECT_TRUE(recorder->heard.empty()) << "reported before the sheet went";
    settle();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"cancel"});
    EXPECT_EQ(owner->presentedViewController(), nullptr);

    recorder->heard.clear();
    sheet = present();
    touch().tap(row(*sheet, 1, 0));
    settle();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"cancel"});
    EXPECT_EQ(owner->presentedViewController(), nullptr);
    EXPECT_FALSE(sheet->isShown());
}

TEST_F(AssetPickerSheetTest, AnOwnersOptionRunsOnlyItsHandler) {
    int ran = 0;
    auto sheet = present({{"Choose from the gallery", [&] { ++ran; }}, {"Remove the picture", nullptr}});
    EXPECT_EQ(title(*sheet, 0, 1), "Choose from the gallery");
    touch().tap(row(*sheet, 0, 1));
    settle();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_EQ(owner->presentedViewController(), sheet.get());
    touch().tap(row(*sheet, 0, 2));  // no handler: nothing happens
    settle();
    EXPECT_EQ(owner->presentedViewController(), sheet.get());
}

TEST_F(AssetPickerSheetTest, TheFirstRowConfirmsTheSelectionOrOpensTheFrontCamera) {
    auto sheet = present();
    touch().tap(row(*sheet, 0, 0));
    settle();
    auto* picker = dynamic_cast<media::ImagePickerController*>(sheet->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType, media::ImagePickerController::SourceType::camera);
    EXPECT_EQ(picker->cameraDevice, media::ImagePickerController::CameraDevice::front);
    EXPECT_EQ(picker->mediaTypes, (std::vector<std::string>{"public.image", "public.movie"}));
    EXPECT_FALSE(picker->allowsEditing);
    // The shopper takes a picture: reported once the picker has closed, the sheet still up.
    media::PickedMediaInfo info;
    info.originalImage = ui::Image::filled({30, 20}, ui::Color::redColor());
    picker->simulatePick(info);
    EXPECT_TRUE(recorder->heard.empty());
    settle();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"image, sheet shown"});
    EXPECT_EQ(recorder->snapped->size().width, 30);

    // With a medium selected the first row hands the selection over and the sheet stays.
    recorder->heard.clear();
    touch().tap(stripCell(*sheet, 1));
    settle(0.6);
    touch().tap(row(*sheet, 0, 0));
    settle();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"picked 1"});
    EXPECT_EQ(owner->presentedViewController(), sheet.get());
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_EQ(recorder->picked[0]->image(), sheet->assetsController().assets()[0]->image());
}

TEST_F(AssetPickerSheetTest, WithoutACameraTheFirstRowDoesNothingAndTheStripHasNoCameraCell) {
    media::ImagePickerController::setSourceTypeAvailable(media::ImagePickerController::SourceType::camera, false);
    auto sheet = present();
    auto& strip = sheet->assetsController();
    EXPECT_EQ(strip.collectionView().numberOfItems(0), static_cast<long>(media::samplePhotoLibrary().size()));
    EXPECT_EQ(stripCell(*sheet, 0).accessibilityLabel(), "asset-0");
    touch().tap(row(*sheet, 0, 0));
    settle();
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
}

TEST_F(AssetPickerSheetTest, TheGalleryPickerOffersPicturesOnlyWhenVideosAreOff) {
    PPAssetsActionConfig config;
    config.showVideos = false;
    auto sheet = present({}, config);
    sheet->openGallery();
    settle();
    auto* picker = dynamic_cast<media::ImagePickerController*>(sheet->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType, media::ImagePickerController::SourceType::photoLibrary);
    EXPECT_EQ(picker->mediaTypes, std::vector<std::string>{"public.image"});
    // A pick with neither picture nor video closes the picker and reports nothing; a video is
    // reported by its address.
    picker->simulatePick({});
    settle();
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_TRUE(recorder->heard.empty());
    sheet->openGallery();
    settle();
    media::PickedMediaInfo video;
    video.mediaURL = "file:///tmp/clip.mov";
    static_cast<media::ImagePickerController*>(sheet->presentedViewController())->simulatePick(video);
    settle();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"video file:///tmp/clip.mov"});
    // A cancelled picker closes and reports nothing.
    sheet->openGallery();
    settle();
    static_cast<media::ImagePickerController*>(sheet->presentedViewController())->simulateCancel();
    settle();
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_EQ(recorder->heard.size(), 1u);
}

TEST_F(AssetPickerSheetTest, RefusedAccessReportsACancelWhileTheSheetStaysUsable) {
    media::PhotoLibrary::setAuthorizationAnswer(media::AuthorizationStatus::denied);
    auto sheet = present({}, std::nullopt, media::AuthorizationStatus::notDetermined);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"cancel"});
    EXPECT_EQ(sheet->assetsController().height(), 0);
    EXPECT_DOUBLE_EQ(sheet->assetsContainer().frame().height(), 12);
    EXPECT_EQ(owner->presentedViewController(), sheet.get());
    touch().tap(row(*sheet, 1, 0));
    settle();
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"cancel", "cancel"}));
}

TEST_F(AssetPickerSheetTest, ThePresentationSlidesTheSheetUpOverItsDuration) {
    PPAssetsActionConfig config;
    config.animationDuration = 0.4;
    media::PhotoLibrary::setAuthorizationStatus(media::AuthorizationStatus::authorized);
    owner = show(ui::ViewController::make());
    auto sheet = PPAssetsActionController::create({}, config);
    EXPECT_DOUBLE_EQ(sheet->transitionDuration(nullptr), 0.4);
    owner->present(sheet, true);
    drain();
    // The slide takes the configured time: the sheet is still appearing halfway.
    advance(0.2);
    EXPECT_EQ(sheet->appearance(), ui::ViewController::Appearance::appearing);
    advance(0.3);
    EXPECT_EQ(sheet->appearance(), ui::ViewController::Appearance::appeared);
    EXPECT_TRUE(sheet->isShown());
    EXPECT_EQ(sheet->view().backgroundColor(), config.backgroundColor);
    auto& table = sheet->optionsController().view();
    EXPECT_DOUBLE_EQ(table.convertRectTo(table.bounds(), nullptr).maxY(), window().bounds().maxY());
    owner->dismiss(true);
    advance(0.2);
    EXPECT_EQ(owner->presentedViewController(), sheet.get());
    advance(0.3);
    EXPECT_FALSE(sheet->isShown());
    EXPECT_EQ(owner->presentedViewController(), nullptr);
    // Folded again: the container's top on the screen's bottom edge.
    EXPECT_DOUBLE_EQ(sheet->assetsContainer().frame().minY(), sheet->view().bounds().maxY());
}

TEST_F(AssetPickerSheetTest, TheAvatarSheetOffersTheGalleryAndRemovalOnlyWithAnAvatar) {
    int removed = 0;
    media::PhotoLibrary::setAuthorizationStatus(media::AuthorizationStatus::authorized);
    owner = show(ui::ViewController::make());
    for (bool avatar : {true, false}) {
        auto sheet = makeAvatarPickerSheet(avatar, [&] { ++removed; });
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
        owner->present(sheet, true);
        settle();
        auto& options = sheet->optionsController().options;
        ASSERT_EQ(options.size(), avatar ? 2u : 1u);
        EXPECT_EQ(options[0].title, "Choose from the gallery");
        EXPECT_FALSE(sheet->config().showVideos);
        EXPECT_TRUE(sheet->config().onlyOneSelectable);
        touch().tap(row(*sheet, 0, 1));
        settle();
        auto* picker = dynamic_cast<media::ImagePickerController*>(sheet->presentedViewController());
        ASSERT_TRUE(picker) << avatar;
        EXPECT_EQ(picker->sourceType, media::ImagePickerController::SourceType::photoLibrary);
        picker->simulateCancel();
        settle();
        if (avatar) {
            touch().tap(row(*sheet, 0, 2));
            EXPECT_EQ(removed, 1);
        }
        owner->dismiss(false);
        settle();
    }
}

}  // namespace
}  // namespace kartova::test
