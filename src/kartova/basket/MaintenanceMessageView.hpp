#pragma once

#include "ui/views/View.hpp"

#include <memory>

namespace kartova::ui {
class Label;
}

namespace kartova {

/// The thin banner with the server's maintenance message, or its overload message while the
/// overload switch is on; read once, when the view is made. Styled by the "MessageBar." keys.
class MaintenanceMessageView : public ui::View {
public:
    static constexpr ui::Float kSideInset = 30;

    explicit MaintenanceMessageView(const ui::Rect& frame);
    const char* typeName() const override { return "MaintenanceMessageView"; }

    ui::Label& messageLabel() const { return *label_; }

private:
    std::shared_ptr<ui::Label> label_;
};

}  // namespace kartova
