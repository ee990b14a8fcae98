#include "kartova/elements/widgets/AlertView.hpp"

namespace kartova {

AlertView::AlertView() = default;

AlertView::AlertView(const ui::Rect& frame) : ui::View(frame) {}

}  // namespace kartova
