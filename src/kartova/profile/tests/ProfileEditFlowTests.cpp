// The profile's edit flow: the header's taps open the edit form in a popup; accepting saves what
// changed (at the backend) and refreshes the header; cancelling a changed form asks first.
#include "kartova/profile/tests/ProfileEditTest.hpp"

#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/carts/AvatarImageUtility.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/ProfileEditScreens.hpp"
#include "kartova/profile/ProfileEditViewController.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova::test {
namespace {

class ProfileEditFlowTest : public ProfileEditTest {
public:
    ui::View& nameLabel() { return *profile->userNameLabel; }
    ui::View& avatar() { return *profile->userImageView; }

protected:
    void SetUp() override {
        ProfileEditTest::SetUp();
        registerProfileScreens(ui::ScreenRegistry::shared());
        registerProfileEditScreens(ui::ScreenRegistry::shared());
        offerOptionalFields(false, false, false);
        Manager::defaultsSave(Json("+31 6 12345678"), "PhoneNumberFormatted", DataStorageIdentificators::staticData);
    }

    // The profile over another screen, as the shelf opens it, and the form from a tap on the name
    // (or another view of the header).
    bool openForm(ui::View& (ProfileEditFlowTest::*tapped)() = &ProfileEditFlowTest::nameLabel) {
        show(std::make_shared<ui::ViewController>(), Container::navigation);
        const auto layer = DefaultProfileCustomizationLayer::active();
        if (!layer) return false;
        layer->setupProfileViewController();
        profile = layer->profileVC;
        if (!profile) return false;
        navigation()->pushViewController(profile, false);
        settle();
        touch().tap((this->*tapped)());
        settle();
        auto* shown = navigation()->presentedViewController();
        popup = std::dynamic_pointer_cast<PopupViewController>(shown ? shown->shared_from_this() : nullptr);
        form = popup ? std::dynamic_pointer_cast<ProfileEditViewController>(popup->childVC) : nullptr;
        return form != nullptr;
    }

    // As the shopper edits a field: the old text deleted, the new one typed, the keyboard closed.
    void retype(MaterialDesignTextField& field, const std::string& text) {
        touch().tap(field);
        keyboard().deleteBackward(static_cast<int>(field.text().size()));
        if (!text.empty()) keyboard().type(text);
        keyboard().dismiss();
        settle();
    }

    void accept() {
        auto button = popup->acceptButton.lock();
        ASSERT_TRUE(button);
        touch().tap(*button);
        settle();
    }

    bool popupShown() const { return navigation()->presentedViewController() == popup.get(); }

