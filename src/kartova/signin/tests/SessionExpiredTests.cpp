#include "SignInScreenTest.hpp"

#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/keys/TextKeysWalkThroughShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/signin/DefaultSessionExpiredView.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/SessionExpiredViewController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextView.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class SessionExpiredScreenTest : public test::SignInScreenTest {
protected:
    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
};

TEST_F(SessionExpiredScreenTest, ButtonOpensTheSignInWalkThrough) {
    installShell();
    auto home = std::make_shared<ui::ViewController>();
    show(home);
    CustomizationLayer::current()->loginViewsCustomizationLayer()->showSessionsExpiredView(SessionType::externalSession);
    settle();
    auto* expired = dynamic_cast<SessionExpiredViewController*>(home->presentedViewController());
    ASSERT_NE(expired, nullptr);

    touch().tap(find<ui::Button>("SessionExpiredViewController_continueButton"));
    settle();
    auto* navigation = dynamic_cast<ui::NavigationController*>(ui::rootViewController(window()));
    ASSERT_NE(navigation, nullptr);
    auto* login = dynamic_cast<LoginViewController*>(navigation->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->launchFromSessionExpired);
    // Variant 2 starts again with the options page after an expired session.
    ASSERT_NE(login->currentPage(), nullptr);
    EXPECT_EQ(login->currentPage()->screen(), LoginScreens::LoginOptionsScreen);
}

TEST_F(SessionExpiredScreenTest, OwnSessionExplainsItInItsOwnWords) {
    using Texts = keys::text::SessionExpired;
    struct Case {
        SessionType type;
        const char* description;
    };
    for (const auto& c : {Case{SessionType::kartovaSession, Texts::kartovaDescriptionText},
                          Case{SessionType::externalSession, Texts::descriptionText}}) {
        auto controller = std::make_shared<SessionExpiredViewController>(c.type);
        // Handing the button over loads the view first.
        controller->setButton(makeSessionExpiredConfirmButton(nullptr));
        ASSERT_TRUE(controller->isViewLoaded());
        show(controller);
        auto* view = dynamic_cast<DefaultSessionExpiredView*>(&controller->view());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->titleLabel->text(), text(Texts::titleText));
        EXPECT_EQ(view->descriptionLabel->text(), text(c.description));
        EXPECT_NE(text(Texts::kartovaDescriptionText), text(Texts::descriptionText));
        // A third of the width, 45 high, 40 above the bottom of the safe area.
        const auto frame = controller->continueButton()->frame();
        EXPECT_DOUBLE_EQ(frame.width(), 375 * 0.33);
        EXPECT_DOUBLE_EQ(frame.height(), 45);
        EXPECT_DOUBLE_EQ(frame.maxY(), 667 - 40);
        EXPECT_DOUBLE_EQ(frame.midX(), 375 / 2.0);
        EXPECT_DOUBLE_EQ(controller->continueButton()->layer().cornerRadius(), 22.5);
    }
}

}  // namespace
}  // namespace kartova
