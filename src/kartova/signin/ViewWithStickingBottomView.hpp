#pragma once

#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The root view of the walk-through pages. While `isShowingInputAccesoryView` is set it answers
/// its bottom view as its input accessory view, so the bar sits at the bottom of the screen and
/// rides on the keyboard when one shows. It takes the focus whenever it is added to a parent.
class ViewWithStickingBottomView : public ui::View {
public:
    const char* typeName() const override { return "ViewWithStickingBottomView"; }

    std::shared_ptr<ui::View> bottomView;
    bool isShowingInputAccesoryView = false;

    bool canBecomeFirstResponder() const override { return true; }
    std::shared_ptr<ui::View> inputAccessoryView() const override {
        return isShowingInputAccesoryView ? bottomView : nullptr;
    }
    void didMoveToSuperview() override;
};

}  // namespace kartova
