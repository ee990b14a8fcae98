#include "BasketPanelTest.hpp"

#include "kartova/basket/BasketPendingShareView.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/TextKeysSharedBasketNotifications.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/app/Window.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using test::BasketPanelTest;

class PendingShareTest : public BasketPanelTest {
protected:
    static const ui::MessageView* errorBanner(const ui::View& root) {
        if (const auto* found = dynamic_cast<const ui::MessageView*>(&root)) return found;
        for (const auto& child : root.subviews())
            if (const auto* found = errorBanner(*child)) return found;
        return nullptr;
    }
    /// A basket `localId` shared with the shopper by an owner called `ownerName`.
    Cart invitation(std::int64_t localId, const std::string& ownerName) {
        const Cart invited = cart(localId, "pending", localId);
        localRealmWriterWithRealm([&](db::Database& database) {
            invited.usersInCart().append(UserInCart(database.create(
                "UserInCart", {{"userId", 900 + localId}, {"mobilePhone", "+972549000000"}, {"permissionId", "owner"},
                               {"firstName", ownerName}},
                db::UpdatePolicy::modified)));
        });
        return invited;
    }
    /// Shows the panel with the basket `localId` as the focused page.
    void focus(std::int64_t localId) {
        showPanel();
        // An invitation cannot be the active basket: the shopper reaches it in the cart picker.
        panel().showCartPicker(false, std::nullopt, false);
        settle(0.3);
        for (std::size_t i = 0; i < engine().listOfCarts.size(); ++i) {
            if (engine().listOfCarts[i].uniqLocalId() == localId) {
                engine().scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), false, false, false);
            }
        }
        settle(0.6);
        ASSERT_EQ(page()->basket()->uniqLocalId(), localId);
    }
    BasketPendingShareView& banner() { return *page()->pendingShareView; }
    static std::string description() {
        return ResourceManager::shared().LocalizedStringBy(LocalizeManagerKeys::BasketView::PendingShareView::descriptionLabel);
    }
};

TEST_F(PendingShareTest, AnInvitationNamesItsOwnerOverThePage) {
    // The owner's line, there before the invitation reached the shopper (nothing can be added
    // to an invitation not yet accepted).
    add(cart(1, "owner", 1), 0, 1);
    const Cart invited = invitation(1, "Dana");
    ActivationService::current()->setActive(cart(2));
    focus(1);
    EXPECT_DOUBLE_EQ(banner().alpha(), 1);
    EXPECT_TRUE(banner().isUserInteractionEnabled());
    EXPECT_EQ(banner().descriptionLabel->text(), "Dana: " + description());
    png("basket-pending-invitation");
}

TEST_F(PendingShareTest, TheShoppersOwnBasketHasNoBanner) {
    ActivationService::current()->setActive(cart(2));
    focus(2);
    EXPECT_DOUBLE_EQ(banner().alpha(), 0);
    EXPECT_FALSE(banner().isUserInteractionEnabled());
}

TEST_F(PendingShareTest, RightToLeftStartsWithADirectionMarkNotALetter) {
    speak("he");
    const Cart invited = invitation(1, "Dana");
    ActivationService::current()->setActive(cart(2));
    focus(1);
    const auto text = banner().descriptionLabel->text();
    EXPECT_EQ(text, "\xE2\x80\x8F" "Dana: " + description());
    // The mark before the name is a direction mark, not a Hebrew yod (the description itself is Hebrew).
    EXPECT_EQ(text.substr(0, text.find("Dana")).find("\xD7\x99"), std::string::npos);
    png("basket-pending-invitation-he");
    // A left-to-right language gets the name alone.
    BasketPendingShareView fresh({0, 0, 300, 200});
    speak("en");
    fresh.updateInviter("Dana");
    EXPECT_EQ(fresh.descriptionLabel->text(), "Dana: " + description());
}

