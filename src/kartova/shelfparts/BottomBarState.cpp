#include "kartova/shelfparts/BottomBarState.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova {

namespace {

struct BottomBarStateGlobals {
    BottomBarState bottomBar = BottomBarState::normalState;
    MultiShelfScrollState multiShelf = MultiShelfScrollState::normalState;
};

BottomBarStateGlobals& bottomBarStateGlobals() {
    static BottomBarStateGlobals* globals = [] {
        auto* made = new BottomBarStateGlobals;
        foundation::registerSharedInstanceReset("kartova.BottomBarState", [made] { *made = BottomBarStateGlobals{}; });
        return made;
    }();
    return *globals;
}

}  // namespace

std::string_view toString(BottomBarState state) {
    switch (state) {
        case BottomBarState::normalState: return "normalState";
        case BottomBarState::cameraOpenState: return "cameraOpenState";
        case BottomBarState::categoriesOpenState: return "categoriesOpenState";
        case BottomBarState::richContentOpenState: return "richContentOpenState";
        case BottomBarState::searchOpenState: return "searchOpenState";
        case BottomBarState::voiceSearchState: return "voiceSearchState";
    }
    return "";
}

std::optional<BottomBarState> bottomBarStateFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > static_cast<std::int64_t>(BottomBarState::voiceSearchState)) return std::nullopt;
    return static_cast<BottomBarState>(raw);
}

std::optional<ShelfBasketPreviewState> shelfBasketPreviewStateFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > static_cast<std::int64_t>(ShelfBasketPreviewState::previewForProductInfoWithRichContent)) {
        return std::nullopt;
    }
    return static_cast<ShelfBasketPreviewState>(raw);
}

std::optional<MultiShelfScrollState> multiShelfScrollStateFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > static_cast<std::int64_t>(MultiShelfScrollState::verticalAutoMove)) return std::nullopt;
    return static_cast<MultiShelfScrollState>(raw);
}

BottomBarState& BottomBarStates::current() { return bottomBarStateGlobals().bottomBar; }

MultiShelfScrollState& MultiShelfScrollStates::current() { return bottomBarStateGlobals().multiShelf; }

}  // namespace kartova
