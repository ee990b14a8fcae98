#pragma once

// Theme keys of the multi-shelf screen.

namespace kartova::keys::theme {

struct MultiShelf {
    static constexpr const char* cellCategoryNameLabelTextColor =
        "MultiShelf.CellCategoryNameLabelTextColor";
    static constexpr const char* slidedCatNameLabelTextColor =
        "MultiShelf.SlidedCatNameLabelTextColor";
    static constexpr const char* slidedCatNameLabelBackgroundColor =
        "MultiShelf.SlidedCatNameLabelBackgroundColor";
    static constexpr const char* cellCategoryNameLabelTextFont =
        "MultiShelf.CellCategoryNameLabelTextFont";
    static constexpr const char* slidedCatNameLabelTextFont =
        "MultiShelf.SlidedCatNameLabelTextFont";
    static constexpr const char* multishelfOpenedButtonImage =
        "MultiShelf.MultishelfOpenedButtonImage";
    static constexpr const char* multishelfArrowButtonImage =
        "MultiShelf.MultishelfArrowButtonImage";
    static constexpr const char* filterButtonActiveBackground =
        "MultiShelf.FilterButtonActiveBackground";
    static constexpr const char* filterButtonBackground = "MultiShelf.FilterButtonBackground";
    static constexpr const char* filterButtonTextColor = "MultiShelf.FilterButtonTextColor";
    static constexpr const char* filterButtonActiveTextColor =
        "MultiShelf.FilterButtonActiveTextColor";
    static constexpr const char* filterButtonFont = "MultiShelf.FilterButtonFont";
};

}  // namespace kartova::keys::theme
