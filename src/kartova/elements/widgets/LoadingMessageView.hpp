#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

class WindowProvider;

/// A view with one centred, wrapping message label, kept in the middle of the SDK's window when
/// there is one (so the text stays centred on screen while the view moves), else in its own.
class LoadingMessageView : public ui::View {
public:
    /// `sdk` gives the SDK's window; it must outlive the view (nullptr: centre on the view).
    explicit LoadingMessageView(const ui::Rect& frame, const WindowProvider* sdk = nullptr);

    const char* typeName() const override { return "LoadingMessageView"; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

    void layoutSubviews() override;

private:
    const WindowProvider* sdk_;
    std::shared_ptr<ui::Label> messageLabel_;
};

}  // namespace kartova
