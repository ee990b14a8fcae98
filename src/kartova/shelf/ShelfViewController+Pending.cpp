#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/shelfparts/tile/KovaPriceView.hpp"

// Least bodies of operations whose Parts are built elsewhere, so that the screen links before
// they land. Each block goes away in the commit that brings the real body.

namespace kartova {

// ---- search, deep links, plus/minus, customization ----

// ---- bubbles, labels, back stack, categories, navigation bar, segues, analytics ----


// ---- Parts outside this issue ----
// Closing a panel returns the screen to its plain state; the panels themselves come later.

}  // namespace kartova
