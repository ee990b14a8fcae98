#include "kartova/shelf/strip/ShelfIndicatorView.hpp"

// least: bodies below wait for the indicator customization layer to land on this branch.

namespace kartova {

ShelfIndicatorView::ShelfIndicatorView(const ui::Rect& frame) : ui::View(frame) {}
ShelfIndicatorView::ShelfIndicatorView(const ui::Rect& frame,
                                       std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol> layer)
    : ui::View(frame), layer_(std::move(layer)) {}
ShelfIndicatorView::~ShelfIndicatorView() = default;
void ShelfIndicatorView::setupIndicatorView() {}                 // least: header slice
void ShelfIndicatorView::animateVisibility() {}                  // least: header slice
void ShelfIndicatorView::update(ui::Float, ui::Float, bool) {}   // least: header slice
void ShelfIndicatorView::build(const std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol>&) {}  // least: header slice

}  // namespace kartova
