#pragma once

#include "ui/views/View.hpp"

#include <cstdint>
#include <memory>

namespace kartova {

namespace ui {
class Label;
}

/// The basket panel's top bar, as far as the panel needs it so far: the number of products of
/// the focused basket. The cart image, the button rows and the opening animation come later.
class BasketViewTopPanel : public ui::View {
public:
    BasketViewTopPanel();
    const char* typeName() const override { return "BasketViewTopPanel"; }

    std::shared_ptr<ui::Label> itemsLabel;

    void updateItemsLabel(std::int64_t withNumber);
    /// Nothing moves on the plain bar.
    void updateProgress(double /*progress*/) {}
    void layoutSubviews() override;
};

}  // namespace kartova
