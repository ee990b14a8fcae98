#include "ui/testkit/AlertDriver.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"

namespace kartova::ui {

AlertDriver::AlertDriver(std::shared_ptr<Window> window) : window_(std::move(window)) {}

AlertController* AlertDriver::alert() const {
    AlertController* found = nullptr;
    for (ViewController* c = rootViewController(*window_); c; c = c->presentedViewController()) {
        auto* a = dynamic_cast<AlertController*>(c);
        if (a && a->appearance() == ViewController::Appearance::appeared) found = a;
    }
    return found;
}

std::optional<std::string> AlertDriver::title() const {
    auto* a = alert();
    return a ? a->title() : std::nullopt;
}

std::optional<std::string> AlertDriver::message() const {
    auto* a = alert();
    return a ? a->message() : std::nullopt;
}

std::vector<std::string> AlertDriver::buttonTitles() const {
    std::vector<std::string> out;
    auto* a = alert();
    if (!a) return out;
    for (auto* button : finders::allOfType<Button>(a->card())) out.push_back(button->currentTitle().value_or(""));
    return out;
}

bool AlertDriver::isEnabled(const std::string& actionTitle) const {
    auto* a = alert();
    if (!a) return false;
    for (const auto& action : a->actions()) {
        if (action->title() == actionTitle) return action->isEnabled();
    }
    return false;
}

bool AlertDriver::tap(const std::string& actionTitle) {
    auto* a = alert();
    if (!a) return false;
    for (const auto& action : a->actions()) {
        if (action->title() != actionTitle) continue;
        Button* button = a->buttonFor(*action);
        if (!button || !action->isEnabled()) return false;
        a->view().layoutIfNeeded();
        TouchDriver(window_).tap(*button);
        auto& queue = dispatch::MainQueue::shared();
        queue.advance(AlertController::kFadeDuration);
        queue.drain();
        return true;
    }
    return false;
}

bool AlertDriver::type(std::size_t index, const std::string& text) {
    auto* a = alert();
    if (!a || index >= a->textFields().size()) return false;
    if (!a->textFields()[index]->becomeFirstResponder()) return false;
    return KeyboardDriver().type(text);
}

}  // namespace kartova::ui
