#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kartova {

/// The look of the shelf's bottom bar. `current()` keeps the shelf's last value for screens that
/// have no reference to it; it survives the shelf (and is reset for each test).
enum class BottomBarState : std::int64_t {
    normalState = 0,
    cameraOpenState,
    categoriesOpenState,
    richContentOpenState,
    searchOpenState,
    voiceSearchState,
};
std::string_view toString(BottomBarState state);
std::optional<BottomBarState> bottomBarStateFromRawValue(std::int64_t raw);

struct BottomBarStates {
    static BottomBarState& current();
};

/// Which basket preview row shows over the shelf.
enum class ShelfBasketPreviewState : std::int64_t {
    previewForBarcode = 0,
    previewForCategories,
    previewForNormalState,
    previewForProductInfo,
    previewForRichContent,
    previewClosed,
    previewKeyboard,
    previewForProductInfoWithRichContent,
};
std::optional<ShelfBasketPreviewState> shelfBasketPreviewStateFromRawValue(std::int64_t raw);

/// How the multi-shelf screen scrolls; `current()` is set by that screen.
enum class MultiShelfScrollState : std::int64_t { normalState = 0, vertical, horizontal, verticalAutoMove };
std::optional<MultiShelfScrollState> multiShelfScrollStateFromRawValue(std::int64_t raw);

struct MultiShelfScrollStates {
    static MultiShelfScrollState& current();
};

}  // namespace kartova
