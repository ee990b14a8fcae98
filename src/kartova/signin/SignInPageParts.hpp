#pragma once

#include "kartova/backend/KovaError.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class KovaLoginScreen;

/// What the e-mail sign-in pages share: their button actions, text buttons, the server-error
/// toast, the guest way into the application and the password sign-in itself. Main thread only.
namespace SignInPageParts {

/// A control action that calls `action` on the page while it lives.
template <class Page>
std::function<void(ui::Control&)> action(const std::weak_ptr<ui::ViewController>& weak, void (Page::*member)()) {
    return [weak, member](ui::Control&) {
        if (const auto page = std::dynamic_pointer_cast<Page>(weak.lock())) ((*page).*member)();
    };
}

/// An underlined text button: title, title colour and font bound to the keys.
void styleTextButton(ui::Button& button, const char* title, const char* color, const char* font);

/// How far above the keyboard a page keeps the view it sticks to: room for the Continue bar that
/// rides on the keyboard, by the device class.
double keyboardClearance();

/// A way-in button of the sign-in pages (a picture before the title, a light shadow): title,
/// picture, background and title colour bound to the keys, the font the options page's.
void styleSignInWayButton(ui::Button& button, const char* title, const char* image, const char* background,
                          const char* titleColor);

/// A tick box beside its line (the box a title's gap before the text), the box on the side the
/// language reads from: at the left, or at the right in a right-to-left language.
void styleTickBox(ui::Button& button);

/// The pages' toast over `host`: a failure that is not the shopper's (no answer, a server
/// error), or a short note.
void showToast(ui::View& host, const std::string& text);

/// The skip and complete-later way of the e-mail pages: a guest session, then the application
/// opens, or the walk-through closes over the application that opened it.
void continueAsGuestIntoApplication(KovaLoginScreen& page);

/// Closes the walk-through that was opened over the running application.
void closeWalkThrough(ui::ViewController& page, std::function<void()> done = nullptr);

/// The e-mail sign-in's status event (success or fail) to every analytics receiver.
void reportEmailLogin(bool success);

/// (signed in and the application opened, error, HTTP status of a refused sign-in)
using SignInDone = std::function<void(bool, std::optional<KovaError>, std::optional<int>)>;
/// Signs in with the address (already normalized) and the password, forgets the password once the
/// backend answered, fetches a session token for the account, saves the sign-up type "email"
/// and asks the launch manager to open the application. `done` runs on the main queue while
/// `page` lives.
void signInWithPassword(const std::weak_ptr<ui::ViewController>& page, const std::string& email,
                        const std::string& password, SignInDone done);

}  // namespace SignInPageParts

}  // namespace kartova
