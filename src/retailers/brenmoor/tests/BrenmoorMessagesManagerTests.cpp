// Brenmoor's shelf messages: the fixed-price texts from their templates, the shared-basket
// banners' place and timing, and the jump to a tapped promotion cell's product.
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"
#include "kartova/elements/tests/WindowShell.hpp"

#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/shelf/BrenmoorMessagesManager.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

Promotion promotion(std::int64_t type, const Json& attributes, const std::string& description = "") {
    Promotion promo;
    promo.set("promotionType", type);
    promo.set("promotionLimit", std::int64_t{3});
    promo.set("promotionDescription", description);
    promo.set("promotionAttributes", attributes.dump());
    return promo;
}

// The texts come from a language of the test's own, so that each template is what the case needs.
class BrenmoorMessagesTextTest : public ResourceTest {
protected:
    void speak(const Json& promotions) {
        writeDocument(ResourceDirectories::languages, "Messages-en",
                      Json{{"Notifications", {{"Promotions", promotions}}}}.dump());
        ResourceManager::shared().registerAndAddLanguage("Messages-en", 0);
        LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Messages-en"), false);
        drain();
    }
    BrenmoorMessagesManager manager{nullptr};
};

struct TextCase {
    const char* name;
    Promotion promo;
    std::int64_t needBuy;
    std::string expected;
};

TEST_F(BrenmoorMessagesTextTest, FixedPriceTextsFillTheirKindsTemplateOrFallBackToTheBaseText) {
    speak({{"addProducts", "Add %@ more to get the offer"},
           {"TypeMessages",
            {{"2", "Add %@ more: %@ for %@"}, {"3", "Add %@ more: buy %@, get"}, {"5", "Take %@ at a discount"},
             {"7", "A coupon"}}}});
    const std::vector<TextCase> cases = {
        {"buy 3 for 10", promotion(2, {{"units", 3}, {"price", "10"}}), 1, "Add 1 more: 3 for 10"},
        {"buy 3 for 9.9", promotion(2, {{"units", 3}, {"price", "9.9"}}), 2, "Add 2 more: 3 for 9.90"},
        {"buy 2 for 12.455", promotion(2, {{"units", 2}, {"price", "12.455"}}), 1, "Add 1 more: 2 for 12.46"},
        {"a price that is no number", promotion(2, {{"units", 3}, {"price", "two words"}}), 1,
         "Add 1 more: 3 for two words"},
        // Two placeholders: the units to add and the paid ones; the free ones are not shown.
        {"buy 2 get 3", promotion(3, {{"buyUnits", 2}, {"getUnits", 3}}), 1, "Add 1 more: buy 2, get"},
        // Kind 5 fills nothing in, so a template with a placeholder falls back.
        {"percentage off with a placeholder", promotion(5, {{"buyUnits", 1}}), 1, "Add 1 more to get the offer"},
        {"a coupon", promotion(7, Json::object()), 4, "Add 4 more to get the offer"},
        {"a kind of no name", promotion(11, Json::object()), 2, "Add 2 more to get the offer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.generateTextForFixedPrice(c.promo, c.needBuy), c.expected) << c.name;
        // The banner shows the offer alone, without the description line the base puts first.
        EXPECT_EQ(manager.message(c.promo, c.needBuy), c.expected) << c.name;
    }
    const auto described = promotion(2, {{"units", 3}, {"price", "10"}}, "Pasta");
    EXPECT_EQ(BasicMessagesManager(nullptr).message(described, 1), "Pasta\nAdd 1 more to get the offer");
    EXPECT_EQ(manager.message(described, 1), "Add 1 more: 3 for 10");
}

TEST_F(BrenmoorMessagesTextTest, TemplatesMissingOrWithMorePlaceholdersThanValuesFallBack) {
    speak({{"addProducts", "Add %@ more to get the offer"},
           {"TypeMessages", {{"3", "Add %@: buy %@ get %@ free, %@ times"}, {"5", "The next one at half price"}}}});
    const std::vector<TextCase> cases = {
        {"no template for kind 2", promotion(2, {{"units", 3}, {"price", "10"}}), 1, "Add 1 more to get the offer"},
        {"a placeholder left over", promotion(3, {{"buyUnits", 2}, {"getUnits", 3}}), 1, "Add 1 more to get the offer"},
        {"percentage off as it stands", promotion(5, {{"buyUnits", 1}}), 1, "The next one at half price"},
    };
    for (const auto& c : cases) EXPECT_EQ(manager.generateTextForFixedPrice(c.promo, c.needBuy), c.expected) << c.name;
}

TEST_F(BrenmoorMessagesTextTest, AddAndRemoveFeedbackGetsNoExtraLine) {
    speak({{"addProducts", "Add %@ more"}});
    const auto buyFor = promotion(2, {{"units", 3}});
    auto parsed = buyFor;
    parsed.parseAttributes();
    CartProduct line;
    line.set("quantity", std::int64_t{1});
    // Where the basic manager counts what is still to take, Brenmoor's says nothing.
    ASSERT_EQ(BasicMessagesManager(nullptr).calculateAdditionalText(line, parsed, false), "Take 2 more");
    EXPECT_EQ(manager.calculateAdditionalText(line, parsed, false), "");
    EXPECT_EQ(manager.calculateAdditionalText(std::nullopt, parsed, true), "");
}

class BrenmoorMessagesShelfTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
        // The application's shell as the manager finds it: a window whose root is the navigation.
        setAppDelegate(std::make_shared<WindowShell>(windowPtr()));
        ui::BannerPresenter::shared().reset();
    }
    void TearDown() override {
        ui::BannerPresenter::shared().reset();
        setAppDelegate(nullptr);
        ShelfScreenTest::TearDown();
    }

    std::shared_ptr<ShelfViewController> shelfInTheNavigation() {
        auto shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category,
                                                                  std::vector<std::string>{"100010", "100011", "100012"}),
                                       false);
        show(shelf, Container::navigation);
        settle();
        return shelf;
    }
};

