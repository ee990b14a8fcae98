#include "ui/controls/PickerView.hpp"

#include <algorithm>

namespace kartova::ui {

PickerView::PickerView() : PickerView(Rect{0, 0, kSize.width, kSize.height}) {}
PickerView::PickerView(const Rect& frame) : View(frame) {}

void PickerView::setDataSource(PickerViewDataSource* source) {
    dataSource_ = source;
    reloadAllComponents();
}

long PickerView::numberOfRows(long component) const {
    return component >= 0 && component < numberOfComponents() ? rows_[static_cast<std::size_t>(component)] : 0;
}

long PickerView::selectedRow(long component) const {
    if (numberOfRows(component) == 0) return -1;
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRow(long row, long component, bool /*animated*/) {
    const long rows = numberOfRows(component);
    if (rows == 0) return;
    selected_[static_cast<std::size_t>(component)] = std::clamp(row, 0L, rows - 1);
    setNeedsDisplay();
}

void PickerView::reloadAllComponents() {
    const long components = dataSource_ ? std::max(0L, dataSource_->numberOfComponents(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(components), 0);
    selected_.resize(static_cast<std::size_t>(components), 0);
    for (long c = 0; c < components; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(long component) {
    if (!dataSource_ || component < 0 || component >= numberOfComponents()) return;
    const auto c = static_cast<std::size_t>(component);
    rows_[c] = std::max(0L, dataSource_->numberOfRows(*this, component));
    selected_[c] = rows_[c] == 0 ? 0 : std::clamp(selected_[c], 0L, rows_[c] - 1);
    setNeedsDisplay();
}

std::optional<std::string> PickerView::title(long row, long component) {
    if (!delegate_ || row < 0 || row >= numberOfRows(component)) return std::nullopt;
    return delegate_->titleForRow(*this, row, component);
}

void PickerView::pickRow(long row, long component) {
    if (numberOfRows(component) == 0) return;
    selectRow(row, component);
    if (delegate_) delegate_->didSelectRow(*this, selectedRow(component), component);
}

}  // namespace kartova::ui
