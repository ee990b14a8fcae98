#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/ScrollView.hpp"

#include <memory>

namespace kartova {

/// A scroll view whose top and bottom edges fade out while there is more content to scroll to
/// that way. It follows its own scrolling without taking the delegate slot, so an owner's
/// scroll delegate stays in place.
class FadeScrollView : public ui::ScrollView {
public:
    /// Share of the visible height used by each fading edge.
    static constexpr double fadePercentage = 0.2;

    FadeScrollView();
    explicit FadeScrollView(const ui::Rect& frame);

    const char* typeName() const override { return "FadeScrollView"; }

    const std::shared_ptr<ui::GradientLayer>& gradientLayer() const { return gradientLayer_; }
    /// Opaque while content lies above the visible area, clear otherwise.
    ui::Color topOpacity() const;
    ui::Color bottomOpacity() const;

    void layoutSubviews() override;

protected:
    void didScroll() override;

private:
    std::shared_ptr<ui::GradientLayer> gradientLayer_;
};

}  // namespace kartova
