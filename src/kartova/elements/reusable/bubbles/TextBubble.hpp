#pragma once

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"

namespace kartova {

/// A badge of one or two short lines of text (a value above its unit).
class TextBubble : public KovaBubble {
public:
    TextBubble(std::string topText, std::string bottomText, std::optional<std::string> attributeAliasName,
               ui::Color backgroundColor, ui::Color textColor, ui::Font topLabelFont, ui::Font bottonLabelFont,
               ui::Color borderColor, double borderWidth, double roundnessScale);
    /// Theme background and border colours, black text, bold 16 and regular 14 system fonts, a
    /// border of 0.5 and a full circle.
    TextBubble(std::string topText, std::string bottomText, std::optional<std::string> attributeAliasName);

    const std::string topText;
    const std::string bottomText;
    ui::Color backgroundColor;
    ui::Color textColor;
    /// Carried for callers; the text cell styles its labels from the theme.
    ui::Font topLabelFont;
    ui::Font bottonLabelFont;
    /// The product attribute the bubble shows; selecting it opens the product information there.
    std::optional<std::string> attributeAliasName;
};

}  // namespace kartova
