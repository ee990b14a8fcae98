#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// A title flanked left and right by rows of bullet points that fill the space beside it (the
/// checkout's section headers). Built from its nib; the owner sets the text, then adds the points.
class LabelWithPoints : public ui::View {
public:
    static constexpr const char* kNibName = "LabelWithPoints";
    /// One leader unit.
    static constexpr const char* kBullet = "\u25CF ";

    LabelWithPoints();
    explicit LabelWithPoints(const ui::Rect& frame);

    const char* typeName() const override { return "LabelWithPoints"; }

    /// The view from the nib "LabelWithPoints" (registering the nib when missing).
    static std::shared_ptr<LabelWithPoints> initView();
    static std::shared_ptr<LabelWithPoints> initView(ui::ScreenRegistry& registry);
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::Label> mainLabel;
    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;
    std::shared_ptr<ui::StackView> mainStackView;
    /// Width of the last text given to setText, in the main label's font.
    std::optional<ui::Float> textWidth;

    void awakeFromNib() override;
    void layoutSubviews() override;
    /// Themes the main label's colour (followed) and font (once).
    void setupLabels();
    /// Shows the title and measures it; the points follow with addPoints().
    void setText(const std::string& text);
    /// Fills both sides with as many bullets as half the room beside the last title holds.
    void addPoints();
    /// Empties the three labels; the measured width stays.
    void clear();
};

}  // namespace kartova
