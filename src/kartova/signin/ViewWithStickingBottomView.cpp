#include "kartova/signin/ViewWithStickingBottomView.hpp"

namespace kartova {

void ViewWithStickingBottomView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (superview()) becomeFirstResponder();
}

}  // namespace kartova