TEST_F(BrenmoorMessagesShelfTest, SharedBasketBannersShowInTheShelfOnTopForFiveSeconds) {
    const auto shown = shelfInTheNavigation();
    auto other = std::make_shared<ShelfViewController>();
    struct Case {
        const char* name;
        ShelfViewController* managersShelf;
        bool pushCover;  // a plain screen over the shelf
        ShelfViewController* expectedIn;
        bool becomeKey;
    };
    const std::vector<Case> cases = {
        {"made for another shelf, the shelf on top", other.get(), false, shown.get(), true},
        {"made for the shelf on top", shown.get(), false, shown.get(), true},
        {"another screen on top", other.get(), true, other.get(), false},
        {"no shelf anywhere", nullptr, true, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pushCover) {
            navigation()->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
            settle();
        }
        BrenmoorMessagesManager manager(c.managersShelf);
        const auto config = manager.setupBasketSharingConfing();
        EXPECT_EQ(config.context.kind, ui::BannerPresenter::Context::Kind::viewController);
        EXPECT_EQ(config.context.controller.lock().get(), c.expectedIn);
        EXPECT_EQ(config.becomeKeyWindow, c.becomeKey);
        EXPECT_EQ(config.duration.kind, ui::BannerPresenter::Duration::Kind::seconds);
        EXPECT_DOUBLE_EQ(config.duration.length, 5.0);
        EXPECT_EQ(config.preferredStatusBarStyle, ui::StatusBarStyle::lightContent);
        EXPECT_TRUE(config.ignoreDuplicates);
        // The presenter's own defaults stay.
        const ui::BannerPresenter::Config defaults;
        EXPECT_EQ(config.position, defaults.position);
        EXPECT_EQ(config.dimming.enabled, defaults.dimming.enabled);
        EXPECT_EQ(config.interactiveHide, defaults.interactiveHide);

        // A banner with these settings shows in that shelf for five seconds, or nowhere.
        auto banner = ui::View::make<ui::View>(ui::Rect{0, 0, 100, 60});
        ui::BannerPresenter::shared().show(config, banner);
        advance(ui::BannerPresenter::kAnimationDuration);
        if (c.expectedIn) {
            EXPECT_TRUE(banner->isDescendantOf(&c.expectedIn->view()));
            advance(5.0 - ui::BannerPresenter::kAnimationDuration - 0.05);
            EXPECT_EQ(ui::BannerPresenter::shared().current(), banner.get()) << "still there just before 5 s";
            advance(0.1 + ui::BannerPresenter::kAnimationDuration);
        }
        EXPECT_EQ(ui::BannerPresenter::shared().current(), nullptr);
        EXPECT_EQ(banner->superview(), nullptr);
        if (c.pushCover) {
            navigation()->popViewController(false);
            settle();
        }
    }
}

TEST_F(BrenmoorMessagesShelfTest, ATappedPromotionCellBringsItsProductToTheMiddle) {
    const auto shelf = shelfInTheNavigation();
    ASSERT_TRUE(std::dynamic_pointer_cast<BrenmoorMessagesManager>(shelf->messagesManager));
    const auto centre = shelf->getCentralProductID();
    const std::string target = centre == "100012" ? "100010" : "100012";
    foundation::NotificationCenter::defaultCenter().post(foundation::Notification(
        KovaMessagesManager::promoCellWasTappedNotification, nullptr, Json::object(), std::any(target)));
    settle(2);
    EXPECT_EQ(shelf->getCentralProductID(), target);
    // A tap without a product id changes nothing.
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification(KovaMessagesManager::promoCellWasTappedNotification, nullptr, Json::object(), std::any(7)));
    settle(2);
    EXPECT_EQ(shelf->getCentralProductID(), target);
}

TEST_F(BrenmoorMessagesShelfTest, TheDemoTemplatesReadInBothLanguages) {
    BrenmoorMessagesManager manager(nullptr);
    const auto buyFor = promotion(2, {{"units", 3}, {"price", "10"}});
    const auto buyGet = promotion(3, {{"buyUnits", 2}, {"getUnits", 3}});
    const auto percent = promotion(5, {{"buyUnits", 1}});
    struct Case {
        const char* language;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"en", {"Add 1 more: 3 for \u20aa10", "Add 1 more: buy 2, get 3", "Add one more and get it at a discount"}},
        {"he",
         {"\u05d4\u05d5\u05e1\u05d9\u05e4\u05d5 \u05e2\u05d5\u05d3 1: 3 \u05d1-\u20aa10",
          "\u05d4\u05d5\u05e1\u05d9\u05e4\u05d5 \u05e2\u05d5\u05d3 1: \u05e7\u05e0\u05d5 2, \u05e7\u05d1\u05dc\u05d5 3",
          "\u05d4\u05d5\u05e1\u05d9\u05e4\u05d5 \u05e2\u05d5\u05d3 \u05d0\u05d7\u05d3 \u05d5\u05e7\u05d1\u05dc\u05d5 "
          "\u05d0\u05d5\u05ea\u05d5 \u05d1\u05d4\u05e0\u05d7\u05d4"}},
    };
    for (const auto& c : cases) {
        speak(c.language);
        EXPECT_EQ(manager.message(buyFor, 1), c.expected[0]) << c.language;
        EXPECT_EQ(manager.message(buyGet, 1), c.expected[1]) << c.language;
        EXPECT_EQ(manager.message(percent, 1), c.expected[2]) << c.language;
    }
}

}  // namespace
}  // namespace kartova::test