    std::shared_ptr<ProfileViewController> profile;
    std::shared_ptr<PopupViewController> popup;
    std::shared_ptr<ProfileEditViewController> form;
};

TEST_F(ProfileEditFlowTest, TheHeaderOpensTheFormFilledFromTheShopper) {
    ASSERT_TRUE(openForm());
    EXPECT_EQ(form->firstName->text(), "Dana");
    EXPECT_EQ(form->lastName->text(), "de Vries");
    // The phone number opens nothing.
    popup->dismiss(false);
    settle();
    touch().tap(*profile->userPhoneLabel);
    settle();
    EXPECT_EQ(navigation()->presentedViewController(), nullptr);
}

// Accepting: a valid change is saved and shown; an invalid one keeps the form with the button's
// dots stopped; an unchanged form closes without a save.
TEST_F(ProfileEditFlowTest, AcceptingSavesAValidChangeOnly) {
    struct Case {
        const char* what;
        std::string firstName;
        bool closes;
        std::string headerName;
    };
    const std::vector<Case> cases = {
        {"a new first name", "Noa", true, "Noa de Vries"},
        {"an empty first name", "", false, "Dana de Vries"},
        {"a first name of spaces", "   ", false, "Dana de Vries"},
        {"unchanged", "Dana", true, "Dana de Vries"},
    };
    for (const auto& c : cases) {
        backend->state().updateUser(account, [](demo::DemoUser& user) { demo::userdata::profileOf(user)["firstName"] = "Dana"; });
        loadUser();
        ASSERT_TRUE(openForm()) << c.what;
        if (c.firstName != "Dana") retype(*form->firstName, c.firstName);
        const auto requests = backend->requests().size();
        accept();
        EXPECT_EQ(!popupShown(), c.closes) << c.what;
        EXPECT_EQ(profile->userNameLabel->text(), c.headerName) << c.what;
        if (!c.closes) {
            EXPECT_TRUE(popup->acceptButton.lock()->isUserInteractionEnabled()) << c.what << ": the dots stopped";
            popup->dismiss(false);
            settle();
        }
        if (c.firstName == "Noa") {
            EXPECT_TRUE(serverHas([](const Json& p) { return p.value("firstName", "") == "Noa"; })) << c.what;
        } else {
            settle();
            EXPECT_EQ(backend->requests().size(), requests) << c.what << ": nothing was sent";
        }
        navigation()->popViewController(false);
        settle();
    }
}

// Cancelling a changed form asks; "keep editing" returns to it, "discard" closes it unsaved. An
// unchanged form closes at once.
TEST_F(ProfileEditFlowTest, CancellingAChangedFormAsksFirst) {
    ASSERT_TRUE(openForm());
    auto cancel = popup->cancelButton.lock();
    ASSERT_TRUE(cancel);
    touch().tap(*cancel);
    settle();
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_FALSE(popupShown());

    ASSERT_TRUE(openForm());
    retype(*form->firstName, "Noa");
    touch().tap(*popup->cancelButton.lock());
    settle();
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().title(), "Discard your changes?");
    EXPECT_EQ(alerts().buttonTitles(), (std::vector<std::string>{"Discard", "Keep editing"}));
    ASSERT_TRUE(alerts().tap("Keep editing"));
    settle();
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(form->firstName->text(), "Noa");

    touch().tap(*popup->cancelButton.lock());
    settle();
    ASSERT_TRUE(alerts().tap("Discard"));
    settle();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(profile->userNameLabel->text(), "Dana de Vries");
    EXPECT_EQ(Manager::DBGetCurrentUser(true)->profile()->firstName(), "Dana");
}

// A stored picture shown in the form stays the shopper's: a name change keeps it (nothing is
// deleted); removing it explicitly shows the placeholder and deletes it at the backend.
TEST_F(ProfileEditFlowTest, OnlyAnExplicitRemovalDeletesThePicture) {
    backend->state().updateUser(account, [](demo::DemoUser& user) {
        demo::userdata::profileOf(user)["avatar"] = "https://cdn.brenmoor.example/avatars/dana.jpg";
    });
    loadUser();
    std::shared_ptr<const ui::Image> picture = ui::Image::filled({64, 64}, ui::Color::rgb255(180, 90, 40));
    AvatarImageUtility::updateCurrentUserImageInCache(picture);

    ASSERT_TRUE(openForm());
    retype(*form->firstName, "Noa");
    accept();
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(serverHas([](const Json& p) { return p.value("firstName", "") == "Noa"; }));
    for (const auto& request : backend->requests()) EXPECT_NE(request.method, "DELETE") << request.path;
    EXPECT_EQ(profile->userImageView->image(), picture);

    ASSERT_TRUE(openForm(&ProfileEditFlowTest::avatar));
    settle(0.6);  // the picture dialog follows half a second later
    ASSERT_TRUE(form->assetsPicker) << "the avatar's tap asks for a picture";
    const auto& options = form->assetsPicker->optionsController().options;
    ASSERT_EQ(options.size(), 2u);
    options[1].handler();  // remove
    settle();
    accept();
    EXPECT_FALSE(popupShown());
    ASSERT_TRUE(profile->userImageView->image());
    EXPECT_NE(profile->userImageView->image(), picture);
    EXPECT_TRUE(runUntil([&] {
        for (const auto& request : backend->requests()) {
            if (request.method == "DELETE" && request.path.find("avatar") != std::string::npos) return true;
        }
        return false;
    }, 20));
}

}  // namespace
}  // namespace kartova::test
