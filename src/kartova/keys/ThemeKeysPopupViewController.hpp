#pragma once

// Theme keys of the popup screen around a child screen.

namespace kartova::keys::theme {

struct PopupViewController {
    static constexpr const char* acceptButton = "PopupViewController.AcceptButton";
    static constexpr const char* cancelButton = "PopupViewController.CancelButton";
};

}  // namespace kartova::keys::theme
