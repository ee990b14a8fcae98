#pragma once

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"

namespace kartova {

/// The comments badge: a theme picture, tinted.
class CommentBubble : public KovaBubble {
public:
    CommentBubble(std::string imageKeyPath, std::optional<ui::Color> tintColor,
                  std::optional<ui::Color> backgroundColor);
    CommentBubble(std::string imageKeyPath, std::optional<ui::Color> tintColor,
                  std::optional<ui::Color> backgroundColor, ui::Color borderColor, double borderWidth,
                  double roundnessScale);

    /// Theme image key path.
    const std::string imageKeyPath;
    const std::optional<ui::Color> tintColor;
    /// Not drawn by the comment cell.
    const std::optional<ui::Color> backgroundColor;
};

/// The favourite badge: a half-size theme picture on a round background.
class FavoriteBubble : public KovaBubble {
public:
    FavoriteBubble(std::string imageKeyPath, std::optional<ui::Color> tintColor,
                   std::optional<ui::Color> backgroundColor);
    FavoriteBubble(std::string imageKeyPath, std::optional<ui::Color> tintColor,
                   std::optional<ui::Color> backgroundColor, ui::Color borderColor, double borderWidth,
                   double roundnessScale);

    const std::string imageKeyPath;
    const std::optional<ui::Color> tintColor;
    const std::optional<ui::Color> backgroundColor;
};

}  // namespace kartova
