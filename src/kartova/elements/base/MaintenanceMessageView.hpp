#pragma once

#include "ui/views/View.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"

#include <memory>

namespace kartova {


/// The thin banner with the server's maintenance message, or its overload message while the
/// overload switch is on; read once, when the view is made. Styled by the "MessageBar." keys.
class MaintenanceMessageView : public ui::View {
public:
    static constexpr ui::Float kSideInset = 30;
    static constexpr ui::Float kFadeLength = 16;

    explicit MaintenanceMessageView(const ui::Rect& frame);
    const char* typeName() const override { return "MaintenanceMessageView"; }

    /// The scrolling message.
    MarqueeLabel& messageLabel() const { return *label_; }

private:
    std::shared_ptr<MarqueeLabel> label_;
};

}  // namespace kartova
