#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The content of the purchase flow's info popup; the purchase screen gives it the popup's one
/// confirm button, which it lays along its bottom.
class DefaultInfoView : public ui::View {
public:
    using ui::View::View;
    const char* typeName() const override { return "DefaultInfoView"; }

    void setConfirmButton(std::shared_ptr<ui::Button> button);
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> confirmButton_;
};

}  // namespace kartova
