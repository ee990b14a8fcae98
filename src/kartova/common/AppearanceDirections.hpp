#pragma once

namespace kartova {

/// The direction defaults every root change of the window shell sets for the screens it shows:
/// views and navigation bars left to right; labels, table views, switches and material text
/// fields in the language's direction. Drawings and tests of a lone screen set them the same way.
/// Main thread.
void resetAppearanceDirections();

}  // namespace kartova
