#pragma once

#include "ui/views/View.hpp"

#include <optional>

namespace kartova::ui {

/// A spinner: its animating state and visibility (stopped indicators hide themselves when
/// hidesWhenStopped, the default). Nothing moves on screen, so renders stay deterministic.
class ActivityIndicatorView : public View {
public:
    enum class Style { medium, large, white, whiteLarge, gray };

    explicit ActivityIndicatorView(Style style = Style::medium);

    const char* typeName() const override { return "ActivityIndicatorView"; }

    Style style() const { return style_; }
    void setStyle(Style style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    Color color() const;
    void setColor(std::optional<Color> color) { color_ = color; }

    Size intrinsicContentSize() const override;
    /// Twelve spokes around the middle, the top one darkest and the others fading behind it as it
    /// turns clockwise: a still frame of the spin.
    void draw(const Rect& rect) override;
    Size sizeThatFits(const Size&) const override { return intrinsicContentSize(); }

private:
    Style style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    std::optional<Color> color_;
};

}  // namespace kartova::ui
