#include "kartova/basket/BasketInviteNotificationView.hpp"
#include "kartova/basket/BasketUserMessageNotification.hpp"
#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/TextKeysSharedBasketNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

constexpr const char* kRightToLeftMark = "\xE2\x80\x8F";
constexpr const char* kHebrewYod = "\xD7\x99";

class SharedBasketBannerTest : public test::BrenmoorScreenTest {
protected:
    static CartPushContainer push(bool withPerformer = true) {
        CartPushContainer p;
        p.id = 77;
        if (withPerformer) p.performer = CartPerformerPushObject{std::nullopt, "+972540000001", 5, "Dana", "Levi"};
        p.cart = CartPushObject{"Picnic", "order", 12};
        return p;
    }
    static std::string text(const ui::Label& label) { return label.attributedText().string(); }
    static std::string T(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
    std::shared_ptr<ui::ViewController> host() {
        auto screen = std::make_shared<ui::ViewController>();
        show(screen);
        return screen;
    }
};

using Texts = keys::text::CartUserNotifications;

TEST_F(SharedBasketBannerTest, TextsCarryADirectionMarkOnlyInRightToLeft) {
    auto invite = ui::View::make<BasketInviteNotificationView>();
    invite->setupNotification(push(), nullptr, nullptr);
    EXPECT_EQ(text(*invite->messageLabel), "Dana Levi " + T(Texts::isSharingCartWithYou));
    EXPECT_EQ(invite->bannerId(), "77");

    auto status = ui::View::make<BasketUserMessageNotification>();
    status->setupNotification(push(), Cart::ShareStatus::checkout);
    // The basket's name in the language's own quotation marks, as the other banners quote it.
    EXPECT_EQ(text(*status->messageLabel), "Dana Levi: " + T(Texts::enteredCheckout) + " \u201CPicnic\u201D");

    speak("he");
    invite->setupNotification(push(), nullptr, nullptr);
    // A mark of no width, not a letter that copied text would carry.
    EXPECT_EQ(text(*invite->messageLabel), std::string(kRightToLeftMark) + "Dana Levi " + T(Texts::isSharingCartWithYou));
    EXPECT_EQ(text(*invite->messageLabel).rfind(kHebrewYod, 0), std::string::npos);
    auto declined = ui::View::make<BasketUserMessageNotification>();
    declined->setupDeclineMessageNotification(push());
    EXPECT_EQ(text(*declined->messageLabel), std::string(kRightToLeftMark) + "Dana Levi: " + T(Texts::userDeclinedToShare));
    status->setupNotification(push(), Cart::ShareStatus::cart);
    EXPECT_EQ(text(*status->messageLabel),
              std::string(kRightToLeftMark) + "Dana Levi: " + T(Texts::backFromCheckout) + " \u201DPicnic\u201D");
}

TEST_F(SharedBasketBannerTest, MemberBannerTexts) {
    auto banner = ui::View::make<BasketUserMessageNotification>();
    banner->setupNotification(push(), Cart::ShareStatus::order);
    // The basket's name appears twice: after the ordered text and in the closing quotes.
    EXPECT_EQ(text(*banner->messageLabel),
              "Dana Levi: " + T(Texts::orderedProductsFromBasket) + " Picnic :-) \u201CPicnic\u201D");

    auto removed = ui::View::make<BasketUserMessageNotification>();
    removed->setupRemovedMessageNotification(push());
    EXPECT_EQ(text(*removed->messageLabel), "Dana Levi " + T(Texts::unshareMessage) + " \u201CPicnic\u201D");
    speak("he");
    removed->setupRemovedMessageNotification(push());
    // Hebrew's marks are the same at both ends, so the right-to-left line needs no turning of them.
    EXPECT_EQ(text(*removed->messageLabel),
              std::string(kRightToLeftMark) + "Dana Levi " + T(Texts::unshareMessage) + " \u201DPicnic\u201D");
    speak("en");
    auto nameless = push();
    nameless.cart->name.reset();
    nameless.performer->firstName.reset();
    nameless.performer->lastName.reset();
    removed->setupRemovedMessageNotification(nameless);
    // With no name at all the contact manager names the member by number.
    EXPECT_EQ(text(*removed->messageLabel), "+972540000001 " + T(Texts::unshareMessage));
}

TEST_F(SharedBasketBannerTest, APushWithoutPerformerLeavesTheBannerEmpty) {
    auto invite = ui::View::make<BasketInviteNotificationView>();
    int accepted = 0;
    invite->setupNotification(push(false), [&] { ++accepted; }, nullptr);
    EXPECT_EQ(text(*invite->messageLabel), "");
    EXPECT_EQ(invite->bannerId(), "77");
    invite->acceptAction();
    invite->declineAction();  // no decline reaction: nothing
    EXPECT_EQ(accepted, 1);

    auto product = ui::View::make<BasketProductUpdateNotification>();
    product->setupNotification(push(false));
    EXPECT_EQ(text(*product->messageLabel), "");
}

TEST_F(SharedBasketBannerTest, InvitationButtonsRunTheirReactionsAndCloseHides) {
    auto screen = host();
    std::vector<std::string> calls;
    auto invite = ui::View::make<BasketInviteNotificationView>(ui::Rect{0, 0, 375, 150});
    invite->setupNotification(push(), [&] { calls.push_back("accept"); }, [&] { calls.push_back("decline"); });
    ui::BannerPresenter::Config config;
    config.context = ui::BannerPresenter::Context::viewController(screen);
    config.duration = ui::BannerPresenter::Duration::forever();
    ui::BannerPresenter::shared().show(config, invite);
    settle(1);
    touch().tap(find<ui::Button>("BasketInviteNotificationView_acceptButton"));
    touch().tap(find<ui::Button>("BasketInviteNotificationView_declineButton"));
    EXPECT_EQ(calls, (std::vector<std::string>{"accept", "decline"}));
    // The reactions decide about hiding; the buttons themselves leave the banner up.
    EXPECT_EQ(ui::BannerPresenter::shared().current(), invite.get());
    png("shared-basket-invitation");
    touch().tap(*invite->closeUpButton);
    settle(1);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), nullptr);
}

