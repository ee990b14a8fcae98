#pragma once

namespace kartova::ui::detail {

/// Drops every appearance default of the semantic content attribute (the view layer's reset).
void resetAppearanceSemantics();

}  // namespace kartova::ui::detail