TEST_F(PendingShareTest, WithoutANameTheBannerKeepsItsText) {
    auto banner = ui::View::make<BasketPendingShareView>(ui::Rect{0, 35, 300, 245});
    EXPECT_EQ(banner->descriptionLabel->text(), description());
    banner->updateInviter(std::nullopt);
    EXPECT_EQ(banner->descriptionLabel->text(), description());
    // Buttons a third of the width, centred, the decline 20 points under the accept.
    const auto accept = banner->acceptButton->frame();
    const auto decline = banner->declineButton->frame();
    EXPECT_DOUBLE_EQ(accept.origin.x, 100);
    EXPECT_DOUBLE_EQ(accept.size.width, 100);
    EXPECT_DOUBLE_EQ(accept.origin.y, (245 - 30) / 2.0);
    EXPECT_DOUBLE_EQ(decline.origin.y, accept.maxY() + 20);
    EXPECT_DOUBLE_EQ(decline.size.width, 100);
    // Without a delegate the buttons do nothing; a page not in a panel cannot decline.
    banner->acceptButton->sendActionsForControlEvents(ui::touchUpInside);
    BasketCartCell orphan;
    orphan.declineInvite(*banner->declineButton);
}

TEST_F(PendingShareTest, AcceptingWaitsForTheServerThenTheBannerFades) {
    server.on("POST", "/api/carts/1/accept", [](const test::RecordedRequest&) {
        return test::Reply::json(R"({"data":{"cartId":1,"permissionId":"shared","status":"cart","name":"Basket 1"}})");
    });
    invitation(1, "Dana");
    ActivationService::current()->setActive(cart(2));
    focus(1);
    touch().tap(*banner().acceptButton);
    EXPECT_DOUBLE_EQ(banner().alpha(), 1);  // nothing changes before the answer
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return banner().isHidden();
    }, 10));
    EXPECT_DOUBLE_EQ(banner().alpha(), 0);
    const auto active = ActivationService::current()->findActive();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->uniqLocalId(), 1);
}

TEST_F(PendingShareTest, AFailedAcceptTellsTheShopperAndKeepsTheInvitation) {
    int calls = 0;
    server.on("POST", "/api/carts/1/accept", [&](const test::RecordedRequest&) {
        ++calls;
        return test::Reply::json(R"({"error":{"code":500,"message":"down"}})", 500);
    });
    invitation(1, "Dana");
    ActivationService::current()->setActive(cart(2));
    focus(1);
    touch().tap(*banner().acceptButton);
    // While the answer is out the button takes no second answer.
    EXPECT_FALSE(banner().acceptButton->isEnabled());
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return ui::InAppBanner::current() != nullptr;
    }, 10));
    const auto* message = errorBanner(ui::InAppBanner::current()->window());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->bodyLabel().text(),
              ResourceManager::shared().LocalizedStringBy(keys::text::CartUserNotifications::acceptFailed));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(banner().acceptButton->isEnabled());
    EXPECT_DOUBLE_EQ(banner().alpha(), 1);
    EXPECT_EQ(page()->basket()->permissionId(), "pending");
    EXPECT_EQ(ActivationService::current()->findActive()->uniqLocalId(), 2);
}

TEST_F(PendingShareTest, AnAcceptedBasketIsTheShoppersEvenWhenTheReplyOmitsThePermission) {
    server.on("POST", "/api/carts/1/accept",
              [](const test::RecordedRequest&) { return test::Reply::json(R"({"data":{}})"); });
    invitation(1, "Dana");
    ActivationService::current()->setActive(cart(2));
    focus(1);
    touch().tap(*banner().acceptButton);
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return banner().isHidden();
    }, 10));
    EXPECT_EQ(page()->basket()->permissionId(), "shared");
    EXPECT_EQ(ActivationService::current()->findActive()->uniqLocalId(), 1);
    EXPECT_EQ(ui::InAppBanner::current(), nullptr);
}

TEST_F(PendingShareTest, DecliningLeavesTheBasket) {
    invitation(1, "Dana");
    ActivationService::current()->setActive(cart(2));
    focus(1);
    const auto before = engine().listOfCarts.size();
    touch().tap(*banner().declineButton);
    settle(1);
    EXPECT_EQ(engine().listOfCarts.size(), before - 1);
    for (const auto& listed : engine().listOfCarts) EXPECT_NE(listed.uniqLocalId(), 1);
}

}  // namespace
}  // namespace kartova
