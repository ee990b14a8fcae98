#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/Label.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Attributed text with link ranges: pressing a link tints it at half strength, releasing it
/// tints it fully again and opens its address with the system.
class LinkedLabel : public ui::Label {
public:
    LinkedLabel();
    explicit LinkedLabel(const ui::Rect& frame);

    const char* typeName() const override { return "LinkedLabel"; }

    /// The text with its link colouring, as shown.
    const std::optional<ui::AttributedString>& attributedString() const { return attributedString_; }
    /// Shows `text`; its links are given by addLink.
    void setAttributedString(ui::AttributedString text);
    /// Makes `range` of the text a link to `address`.
    void addLink(ui::TextRange range, std::string address);
    /// Adds `attributes` over `range` of the text and shows it; nothing without a text.
    void addAttribute(const ui::TextAttributes& attributes, ui::TextRange range);
    /// The character under `point` (label coordinates), if the text covers it.
    std::optional<std::size_t> indexOfCharacter(ui::Point point) const;
    /// The press recognizer's action: highlights on touch down, opens on release.
    void didTapAttributed(ui::GestureRecognizer& recognizer);

    const std::optional<ui::TextRange>& selectedLinkRange() const { return selectedLinkRange_; }
    const std::shared_ptr<ui::GestureRecognizer>& gesture() const { return gesture_; }

private:
    struct RangeOrder {
        bool operator()(const ui::TextRange& a, const ui::TextRange& b) const {
            return a.location != b.location ? a.location < b.location : a.length < b.length;
        }
    };
    void initGesture();

    std::shared_ptr<ui::GestureRecognizer> gesture_;
    std::optional<ui::AttributedString> attributedString_;
    std::map<ui::TextRange, std::string, RangeOrder> linkedTextsByRange_;
    std::optional<ui::TextRange> selectedLinkRange_;
};

/// A label that draws its text at the top of its bounds.
class TopAlignedLabel : public ui::Label {
public:
    using ui::Label::Label;
    const char* typeName() const override { return "TopAlignedLabel"; }
    void drawTextInRect(const ui::Rect& rect) override;
};

/// A label that draws its text at the bottom of its bounds.
class BottomAlignedLabel : public ui::Label {
public:
    using ui::Label::Label;
    const char* typeName() const override { return "BottomAlignedLabel"; }
    void drawTextInRect(const ui::Rect& rect) override;
};

}  // namespace kartova
