#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"

#include <optional>

namespace kartova {

/// How the asset picker sheet looks and behaves. A value: the sheet, its option rows and its
/// strip each keep their own copy, so changing the owner's record later changes none of them.
struct PPAssetsActionConfig {
    PPAssetsActionConfig();

    /// Text colour of the option rows.
    std::optional<ui::Color> tintColor;
    ui::Font font = ui::Font::system(19);
    bool askPhotoPermissions = true;
    double assetsPreviewRegularHeight = 140;
    double assetsPreviewExpandedHeight = 220;
    /// Side margin of the strip's container and the option rows; footer under the cancel row.
    double inset = 16;
    /// Gap above the cancel row.
    double sectionSpacing = 10;
    ui::Color backgroundColor = ui::Color::rgba(0, 0, 0, 0.35);
    double animationDuration = 0.25;
    double buttonHeight = 50;
    bool showLiveCameraCell = true;
    bool showVideos = true;
    bool onlyOneSelectable = false;
    /// The strip container's corner radius (rows and photo cells keep the default 10).
    double cornerRadius = 10;
};

}  // namespace kartova
