#pragma once

#include "kartova/elements/base/BottomBar.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// Brenmoor's shelf bottom bar, from its own nib "BrenmoorBottomBar": the standard bar's row of
/// buttons around the search container and the filler under it. Brenmoor's shelf layer shows and
/// hides its buttons outright, without the standard bar's fades.
class BrenmoorBottomBar : public BottomBar {
public:
    static constexpr const char* kNibName = "BrenmoorBottomBar";

    using BottomBar::BottomBar;
    const char* typeName() const override { return "BrenmoorBottomBar"; }

    /// The bar from the nib in the SDK's registry (registered there on first use).
    static std::shared_ptr<BrenmoorBottomBar> initXib();
    /// The bar from the registry's nib "BrenmoorBottomBar"; none when the registry has no such
    /// nib or its first object is not a Brenmoor bar.
    static std::shared_ptr<BrenmoorBottomBar> initXib(ui::ScreenRegistry& registry);
    /// Registers the nib "BrenmoorBottomBar" (once per registry).
    static void registerNib(ui::ScreenRegistry& registry);
};

}  // namespace kartova
