#pragma once

// Theme keys of the basket panel.

namespace kartova::keys::theme {

struct BasketView {
    // The carts carousel's add and delete buttons.
    struct CartPickerView {
        static constexpr const char* minusButtonImage = "Shelf.BasketView.CartPickerView.MinusButtonImage";
        static constexpr const char* deleteImage = "Shelf.BasketView.CartPickerView.DeleteImage";
        static constexpr const char* minusButtonColor = "Shelf.BasketView.CartPickerView.MinusButtonColor";
        static constexpr const char* deleteButtonTextFont = "Shelf.BasketView.CartPickerView.DeleteButtonTextFont";
        static constexpr const char* deleteButtonTextColor = "Shelf.BasketView.CartPickerView.DeleteButtonTextColor";
        static constexpr const char* minusImageTintColor = "Shelf.BasketView.CartPickerView.MinusImageTintColor";
        // Element dictionaries.
        static constexpr const char* minusButton = "Shelf.BasketView.CartPickerView.MinusButton";
        static constexpr const char* plusButton = "Shelf.BasketView.CartPickerView.PlusButton";
    };
};

}  // namespace kartova::keys::theme
