#pragma once

// Theme keys shared by many screens: popup buttons, the message bar, the check mark and the preloader.

namespace kartova::keys::theme {

struct KovaPopup {
    static constexpr const char* saveButton = "KovaPopup.SaveButton";
    static constexpr const char* closeButton = "KovaPopup.CloseButton";
    static constexpr const char* textCursorColor = "KovaPopup.TextCursorColor";
};

struct MessageBar {
    static constexpr const char* textFont = "MessageBar.TextFont";
    static constexpr const char* textColor = "MessageBar.TextColor";
    static constexpr const char* backgroundColor = "MessageBar.BackgroundColor";
};

struct CheckMarkView {
    static constexpr const char* successBackgroundColor = "CheckMarkView.SuccessBackgroundColor";
    static constexpr const char* warningBackgroundColor = "CheckMarkView.WarningBackgroundColor";
    static constexpr const char* checkMarkColor = "CheckMarkView.CheckMarkColor";
};

struct PreloaderView {
    static constexpr const char* dotsColor = "PreloaderView.DotsColor";
    static constexpr const char* backgroundColor = "PreloaderView.BackgroundColor";
};

}  // namespace kartova::keys::theme
