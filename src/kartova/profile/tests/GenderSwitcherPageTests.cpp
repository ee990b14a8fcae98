// The household's gender switches as the profile pages place them, with the Brenmoor looks: each
// row's switch shows the gender it holds as a chosen value, whichever side it is on.
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/GenderSwitcher.hpp"
#include "kartova/profile/ProfileViewScreens.hpp"
#include "render/Renderer.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/Color.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace kartova {
namespace {

double luminance(const ui::Color& colour) {
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrast(const ui::Color& a, const ui::Color& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

class GenderSwitcherPageTest : public test::BrenmoorScreenTest {};

// Both sides are genders a shopper picks: the side shown is drawn on a filled track that stands
// out from the page (not the empty track of a switch left off), its word legible on it.
TEST_F(GenderSwitcherPageTest, EachSwitchDrawsItsGenderAsAChosenValue) {
    registerProfileViewScreens(ui::ScreenRegistry::shared());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto page = showRegistered("Profile/GenderSwitcher");
        ASSERT_TRUE(page);
        auto& root = page->view();
        root.layoutIfNeeded();
        const auto drawn = render::renderView(root, {.scale = 1});
        ASSERT_NE(drawn, nullptr);
        const auto page_colour = drawn->pixel(2, 2);
        int offSwitches = 0;
        for (const auto& view : root.subviews()) {
            const auto control = std::dynamic_pointer_cast<GenderSwitcher>(view);
            if (!control) continue;
            SCOPED_TRACE(control->isOn() ? "on" : "off");
            if (!control->isOn()) ++offSwitches;
            const auto frame = control->frame();
            const auto& word = control->isOn() ? *control->onLabel : *control->offLabel;
            // The middle of the shown side's half, above its word.
            const auto side = word.frame();
            const int x = static_cast<int>(frame.minX() + side.midX());
            const int y = static_cast<int>(frame.minY() + 5);
            const auto track = drawn->pixel(x, y);
            EXPECT_GT(contrast(track, page_colour), 3.0)
                << word.text() << ": the track reads as empty (" << track.red << ", " << track.green << ", " << track.blue << ")";
            EXPECT_GT(contrast(word.textColor(), track), 4.5) << word.text() << " on its track";
        }
        EXPECT_EQ(offSwitches, 1) << "the page shows a switch on each side";
    }
    speak("en");
}

}  // namespace
}  // namespace kartova
