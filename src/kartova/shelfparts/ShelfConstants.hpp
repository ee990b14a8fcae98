#pragma once

#include "kartova/util/Utilities.hpp"

#include "ui/core/Geometry.hpp"

#include <cstdint>
#include <string_view>

namespace kartova {

/// Sizes of the shelf's buttons, navigation-bar sides and bubbles, from the main screen. The
/// stored values are worked out at first read and kept for the process (as LayoutConstants
/// does); `bubblesDistanceToBottom()` is worked out on every read. Main thread.
class ShelfConstants {
public:
    ShelfConstants() = delete;

    static constexpr double microphoneButtonHeightMax = 68;
    static double microphoneButtonHeight();
    static double multiShelfButtonHeight();
    static constexpr double multiShelfButtonPadding = 12;
    static constexpr double microphoneButtonPadding = multiShelfButtonPadding;
    static double flatButtonsYMultishelf();

    /// The active layer's answer at first read.
    static bool checkReversedNavigationBarItems();
    static ui::Point leftSideOrigin();
    static ui::Point rightSideOrigin();
    static ui::Size leftSideSize();
    static ui::Size rightSideSize();
    static ui::Rect leftSideFrame();
    static ui::Rect rightSideFrame();

    static double plusMinusButtonHeight();
    static double plusMinusButtonWidth();
    static double plusMinusButtonsSpaceToCenter();

    /// Bottom bar + basket panel + the layout class's offset.
    static double bubblesDistanceToBottom();
    /// The offset of a layout class (iphonePlus and iphoneXSMAX -8, iphone5 8, others 16).
    static double bubblesOffset(DeviceTypes type);

    static constexpr double voiceBtnNormalScale = 1.0;
    static constexpr double voiceBtnMaxScale = 1.2;
    static constexpr std::string_view segueToProfileAfterwards = "toProfile";
    static constexpr std::string_view segueToPurchasesAfterwards = "toPurchases";
    static constexpr std::int64_t anonymousBasketId = 101;
    /// The basket panel's height (44).
    static constexpr double basketViewHeight = 44;
    /// The basket panel's narrowest width: 0.59 of the screen width.
    static double basketViewWidthMin();

    /// The layout class of the main screen, from its size and safe-area insets.
    static DeviceTypes layoutClass();
    /// Forgets the worked-out values (tests switch devices).
    static void reset();
};

}  // namespace kartova
