#include "kartova/api/tests/ApiTestSupport.hpp"

#include "foundation/Base64.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/carts/AvatarImageUtility.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "objectdb/Database.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using apitest::runAndWait;
using test::Reply;

constexpr const char* kOldURL = "https://img.example/avatars/a1.png";
constexpr const char* kNewURL = "https://img.example/avatars/a2.png";

AvatarImage picture(double width, double height, ui::Color color) { return ui::Image::filled({width, height}, color); }

class AvatarImageServiceTest : public apitest::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        setAvatar(kOldURL);
    }

    static void setAvatar(std::optional<std::string> url) {
        auto user = Manager::DBGetCurrentUser(true);
        ASSERT_TRUE(user);
        localRealmWriter([&] {
            auto profile = user->profile();
            if (!profile) {
                Profile made;
                user->setLink("profile", made);
                profile = user->profile();
            }
            profile->set("avatar", db::Value(url));
        });
    }
    static std::optional<std::string> storedAvatar() {
        Manager::getLocalDB(true);
        const auto user = Manager::DBGetCurrentUser(false);
        return user && user->profile() ? user->profile()->avatar() : std::nullopt;
    }
    static AvatarImage cached(const char* url) { return KVImageDownloader::cache().object(url); }

    AvatarImage old = picture(10, 10, ui::Color::redColor());
    AvatarImage fresh = picture(1024, 512, ui::Color::greenColor());
};

TEST_F(AvatarImageServiceTest, NewPictureShowsAtOnceAndFollowsTheUploadedAddress) {
    KVImageDownloader::cache().setObject(kOldURL, old);
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), old);
    server.on("POST", "/api/profile/avatar", Reply::json(R"({"data": {"avatar": "https://img.example/avatars/a2.png"}})"));

    auto upload = AvatarImageService().updateUserAvatarImage(fresh);
    // Before the producer starts: the picture is shown, the old address's entry holds it.
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), fresh);
    EXPECT_EQ(cached(kOldURL), fresh);
    EXPECT_EQ(server.requests().size(), 0u);

    const auto run = runAndWait(upload);
    EXPECT_EQ(run.values.size(), 1u);
    EXPECT_EQ(run.completed, 1);
    EXPECT_EQ(cached(kNewURL), fresh);
    EXPECT_EQ(storedAvatar(), kNewURL);
    EXPECT_EQ(AvatarImageUtility::userImageFromCache(), fresh);
    EXPECT_EQ(AvatarImageService().previousAvatarImage(), old);

    // The upload is a PNG 512 pixels wide, proportions kept.
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    const auto bytes = foundation::base64Decode(Json::parse(request.body).at("avatar").get<std::string>());
    ASSERT_TRUE(bytes);
    const auto sent = ui::Image::decode(*bytes);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->pixelWidth(), 512);
    EXPECT_EQ(sent->pixelHeight(), 256);
}

TEST_F(AvatarImageServiceTest, FailedUploadPutsBackThePictureShownBefore) {
    KVImageDownloader::cache().setObject(kOldURL, old);
    server.on("POST", "/api/profile/avatar", Reply::json(R"({"message": "too big"})", 413));
    const auto run = runAndWait(AvatarImageService().updateUserAvatarImage(fresh));
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->code, 413);
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), old);
    EXPECT_EQ(cached(kOldURL), old);
    EXPECT_EQ(storedAvatar(), kOldURL);

    // Without a picture before, the failure leaves none.
    KVImageDownloader::cache().removeAll();
    EXPECT_TRUE(runAndWait(AvatarImageService().updateUserAvatarImage(fresh)).error);
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), nullptr);
    EXPECT_EQ(cached(kOldURL), nullptr);

    // An answer without an address is a failed upload too.
    server.on("POST", "/api/profile/avatar", Reply::json(R"({"data": {"url": "x"}})"));
    EXPECT_EQ(runAndWait(AvatarImageService().updateUserAvatarImage(fresh)).error, KovaError::badServerResponse());
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), nullptr);
}

TEST_F(AvatarImageServiceTest, DeleteAndClearRemoveThePicture) {
    KVImageDownloader::cache().setObject(kOldURL, old);
    AvatarImageService().clearAvatarImageCache();
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), nullptr);
    EXPECT_EQ(cached(kOldURL), nullptr);
    EXPECT_EQ(server.requests().size(), 0u);

    // The downloader caching the address again brings it back.
    KVImageDownloader::cache().setObject(kOldURL, old);
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), old);

    server.on("DELETE", "/api/profile/avatar", Reply::text("", 204));
    auto removal = AvatarImageService().deleteUserAvatarImage();
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), nullptr);
    const auto run = runAndWait(removal);
    EXPECT_EQ(run.completed, 1);
    EXPECT_TRUE(run.values.empty());
    EXPECT_FALSE(storedAvatar());
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_TRUE(request.body.empty());
}

TEST_F(AvatarImageServiceTest, WithoutAUsableAddressOnlyTheRememberedPictureChanges) {
    for (const auto& url : {std::optional<std::string>("not a url"), std::optional<std::string>()}) {
        setAvatar(url);
        KVImageDownloader::cache().removeAll();
        EXPECT_FALSE(AvatarImageUtility::avatarKey());
        auto upload = AvatarImageService().updateUserAvatarImage(fresh);
        EXPECT_EQ(KVImageDownloader::cache().count(), 0u);
        EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), fresh);
        AvatarImageService().clearAvatarImageCache();
        EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), nullptr);
    }
    // The cache step takes only absolute addresses.
    EXPECT_EQ(runAndWait(AvatarImageUtility::updateImageCache("relative/a.png", fresh)).values.size(), 1u);
    EXPECT_EQ(runAndWait(AvatarImageUtility::updateImageCache(kNewURL, fresh)).values.size(), 1u);
    EXPECT_EQ(KVImageDownloader::cache().count(), 1u);
    EXPECT_EQ(cached(kNewURL), fresh);
}

// A picture set during the run is the shopper's who set it: once her data is wiped and another
// shopper's record stands in its place (a sign-out that kept the picture, then a sign-in), the
// new shopper gets her own picture or none, never the first one's.
TEST_F(AvatarImageServiceTest, APictureSetInThisRunIsNotShownToTheNextUser) {
    const auto storeUser = [](std::int64_t id) {
        localRealmWriterWithRealm([&](db::Database& database) {
            database.create("KartovaUser", Json{{"userID", id}, {"anonymous", false}, {"active", Json::object()}},
                            db::UpdatePolicy::all);
        });
    };
    Manager::clearLocalRealm();
    storeUser(7);
    auto upload = AvatarImageService().updateUserAvatarImage(fresh);
    (void)upload;  // never started: the picture only shows here
    ASSERT_EQ(AvatarImageService().fetchUserAvatarImage(), fresh);

    Manager::clearLocalRealm();
    storeUser(8);
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), nullptr) << "the next user sees the first one's picture";
    EXPECT_EQ(AvatarImageService().previousAvatarImage(), nullptr);

    // Hers, once she sets one; a failed upload of hers puts back none, not the first one's.
    server.on("POST", "/api/profile/avatar", Reply::json(R"({"message": "too big"})", 413));
    EXPECT_TRUE(runAndWait(AvatarImageService().updateUserAvatarImage(old)).error);
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), nullptr);
    auto own = AvatarImageService().updateUserAvatarImage(old);
    (void)own;
    EXPECT_EQ(AvatarImageService().fetchUserAvatarImage(), old);
}

}  // namespace
}  // namespace kartova
