#pragma once

#include "ui/controls/BarButtonItem.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova::ui {

/// A bar of items along the bottom of a screen. Items sit left to right, 8 points apart and 16
/// from the edges; fixed spaces take their width and flexible spaces share what is left. Views
/// of items are vertically centred.
class Toolbar : public View {
public:
    static constexpr Float kHeight = 44;
    static constexpr Float kEdgeMargin = 16;
    static constexpr Float kItemSpacing = 8;

    Toolbar();
    explicit Toolbar(const Rect& frame);

    const char* typeName() const override { return "Toolbar"; }

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    void layoutSubviews() override;
    Size sizeThatFits(const Size& size) const override { return {size.width, kHeight}; }

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::optional<Color> barTint_;
    bool translucent_ = true;
};

/// Places the views of `items` left to right in `area`, `spacing` apart, flexible spaces sharing
/// the room left and fixed spaces taking their width.
void layoutBarItems(const std::vector<std::shared_ptr<BarButtonItem>>& items, const Rect& area, Float spacing);

}  // namespace kartova::ui
