#pragma once

#include "kartova/elements/widgets/RoundedTextField.hpp"

namespace kartova {

/// The kind of button the shelf's search field shows on its right.
enum class SearchFieldRightViewType { clearButton = 0, barcodeButton = 1 };

/// The shelf's product search field. Both accessory views get one rectangle, sized by the kind
/// of right button and the device class rather than by the field's bounds: with the barcode
/// button 30 % of the width and 80 % of the bottom bar's height (on a notched phone less half
/// the bottom safe-area inset first), lifted 2 points; with the clear button 15 % of the width
/// and, on a notched phone, the field's full height. The rectangle stands at the field's left
/// edge in either writing direction: it does not swap sides as the platform's own do.
class ShelfViewControllerSearchTextField : public RoundedTextField {
public:
    ShelfViewControllerSearchTextField() = default;
    explicit ShelfViewControllerSearchTextField(const ui::Rect& frame) : RoundedTextField(frame) {}

    const char* typeName() const override { return "ShelfViewControllerSearchTextField"; }

    /// Kept equal to the button the shelf shows (the barcode button at first).
    SearchFieldRightViewType rightViewType = SearchFieldRightViewType::barcodeButton;

    ui::Rect leftViewRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect rightViewRectForBounds(const ui::Rect& bounds) const override;

private:
    ui::Rect getViewFrame() const;
};

}  // namespace kartova
