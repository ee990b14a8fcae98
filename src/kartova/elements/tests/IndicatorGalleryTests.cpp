#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/elements/widgets/CheckBox.hpp"
#include "kartova/elements/widgets/EmojiRatingView.hpp"
#include "kartova/elements/widgets/IndicatorGallery.hpp"
#include "kartova/elements/widgets/LabelWithPoints.hpp"
#include "kartova/elements/widgets/MJMaterialSwitch.hpp"
#include "kartova/elements/widgets/ProgressBarView.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "support/SharpPicture.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kartova {
namespace {

class IndicatorGalleryTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<ui::ViewController> showGallery() {
        registerIndicatorGallery(ui::ScreenRegistry::shared());
        auto screen = showRegistered("Elements/WidgetGallery.Indicators");
        settle(1);
        return screen;
    }
};

TEST_F(IndicatorGalleryTest, TheGalleryShowsTheIndicatorsInTheThemeAndLanguage) {
    auto screen = showGallery();
    auto& outlets = screen->outlets();
    const auto header = outlets.get<LabelWithPoints>("header");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->mainLabel->text(), "Alternative products");
    EXPECT_FALSE(header->leftLabel->text().empty()) << "the points fill the sides";
    const auto rating = outlets.get<EmojiRatingView>("rangeRating");
    ASSERT_EQ(rating->ratingButtons().size(), 5u);
    EXPECT_TRUE(rating->ratingButtons()[3]->isSelected());
    EXPECT_FALSE(rating->ratingButtons()[4]->isSelected());
    const auto stepped = outlets.get<SteppedProgressBar>("steppedFour");
    ASSERT_TRUE(stepped->textLayer(0));
    EXPECT_TRUE(stepped->textLayer(0)->contents()) << "the first step shows its image";
    EXPECT_TRUE(outlets.get<ProgressBarView>("progress")->isAnimating());
    // The round views show their pictures without blowing them up.
    for (const char* round : {"round", "simpleRound"}) {
        const auto view = outlets.get<ui::ImageView>(round);
        ASSERT_TRUE(view) << round;
        EXPECT_TRUE(test::drawnWithinItsPixels(*view)) << round;
    }
    png("widget-gallery-indicators");
}

TEST_F(IndicatorGalleryTest, InHebrewTheRowsRunFromTheRight) {
    speak("he");
    auto screen = showGallery();
    auto& outlets = screen->outlets();
    const auto header = outlets.get<LabelWithPoints>("header");
    EXPECT_NE(header->mainLabel->text(), "Alternative products");
    const auto rating = outlets.get<EmojiRatingView>("rangeRating");
    EXPECT_GT(rating->ratingButtons()[0]->center().x, rating->ratingButtons()[4]->center().x);
    const auto stepped = outlets.get<SteppedProgressBar>("steppedFour");
    EXPECT_EQ(stepped->transform(), ui::AffineTransform::scale(-1, 1));
    png("widget-gallery-indicators-he");
}

// The switch that is on shows the app's own switch colour, not a stock blue.
TEST_F(IndicatorGalleryTest, TheSwitchThatIsOnTakesTheAppsSwitchColour) {
    auto screen = showGallery();
    const auto toggle = screen->outlets().get<MJMaterialSwitch>("switchOn");
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->isOn);
    ASSERT_TRUE(toggle->switchThumb && toggle->track);
    const auto tint = ResourceManager::shared().UIColorBy(keys::theme::PreferencesPopup::trackOnTintColor);
    EXPECT_EQ(toggle->switchThumb->backgroundColor(), tint);
    EXPECT_EQ(toggle->track->backgroundColor(), tint.withAlpha(0.45));
}

// The two check boxes stand whole on the screen on every phone, at the row's trailing end.
TEST_F(IndicatorGalleryTest, TheCheckBoxesStayOnTheScreenOnANarrowPhone) {
    for (const auto& device : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard(), ui::DeviceProfile::large()}) {
        useDevice(device);
        for (const char* language : {"en", "he"}) {
            SCOPED_TRACE(testing::Message() << device.screenSize.width << " " << language);
            speak(language);
            auto screen = showGallery();
            const double width = screen->view().bounds().width();
            for (const char* name : {"checked", "unchecked"}) {
                const auto box = screen->outlets().get<CheckBox>(name);
                ASSERT_TRUE(box) << name;
                const auto frame = box->convertRectTo(box->bounds(), nullptr);
                EXPECT_GE(frame.minX(), 0) << name;
                EXPECT_LE(frame.maxX(), width) << name;
                if (std::string(language) == "he") {
                    EXPECT_NEAR(frame.minX(), 20, 0.5) << "at the left margin, where a Hebrew row ends";
                } else {
                    EXPECT_NEAR(frame.maxX(), width - 20, 0.5) << "at the right margin";
                }
            }
            // Nothing else of their row under them.
            const auto boxes = screen->outlets().get<CheckBox>("checked")->convertRectTo(
                screen->outlets().get<CheckBox>("checked")->bounds(), nullptr);
            for (const char* round : {"round", "simpleRound", "roundButton"}) {
                const auto view = screen->outlets().get<ui::View>(round);
                ASSERT_TRUE(view) << round;
                EXPECT_FALSE(view->convertRectTo(view->bounds(), nullptr).intersects(boxes)) << round;
            }
            EXPECT_TRUE(screen->outlets().get<CheckBox>("checked")->isChecked());
            EXPECT_FALSE(screen->outlets().get<CheckBox>("unchecked")->isChecked());
        }
    }
}

}  // namespace
}  // namespace kartova
