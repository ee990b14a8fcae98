#include "media/Authorization.hpp"
#include "media/PhotoAssets.hpp"
#include "media/SamplePhotoLibrary.hpp"
#include "media/VideoAsset.hpp"
#include "media/tests/GeneratedVideo.hpp"

#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace kartova::media {
namespace {

class PhotoLibraryTest : public test::KartovaTest {
protected:
    /// A library of `photos` pictures photo-0.png (oldest) ... and, when asked, one video made
    /// between photo-2 and photo-3.
    void makeLibrary(int photos, bool withVideo = false) {
        folder = makeTempDir("library");
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        for (int i = 0; i < photos; ++i) {
            const auto path = folder / ("photo-" + std::to_string(i) + ".png");
            const auto png = ui::Image::filled({static_cast<double>(10 + i), 8}, ui::Color(0, 0, 1, 1))->pngData();
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()));
            std::filesystem::last_write_time(path, base + std::chrono::minutes(2 * i));
        }
        if (withVideo) {
            writeVideo(folder / "clip.mp4", 5, 10);
            std::filesystem::last_write_time(folder / "clip.mp4", base + std::chrono::minutes(5));
        }
        std::ofstream(folder / "notes.txt") << "not a medium";
        PhotoAssets::setLibraryFolder(folder);
    }

    static std::vector<std::string> ids(const FetchResult& result) {
        std::vector<std::string> out;
        for (const auto& a : result.objects()) out.push_back(std::filesystem::path(a.localIdentifier).stem().string());
        return out;
    }

    static FetchOptions newestFirst(std::size_t limit) {
        FetchOptions options;
        options.fetchLimit = limit;
        return options;
    }

    std::filesystem::path folder;
};

TEST_F(PhotoLibraryTest, TheSampleLibraryHoldsItsPicturesAndVideoNewestFirst) {
    folder = makeTempDir("samples");
    std::string error;
    ASSERT_TRUE(writeSamplePhotoLibrary(folder, &error)) << error;
    PhotoAssets::setLibraryFolder(folder);
    PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    const auto result = PhotoAssets::fetchAssets(newestFirst(0));
    const auto& expected = samplePhotoLibrary();
    ASSERT_EQ(result.count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& asset = result.objectAt(i);
        EXPECT_EQ(asset.localIdentifier, expected[i].name);
        EXPECT_EQ(asset.mediaType, expected[i].video ? AssetMediaType::video : AssetMediaType::image) << i;
        EXPECT_EQ(asset.pixelWidth, expected[i].width) << expected[i].name;
        EXPECT_EQ(asset.pixelHeight, expected[i].height) << expected[i].name;
    }
    // The video plays two seconds and its first frame is drawn.
    const auto video = FileVideoAsset::open(folder / "IMG_0105.mp4");
    ASSERT_TRUE(video);
    EXPECT_NEAR(video->duration().seconds(), 2.0, 0.01);
    EXPECT_TRUE(video->frameAt({0, 12}, nullptr, nullptr));
    // Pictures are not one flat colour.
    const auto picture = ui::Image::fromFile(folder / "IMG_0106.jpg");
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->pixel(10, 10), picture->pixel(400, 550));
}

TEST_F(PhotoLibraryTest, PagesGrowFromTheNewestMedium) {
    makeLibrary(25);
    PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);

    const auto first = PhotoAssets::fetchAssets(newestFirst(20));
    ASSERT_EQ(first.count(), 20u);
    EXPECT_EQ(first.objectAt(0).localIdentifier, "photo-24.png");
    EXPECT_EQ(first.objectAt(19).localIdentifier, "photo-5.png");
    EXPECT_EQ(first.objectAt(0).pixelWidth, 34);
    EXPECT_EQ(first.objectAt(0).mediaType, AssetMediaType::image);

    const auto second = PhotoAssets::fetchAssets(newestFirst(40));  // offset 20 + count 20
    ASSERT_EQ(second.count(), 25u);
    const auto secondIds = ids(second);
    EXPECT_EQ(std::vector(secondIds.begin(), secondIds.begin() + 20), ids(first));
    EXPECT_EQ(ids(PhotoAssets::fetchAssets(newestFirst(0))).size(), 25u) << "no limit";

    FetchOptions oldest = newestFirst(2);
    oldest.creationDateAscending = true;
    EXPECT_EQ(ids(PhotoAssets::fetchAssets(oldest)), (std::vector<std::string>{"photo-0", "photo-1"}));

    std::size_t seen = 0;
    first.enumerateObjects([&](const Asset&, std::size_t index, bool& stop) {
        seen = index + 1;
        stop = index == 2;
    });
    EXPECT_EQ(seen, 3u);
}

