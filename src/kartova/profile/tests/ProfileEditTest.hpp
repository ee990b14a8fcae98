#pragma once

#include "demobackend/TestBackend.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/media/assetpicker/tests/AssetPickerTest.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "kartova/elements/tests/WindowShell.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kartova::test {

/// A screen test for the profile's edit forms: the Brenmoor look, the phone's sample photo
/// library with access granted, the permission reports recorded, and Dana signed in at the
/// demo backend with her profile loaded through the profile API.
class ProfileEditTest : public AssetPickerTest {
protected:
    /// The picker sheet a form presented, once its strip has its media.
    PPAssetsActionController& shownSheet(const std::shared_ptr<PPAssetsActionController>& picker) {
        if (!picker) throw std::runtime_error("no picker sheet");
        auto& shown = *picker;
        runUntil([&] { return !shown.assetsController().assets().empty(); });
        settle(0.5);
        return shown;
    }
    static std::vector<std::string> optionTitles(PPAssetsActionController& sheet) {
        std::vector<std::string> titles;
        for (const auto& option : sheet.optionsController().options) titles.push_back(option.title);
        return titles;
    }

    void SetUp() override {
        AssetPickerTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        account = *backend->state().createUser("dana@example.com", "tulip-2019");
        backend->state().updateUser(account, [](demo::DemoUser& user) {
            auto& profile = demo::userdata::profileOf(user);
            profile["firstName"] = "Dana";
            profile["lastName"] = "de Vries";
            profile["email"] = "dana@example.com";
            profile["phone"] = "+31612345678";
            profile["birthDate"] = "1935-03-05";
            profile["gender"] = "FEMALE";
            profile["idNumber"] = "203948576";
        });
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        media::PhotoLibrary::setAuthorizationStatus(media::AuthorizationStatus::authorized);
        media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
        loadUser();
        shell = std::make_shared<WindowShell>(windowPtr());
        setAppDelegate(shell);
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        AssetPickerTest::TearDown();
    }

    /// Fetches the signed-in user from the backend into the local database.
    void loadUser() {
        bool done = false;
        bool ok = false;
        layer->apiCustomizationLayer()->profileAPILayer()->getUser(
            [&](bool success, std::optional<KartovaUser>, std::optional<PlatformError>) {
                ok = success;
                done = true;
            });
        ASSERT_TRUE(runUntil([&] { return done; }, 20));
        ASSERT_TRUE(ok);
        Manager::getLocalDB(true)->refresh();
    }

    /// The profile the backend holds now.
    Json serverProfile() {
        auto user = backend->state().user(account);
        return user ? demo::userdata::profileOf(*user) : Json();
    }

    /// Waits until the backend's profile satisfies `predicate`.
    bool serverHas(const std::function<bool(const Json&)>& predicate) {
        return runUntil([&] { return predicate(serverProfile()); }, 20);
    }

    void offerOptionalFields(bool userId, bool birthdate, bool gender) {
        Manager::defaultsSave(userId, "edit_profile_config.user_id_support", DataStorageIdentificators::platform);
        Manager::defaultsSave(birthdate, "edit_profile_config.birthdate_support", DataStorageIdentificators::platform);
        Manager::defaultsSave(gender, "edit_profile_config.gender_support", DataStorageIdentificators::platform);
    }

    demo::TestBackend backend;
    std::int64_t account = 0;
    std::shared_ptr<WindowShell> shell;
};

}  // namespace kartova::test
