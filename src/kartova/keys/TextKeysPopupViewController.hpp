#pragma once

// Text keys of the popup screen's buttons as the profile screen names them (the key's spelling
// is the one the language files carry).

namespace kartova::keys::text {

struct PopupViewContoller {
    static constexpr const char* acceptButtonTitle = "PopupViewContoller.AcceptButtonTitle";
    static constexpr const char* cancelButtonTitle = "PopupViewContoller.CancelButtonTitle";
};

}  // namespace kartova::keys::text
