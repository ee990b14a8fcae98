#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/shelf/tile/KovaPriceView.hpp"

// Least bodies of operations whose Parts are built elsewhere, so that the screen links before
// they land. Each block goes away in the commit that brings the real body.

namespace kartova {

// ---- 19.102-19.108 (search, deep links, plus/minus, customization) ----

// ---- 19.109-19.116 (bubbles, labels, back stack, categories, navigation bar, segues, analytics) ----

// ---- 19.206 basket (adding to and removing from the basket on the shelf) ----
// least: the basket preview row lands with the basket panel.
void ShelfViewController::showCartPreview() {}

// ---- Parts outside this issue ----
// Closing a panel returns the screen to its plain state; the panels themselves come later.
// least: basket renaming comes with the basket panel.
void ShelfViewController::willEndChangeCartName() { setCurrentState(ShelfViewControllerState::normalState); }
// least: the basket preview comes with the basket panel.
void ShelfViewController::hideCartPreview() {}

}  // namespace kartova
