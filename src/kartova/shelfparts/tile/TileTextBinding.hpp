#pragma once

#include "kartova/resources/ThemeBindings.hpp"
#include "ui/text/Label.hpp"

#include <string>

namespace kartova {

/// Empties a label whose text is bound with a pattern, through the same binding: the empty text
/// arrives after any assembly still on its way and stays empty at language switches, so an earlier
/// product's caption never comes back.
inline void clearBoundText(ui::Label& label) { ThemeBindings::_setText(label, "%@", {std::string()}); }

}  // namespace kartova