TEST_F(PhotoLibraryTest, ListingTakesEachPicturesSizeFromItsHeaderAlone) {
    makeLibrary(1);
    // 57 bytes whose header says 16384 x 16384 and whose image data is empty: it lists at the
    // header's size, and the listing decodes none of it.
    const std::uint8_t huge[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x40,
        0x00, 0x00, 0x00, 0x40, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xc8, 0x10, 0x84, 0x00, 0x00, 0x00, 0x00, 0x49,
        0x44, 0x41, 0x54, 0x35, 0xaf, 0x06, 0x1e, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    std::ofstream(folder / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
    const auto jpeg = ui::Image::filled({12, 9}, ui::Color(1, 0, 0, 1))->jpegData(0.8);
    std::ofstream(folder / "photo.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    FetchOptions byName;
    byName.sortsByCreationDate = false;
    const auto result = PhotoAssets::fetchAssets(byName);
    ASSERT_EQ(ids(result), (std::vector<std::string>{"huge", "photo-0", "photo"}));
    const std::pair<int, int> sizes[] = {{16384, 16384}, {10, 8}, {12, 9}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.objectAt(i).pixelWidth, sizes[i].first) << i;
        EXPECT_EQ(result.objectAt(i).pixelHeight, sizes[i].second) << i;
    }
    EXPECT_EQ(ui::Image::fromFile(folder / "huge.png"), nullptr) << "and it does not decode";
}

TEST_F(PhotoLibraryTest, MediaTypesFilterAndInterleaveByDate) {
    makeLibrary(5, true);
    PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(ids(PhotoAssets::fetchAssets(newestFirst(0))),
              (std::vector<std::string>{"photo-4", "photo-3", "clip", "photo-2", "photo-1", "photo-0"}));
    EXPECT_EQ(ids(PhotoAssets::fetchAssets(AssetMediaType::image, newestFirst(3))),
              (std::vector<std::string>{"photo-4", "photo-3", "photo-2"}));
    const auto videos = PhotoAssets::fetchAssets(AssetMediaType::video, {});
    ASSERT_EQ(videos.count(), 1u);
    EXPECT_EQ(videos.objectAt(0).pixelWidth, kWidth);

    std::shared_ptr<VideoAsset> video;
    bool answered = false;
    ImageManager::defaultManager().requestAVAsset(videos.objectAt(0), [&](auto v) {
        video = v;
        answered = true;
    });
    EXPECT_FALSE(answered) << "the video is opened on a background queue";
    ASSERT_TRUE(runUntil([&] { return answered; }, 30));
    ASSERT_NE(video, nullptr);
    EXPECT_DOUBLE_EQ(video->duration().seconds(), 0.5);
}

TEST_F(PhotoLibraryTest, AccessDecidesWhatAFetchSees) {
    makeLibrary(6, true);
    PhotoAssets::setLimitedSelection({"photo-1.png", "clip.mp4", "photo-9.png"});
    struct Case {
        AuthorizationStatus status;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {AuthorizationStatus::notDetermined, {}},
        {AuthorizationStatus::denied, {}},
        {AuthorizationStatus::restricted, {}},
        {AuthorizationStatus::limited, {"clip", "photo-1"}},
        {AuthorizationStatus::authorized, {"photo-5", "photo-4", "photo-3", "clip", "photo-2", "photo-1", "photo-0"}},
    };
    for (const auto& c : cases) {
        PhotoLibrary::setAuthorizationStatus(c.status);
        EXPECT_EQ(ids(PhotoAssets::fetchAssets(newestFirst(0))), c.expected) << static_cast<int>(c.status);
    }
}

TEST_F(PhotoLibraryTest, TheAuthorizationRequestCanAnswerLimited) {
    PhotoLibrary::setAuthorizationAnswer(AuthorizationStatus::limited);
    std::vector<AuthorizationStatus> answers;
    PhotoLibrary::requestAuthorization([&](auto s) { answers.push_back(s); });
    PhotoLibrary::requestAuthorization([&](auto s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()) << "answers come later";
    drain();
    EXPECT_EQ(answers, (std::vector<AuthorizationStatus>{AuthorizationStatus::limited, AuthorizationStatus::limited}));
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), AuthorizationStatus::limited);
    EXPECT_EQ(PhotoLibrary::promptCount(), 1);
}

TEST_F(PhotoLibraryTest, ImageRequestsAnswerOnTheMainQueueWithDataOrNothing) {
    makeLibrary(3);
    PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    const auto assets = PhotoAssets::fetchAssets(newestFirst(0));
    ImageManager::defaultManager().failRequestsFor("photo-1.png");

    std::vector<std::optional<std::size_t>> sizes(3);
    int answered = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        ImageManager::defaultManager().requestImageData(assets.objectAt(i), [&, i](auto data) {
            EXPECT_TRUE(dispatch::isMainThread());
            if (data) sizes[i] = data->size();
            ++answered;
        });
    }
    // The files are read on a background queue: no answer comes inside the call.
    EXPECT_EQ(answered, 0);
    ASSERT_TRUE(runUntil([&] { return answered == 3; }, 30));
    EXPECT_TRUE(sizes[0].has_value());
    EXPECT_FALSE(sizes[1].has_value()) << "photo-1 is scripted to fail";
    EXPECT_EQ(sizes[0], std::filesystem::file_size(folder / "photo-2.png"));

    std::shared_ptr<ui::Image> fitted;
    bool done = false;
    ImageManager::defaultManager().requestImage(assets.objectAt(0), {6, 6}, ImageManager::ContentMode::aspectFit,
                                                [&](auto image) {
                                                    fitted = image;
                                                    done = true;
                                                });
    EXPECT_FALSE(done);
    ASSERT_TRUE(runUntil([&] { return done; }, 30));
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->pixelWidth(), 6);  // 12 x 8 fitted into 6 x 6
    EXPECT_EQ(fitted->pixelHeight(), 4);
}

}  // namespace
}  // namespace kartova::media
