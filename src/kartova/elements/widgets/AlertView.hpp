#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// An alert box of a text over a row of buttons. Only its parts are declared: no screen of the
/// SDK shows it, so there is no way to fill or show it yet.
class AlertView : public ui::View {
public:
    /// Height of the button row.
    static constexpr ui::Float kButtonsStackHeight = 44;

    AlertView();
    explicit AlertView(const ui::Rect& frame);

    const char* typeName() const override { return "AlertView"; }

    std::shared_ptr<ui::StackView> alertStackView;
    std::shared_ptr<ui::StackView> buttonsStack;
    std::shared_ptr<ui::Label> alertText;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::View> textContainerView;
    std::shared_ptr<ui::LayoutConstraint> containerWidth;
    std::shared_ptr<ui::LayoutConstraint> textContainerHeight;
    std::shared_ptr<ui::LayoutConstraint> buttonStackHeight;
    std::shared_ptr<ui::LayoutConstraint> bottomLabelPadding;
    std::shared_ptr<ui::LayoutConstraint> rightLabelPadding;
    std::shared_ptr<ui::LayoutConstraint> leftLabelPadding;
    std::shared_ptr<ui::LayoutConstraint> topLabelPadding;
    ui::Float buttonsHeight = kButtonsStackHeight;
    std::string alertTitle;
    std::vector<std::shared_ptr<ui::Button>> buttonsForStackView;
};

}  // namespace kartova
