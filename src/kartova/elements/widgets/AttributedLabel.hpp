#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/views/View.hpp"

#include <optional>

namespace kartova {

/// A view that draws its text itself, with its own font and colour over the text's attributes.
class AttributedLabel : public ui::View {
public:
    const char* typeName() const override { return "AttributedLabel"; }

    ui::TextAlignment contentAlignment = ui::TextAlignment::natural;
    ui::Font font = ui::Font::system(17);
    std::optional<ui::Color> textColor;
    std::optional<ui::ParagraphStyle> paragraphStyle;
    std::optional<ui::TextShadow> shadow;
    std::optional<ui::AttributedString> attributedText;

    /// What the next draw shows: the text with the label's font and colour applied.
    ui::AttributedString textToDraw() const;
    /// How many draw passes were asked for (tests read it to see a redraw was requested).
    int displayRequests() const { return displayRequests_; }
    void setNeedsDisplay();

private:
    int displayRequests_ = 0;
};

}  // namespace kartova