// A member's message is read whole: on a narrow phone the presenter makes the banner as tall as
// its message needs, a short message keeps the card's usual height, and the message's lines all
// stand inside the label.
TEST_F(SharedBasketBannerTest, MessageBannersGrowToTheirWholeMessage) {
    useDevice(ui::DeviceProfile::compact());
    struct Case {
        const char* name;
        const char* basket;
        bool taller;
    };
    for (const auto& [name, basket, taller] :
         {Case{"short", "Picnic", false},
          Case{"long", "Saturday picnic with the neighbours, their children and the grandparents at the lake",
               true}}) {
        SCOPED_TRACE(name);
        auto screen = host();
        auto p = push();
        p.cart->name = basket;
        auto banner = ui::View::make<BasketUserMessageNotification>();
        banner->setupNotification(p, Cart::ShareStatus::checkout);
        ui::BannerPresenter::Config config;
        config.context = ui::BannerPresenter::Context::viewController(screen);
        config.duration = ui::BannerPresenter::Duration::forever();
        ui::BannerPresenter::shared().show(config, banner);
        settle(1);
        EXPECT_EQ(banner->bounds().width(), ui::DeviceProfile::compact().screenSize.width);
        if (taller) {
            EXPECT_GT(banner->bounds().height(), SharedBasketBannerView::kHeight);
        } else {
            EXPECT_EQ(banner->bounds().height(), SharedBasketBannerView::kHeight);
        }
        const auto& label = *banner->messageLabel;
        EXPECT_LE(label.sizeThatFits({label.bounds().width(), 0}).height, label.bounds().height())
            << "the message runs past its label: " << text(label);
        EXPECT_LE(label.frame().maxY(), banner->bounds().height());
        ui::BannerPresenter::shared().hide(false);
        settle(1);
    }
}

TEST_F(SharedBasketBannerTest, PromoMoreBannerTapsReachTheDelegate) {
    struct Delegate : DidTapNotificationDelegate {
        int taps = 0;
        void didTapOnNotification(const std::map<std::string, std::any>&) override { ++taps; }
    };
    auto delegate = std::make_shared<Delegate>();
    auto screen = host();
    auto banner = ui::View::make<BasicPromoMoreNotificationView>();
    banner->messageLabel->setText("Buy 2 get 1 free");
    banner->delegate = delegate;
    ui::BannerPresenter::Config config;
    config.context = ui::BannerPresenter::Context::viewController(screen);
    config.duration = ui::BannerPresenter::Duration::seconds(5);
    ui::BannerPresenter::shared().show(config, banner);
    settle(1);
    touch().tap(*banner);
    EXPECT_EQ(delegate->taps, 1);
    settle(5);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), nullptr);
}

}  // namespace
}  // namespace kartova
