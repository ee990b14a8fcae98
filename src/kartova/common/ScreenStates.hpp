#pragma once

#include <cstdint>
#include <optional>

namespace kartova {

/// The mode the shelf screen is in; the raw value is the position.
enum class ShelfViewControllerState : std::int64_t {
    normalState = 0,
    categoryViewState,
    barcodeViewState,
    productInfoViewState,
    cartViewState,
    cartViewPreviewState,
    keyboardState,
    richContentViewState,
    richContentFullViewState,
    renameBasketState,
    multiShelfState,
    productInfoRichContentState,
};

/// What the shelf shows now and showed before: the shelf writes both whenever its state
/// changes, the basket panel and the rich-content pages read them. Main thread only; both start
/// (and are reset for each test) at normalState.
struct ShelfViewControllerStates {
    static ShelfViewControllerState& current();
    static ShelfViewControllerState& previous();
};

/// How the shelf screen was reached or is being left. The raw values are not the positions:
/// homePageSelectTransition came late and took 200.
enum class ShelfViewControllerTransitionState : std::int64_t {
    profileTransition = 0,
    multiShelfTransition = 1,
    homePageTransition = 2,
    homePageSelectTransition = 200,
    purchaseTransition = 3,
    initialTransition = 4,
    selectPlatformTransition = 5,
    storePickerTransition = 6,
    authentificationTransition = 7,
    productPanoramaTransition = 8,
};

/// The current transition of the multi-shelf screen.
enum class MultiShelfViewControllerTransitionState : std::int64_t {
    profileTransition = 0,
    shelfTransition = 1,
    homePageTransition = 2,
    authentificationTransition = 3,
    initialTransition = 4,
};

/// The current transition of the checkout screen.
enum class VelmstadPurchaseCardControllerTransitionState : std::int64_t {
    shelfTransition = 0,
    storePickerTransition = 1,
    alternativeProducts = 2,
    initialTransition = 3,
};

constexpr std::int64_t rawValue(ShelfViewControllerState state) { return static_cast<std::int64_t>(state); }
constexpr std::int64_t rawValue(ShelfViewControllerTransitionState state) { return static_cast<std::int64_t>(state); }
constexpr std::int64_t rawValue(MultiShelfViewControllerTransitionState state) {
    return static_cast<std::int64_t>(state);
}
constexpr std::int64_t rawValue(VelmstadPurchaseCardControllerTransitionState state) {
    return static_cast<std::int64_t>(state);
}

/// 0 to 11; anything else gives none.
constexpr std::optional<ShelfViewControllerState> shelfViewControllerStateFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > rawValue(ShelfViewControllerState::productInfoRichContentState)) return std::nullopt;
    return static_cast<ShelfViewControllerState>(raw);
}

/// 0 to 8 and 200; anything else gives none.
constexpr std::optional<ShelfViewControllerTransitionState> shelfViewControllerTransitionStateFromRawValue(
    std::int64_t raw) {
    if ((raw < 0 || raw > 8) && raw != 200) return std::nullopt;
    return static_cast<ShelfViewControllerTransitionState>(raw);
}

/// 0 to 4; anything else gives none.
constexpr std::optional<MultiShelfViewControllerTransitionState> multiShelfViewControllerTransitionStateFromRawValue(
    std::int64_t raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<MultiShelfViewControllerTransitionState>(raw);
}

/// 0 to 3; anything else gives none.
constexpr std::optional<VelmstadPurchaseCardControllerTransitionState>
velmstadPurchaseCardControllerTransitionStateFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<VelmstadPurchaseCardControllerTransitionState>(raw);
}

}  // namespace kartova
