#include "ui/views/Responder.hpp"

#include "ui/app/Window.hpp"
#include "ui/views/View.hpp"

namespace kartova::ui {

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

bool Responder::becomeFirstResponder() {
    if (firstResponder() == this) return true;
    if (!canBecomeFirstResponder()) return false;
    if (Responder* current = firstResponder()) {
        if (!current->resignFirstResponder()) return false;
    }
    firstResponder() = this;
    return true;
}

bool Responder::resignFirstResponder() {
    if (firstResponder() != this) return true;
    if (!canResignFirstResponder()) return false;
    firstResponder() = nullptr;
    return true;
}

bool Responder::isFirstResponder() const { return firstResponder() == this; }

Responder* Responder::currentFirstResponder() { return firstResponder(); }

void Responder::resetFirstResponder() { firstResponder() = nullptr; }

}  // namespace kartova::ui
