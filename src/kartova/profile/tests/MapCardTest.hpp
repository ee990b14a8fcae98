#pragma once

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/ImageView.hpp"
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
};

}  // namespace kartova::test
