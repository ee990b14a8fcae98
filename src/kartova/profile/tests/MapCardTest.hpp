#pragma once

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include <gtest/gtest.h>
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/images/Image.hpp"

#include <memory>

namespace kartova::test {

/// The screen fixture of the profile's map cards, which show the theme's placeholder until
/// their map is drawn.
class MapCardTest : public BrenmoorScreenTest {
protected:
    static std::shared_ptr<const ui::Image> placeholder() {
        return ResourceManager::shared().UIImageBy(keys::theme::BottomCardViews::mapPlaceholderImage, false);
    }
    // The theme gives a new image at each look-up: compared by its pixels.
    static bool isPlaceholder(const std::shared_ptr<const ui::Image>& image) {
        const auto expected = placeholder();
        return image && expected && image->size() == expected->size() && image->pixels() == expected->pixels();
    }
    bool waitForMap(const ui::ImageView& view) {
        return runUntil([&] { return view.image() && !isPlaceholder(view.image()); });
    }

    /// On each device a 260 x 240 card made by `card` takes the device's padding and lays out
    /// its map, name and check mark by it; `alsoExpect` checks the card's own parts.
    template <class MakeCard, class AlsoExpect>
    void expectFramesFollowTheDevice(MakeCard card, AlsoExpect alsoExpect) {
        const struct {
            ui::DeviceProfile device;
            ui::Float padding;
        } cases[] = {{ui::DeviceProfile::compact(), 4}, {ui::DeviceProfile::standard(), 8}, {ui::DeviceProfile::tall(), 12}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.device.name);
            useDevice(c.device);
            auto cell = card();
            const ui::Float p = c.padding;
            const ui::Float map = 0.75 * (240 - p);
            EXPECT_EQ(cell->padding, p);
            EXPECT_EQ(cell->snapShotImageView->frame(), (ui::Rect{p, p, 260 - 2 * p, map}));
            EXPECT_EQ(cell->nameLabel->frame(), (ui::Rect{p, p + map, 260 - 2 * p, 240 - map - p}));
            // A third of the card's height, a quarter of it hanging over the top right corner.
            EXPECT_EQ(cell->checkMarkView->frame(), (ui::Rect{200, -20, 80, 80}));
            alsoExpect(*cell);
        }
    }
};

}  // namespace kartova::test
