#pragma once

// The host's shell as a screen test stands in for it: it owns the window the screens are shown
// in and makes whatever the SDK hands it (the splash, the sign-in road, a screen) its root.

#include "kartova/common/ExtractedLogic.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <functional>
#include <memory>

namespace kartova::test {

class WindowShell : public KartovaDelegate {
public:
    explicit WindowShell(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}
    void changeRootViewController(std::shared_ptr<ui::ViewController> controller, bool,
                                  std::function<void(bool)> completion) override {
        ui::setRootViewController(*window_, std::move(controller));
        if (completion) completion(true);
    }
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
};

}  // namespace kartova::test
