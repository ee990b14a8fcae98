#include "kartova/elements/widgets/TouchedTableView.hpp"

#include "ui/core/DeviceProfile.hpp"

namespace kartova {

std::shared_ptr<TouchedTableViewDelegate> TouchedTableView::forceListener(const ui::TouchSet& touches) const {
    if (touches.empty() || !touches.front()) return nullptr;
    if (ui::Screen::main().profile().forceTouchCapability != ui::ForceTouchCapability::available) return nullptr;
    return delegate_.lock();
}

void TouchedTableView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::TableView::touchesBegan(touches, event);
    if (auto delegate = forceListener(touches)) delegate->forceTouchBeginWithTouch(*touches.front());
}

void TouchedTableView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    ui::TableView::touchesMoved(touches, event);
    if (auto delegate = forceListener(touches)) {
        const ui::Touch& touch = *touches.front();
        delegate->forceTouchMovedWithTouch(touch, touch.force() / touch.maximumPossibleForce());
    }
}

void TouchedTableView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::TableView::touchesEnded(touches, event);
    if (auto delegate = forceListener(touches)) delegate->forceTouchEndedWithTouch(*touches.front());
}

}  // namespace kartova
