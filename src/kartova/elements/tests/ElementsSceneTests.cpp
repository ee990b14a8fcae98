#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/base/DefaultPreloaderView.hpp"
#include "kartova/elements/base/ElementScreens.hpp"
#include "kartova/elements/base/ReportFeedbackView.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kartova {
namespace {

class ElementsSceneTest : public test::BrenmoorScreenTest {};

// Count of pixels of `image` close to `color` inside `rect` (points).
int pixelsLike(const ui::Image& image, const ui::Rect& rect, const ui::Color& color, double scale) {
    int count = 0;
    for (int y = int(rect.minY() * scale); y < int(rect.maxY() * scale); ++y) {
        for (int x = int(rect.minX() * scale); x < int(rect.maxX() * scale); ++x) {
            const ui::Color pixel = image.pixel(x, y);
            if (std::abs(pixel.red - color.red) < 0.05 && std::abs(pixel.green - color.green) < 0.05 &&
                std::abs(pixel.blue - color.blue) < 0.05)
                ++count;
        }
    }
    return count;
}

TEST_F(ElementsSceneTest, AToastACheckMarkThePreloaderAndLoadingButtonsDrawnTogether) {
    auto host = std::make_shared<ui::View>(window().bounds());
    host->setBackgroundColor(ui::Color::white());
    window().addSubview(host);

    auto mark = std::make_shared<CheckMarkView>(ui::Rect{40, 80, 44, 44});
    mark->lineWidth = 3;
    host->addSubview(mark);
    mark->set(CheckMarkState::success, false);
    auto warning = std::make_shared<CheckMarkView>(ui::Rect{110, 80, 44, 44});
    warning->lineWidth = 3;
    host->addSubview(warning);
    warning->set(CheckMarkState::warning, false);

    auto preloader = std::make_shared<DefaultPreloaderView>(ui::Rect{40, 150, 295, 120});
    host->addSubview(preloader);

    auto pay = std::make_shared<LoadingButton>(ui::Rect{40, 300, 295, 48});
    pay->setBackgroundColor(ui::Color::rgb255(0x0b, 0x6e, 0x4f));
    pay->layer().setCornerRadius(8);
    pay->setTitle("Pay now");
    host->addSubview(pay);
    auto busy = std::make_shared<LoadingButton>(ui::Rect{40, 370, 295, 48});
    busy->setBackgroundColor(ui::Color::rgb255(0x0b, 0x6e, 0x4f));
    busy->layer().setCornerRadius(8);
    busy->setTitle("Sending");
    host->addSubview(busy);
    busy->dotsStartAnimation();
    auto done = std::make_shared<LoadingButton>(ui::Rect{40, 440, 295, 48});
    done->setBackgroundColor(ui::Color::rgb255(0x0b, 0x6e, 0x4f));
    done->layer().setCornerRadius(8);
    done->setTitle("Saved");
    host->addSubview(done);
    done->checkMarkView()->setTintColor(ui::Color::white());
    done->showCheckMark(CheckMarkState::success, false, true);

    Toast::makeToast(*host, std::string("Added to your basket"), 10, ToastPosition::bottom, std::string("Basket"),
                     nullptr, ToastManager::shared().style, nullptr);
    settle(0.6);
    const auto picture = png("elements-widgets");
    ASSERT_FALSE(picture.empty());

    const auto image = snapshot();
    const double scale = device().scale;
    EXPECT_GT(pixelsLike(*image, mark->frame(), mark->tintColor(), scale), 20) << "the tick is drawn";
    EXPECT_GT(pixelsLike(*image, warning->frame(), warning->tintColor(), scale), 20) << "the exclamation mark is drawn";
    EXPECT_GT(pixelsLike(*image, preloader->frame(), preloader->dotsView()->color, scale), 50) << "the dots are drawn";
    EXPECT_GT(pixelsLike(*image, done->frame(), ui::Color::white(), scale), 20) << "the button's tick is drawn";
    const auto toast = Toast::activeToasts(*host).at(0);
    EXPECT_GT(pixelsLike(*image, toast->frame(), ui::Color::white(), scale), 50) << "the toast's text is drawn";
}

TEST_F(ElementsSceneTest, TheFeedbackFormIsRegisteredToBeShownOnItsOwn) {
    registerElementScreens(ui::ScreenRegistry::shared());
    auto screen = showRegistered("Elements/ReportFeedbackView");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(dynamic_cast<ReportFeedbackView*>(&screen->view()));
    find("ReportFeedbackView_textView");
    png("report-feedback");
}

// The base screen's bar as a shelf builds it: on every device size the title stays whole in its
// middle slot, centred on the bar and clear of the retailer's logo on the side.
TEST_F(ElementsSceneTest, TheBarsTitleStaysCentredAndClearOfTheLogoOnEveryDevice) {
    registerElementScreens(ui::ScreenRegistry::shared());
    for (const auto& profile : {ui::DeviceProfile::standard(), ui::DeviceProfile::compact(), ui::DeviceProfile::large()}) {
        SCOPED_TRACE(profile.name);
        useDevice(profile);
        auto screen = showRegistered("Elements/KovaViewController");
        ASSERT_TRUE(screen);
        auto& title = findText(ResourceManager::shared().LocalizedStringBy(keys::text::NavigationBar::titleLabel));
        auto& logo = find("logo_bar");
        ASSERT_TRUE(title.superview());
        const ui::Rect slot = title.superview()->bounds();
        EXPECT_LE(title.frame().maxX(), slot.maxX() + 0.5) << "the title fits its slot, so its slot does not clip it";
        EXPECT_GE(title.frame().minX(), slot.minX() - 0.5);

        const ui::Rect onScreen = title.convertRectTo(title.bounds(), nullptr);
        const ui::Float barMiddle = window().bounds().midX();
        EXPECT_NEAR(onScreen.midX(), barMiddle, 0.5) << "the title is centred on the bar";
        const ui::Float textRight = onScreen.midX() + title.intrinsicContentSize().width / 2;
        const ui::Rect logoOnScreen = logo.convertRectTo(logo.bounds(), nullptr);
        EXPECT_LT(textRight, logoOnScreen.minX()) << "the title's text ends before the logo begins";
    }
}


// The base screen drawn on its own is a page, not a bar over nothing: under the bar its headings
// and paragraphs stand one after another in the shopper's language, inside the screen, each block
// starting on the reading side; the bar puts the retailer's logo at the end of the reading line,
// as the shelf's bar does (the right in English, the left in Hebrew), clear of the title's text.
TEST_F(ElementsSceneTest, TheBaseScreenShowsAPageOfTextUnderItsBar) {
    registerElementScreens(ui::ScreenRegistry::shared());
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = showRegistered("Elements/KovaViewController");
        ASSERT_TRUE(screen);
        auto* base = dynamic_cast<KovaViewController*>(screen.get());
        ASSERT_TRUE(base && base->fakeNavigationBar);
        const ui::Float barBottom = base->fakeNavigationBar->convertRectTo(base->fakeNavigationBar->bounds(), nullptr).maxY();
        ui::Float previousBottom = barBottom;
        using Text = keys::text::Onboarding;
        for (const char* key : {Text::title1, Text::tutorial1, Text::title2, Text::tutorial2, Text::title3, Text::tutorial3}) {
            const std::string text = ResourceManager::shared().LocalizedStringBy(key);
            ASSERT_FALSE(text.empty());
            ASSERT_NE(text, key) << "the language file holds the text";
            auto& label = dynamic_cast<ui::Label&>(findText(text));
            const ui::Rect onScreen = label.convertRectTo(label.bounds(), nullptr);
            EXPECT_GE(onScreen.minY(), previousBottom) << key << " follows what stands above it";
            EXPECT_GE(onScreen.minX(), 0);
            EXPECT_LE(onScreen.maxX(), window().bounds().width());
            EXPECT_GE(onScreen.height(), label.sizeThatFits({onScreen.width(), 1000}).height - 0.5) << key << " is whole";
            EXPECT_EQ(label.effectiveUserInterfaceLayoutDirection() == ui::LayoutDirection::rightToLeft,
                      language == "he");
            previousBottom = onScreen.maxY();
        }
        EXPECT_LE(previousBottom, window().bounds().height());
        auto& title = findText(ResourceManager::shared().LocalizedStringBy(keys::text::NavigationBar::titleLabel));
        const ui::Rect logo = find("logo_bar").convertRectTo(find("logo_bar").bounds(), nullptr);
        const ui::Rect titleOnScreen = title.convertRectTo(title.bounds(), nullptr);
        const ui::Float half = title.intrinsicContentSize().width / 2;
        if (language == "he") {
            EXPECT_LT(logo.maxX(), window().bounds().midX());
            EXPECT_LT(logo.maxX(), titleOnScreen.midX() - half);
        } else {
            EXPECT_GT(logo.minX(), window().bounds().midX());
            EXPECT_GT(logo.minX(), titleOnScreen.midX() + half);
        }
    }
    png("base-screen");
}

}  // namespace
}  // namespace kartova
