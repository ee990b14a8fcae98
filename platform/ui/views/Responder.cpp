#include "ui/views/Responder.hpp"

#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/View.hpp"

#include <algorithm>

namespace kartova::ui {

namespace {

/// What the phones report at full pressure.
constexpr double kMaximumForce = 20.0 / 3.0;

}  // namespace

// --- Touch ---------------------------------------------------------------------------------

Touch::Touch(std::shared_ptr<Window> window, Point locationInWindow, double timestamp)
    : window_(std::move(window)), location_(locationInWindow), previous_(locationInWindow), timestamp_(timestamp) {}

Point Touch::locationIn(const View* view) const {
    if (!view) return location_;
    return view->convertPointFrom(location_, nullptr);
}

Point Touch::previousLocationIn(const View* view) const {
    if (!view) return previous_;
    return view->convertPointFrom(previous_, nullptr);
}

double Touch::maximumPossibleForce() const {
    const bool capable = Screen::main().profile().forceTouchCapability == ForceTouchCapability::available;
    return capable ? kMaximumForce : 0;
}

void Touch::setForce(double force) { force_ = std::clamp(force, 0.0, maximumPossibleForce()); }

void Touch::moveTo(Point locationInWindow, double timestamp, Phase phase) {
    previous_ = location_;
    location_ = locationInWindow;
    timestamp_ = timestamp;
    phase_ = phase;
}

// --- Responder -----------------------------------------------------------------------------

namespace {

Responder*& firstResponder() {
    static Responder* responder = nullptr;
    return responder;
}

}  // namespace

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}

Responder::~Responder() {
    if (firstResponder() == this) firstResponder() = nullptr;
}

bool Responder::becomeFirstResponder() {
    if (firstResponder() == this) return true;
    if (!canBecomeFirstResponder()) return false;
    auto& keyboard = Keyboard::shared();
    if (Responder* current = firstResponder()) {
        keyboard.beginFocusMove();
        const bool resigned = current->resignFirstResponder();
        keyboard.endFocusMove();
        if (!resigned) return false;
    }
    firstResponder() = this;
    // Text inputs show the keyboard themselves, once their editing has begun.
    if (!dynamic_cast<TextInput*>(this)) keyboard.show(*this);
    return true;
}

bool Responder::resignFirstResponder() {
    if (firstResponder() != this) return true;
    if (!canResignFirstResponder()) return false;
    firstResponder() = nullptr;
    auto& keyboard = Keyboard::shared();
    if (keyboard.owner() == this && !keyboard.isFocusMoving() && !dynamic_cast<TextInput*>(this)) keyboard.hide();
    return true;
}

void Responder::reloadInputViews() {
    // An accessory lent to a first responder further down the chain is reloaded through it.
    Responder* first = firstResponder();
    for (const Responder* r = first; r; r = r->nextResponder()) {
        if (r == this) {
            Keyboard::shared().show(*first);
            return;
        }
    }
}

bool Responder::isFirstResponder() const { return firstResponder() == this; }

Responder* Responder::currentFirstResponder() { return firstResponder(); }

void Responder::resetFirstResponder() { firstResponder() = nullptr; }

}  // namespace kartova::ui
