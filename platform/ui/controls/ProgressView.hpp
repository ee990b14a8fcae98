#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova::ui {

/// A 2 pt bar: the track, with the filled part (progress 0...1) drawn over it from the leading
/// edge, the right one in a right-to-left layout.
class ProgressView : public View {
public:
    static constexpr Float kHeight = 2;

    ProgressView();
    const char* typeName() const override { return "ProgressView"; }

    float progress() const { return progress_; }
    /// Clamped to 0...1.
    void setProgress(float progress);
    /// nullopt: the tint colour.
    const std::optional<Color>& progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> color);
    const std::optional<Color>& trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> color);
    /// The filled part.
    View& progressBar() const { return *bar_; }

    void layoutSubviews() override;
    void tintColorDidChange() override { recolor(); }
    Size sizeThatFits(const Size& size) const override { return {size.width, kHeight}; }

private:
    void recolor();
    float progress_ = 0;
    std::optional<Color> progressTint_;
    std::optional<Color> trackTint_;
    std::shared_ptr<View> bar_;
};

}  // namespace kartova::ui
