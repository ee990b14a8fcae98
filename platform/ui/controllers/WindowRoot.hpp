#pragma once

#include "ui/controllers/ViewController.hpp"

#include <functional>
#include <memory>

namespace kartova::ui {

class Window;

/// Makes `controller` the window's root at once (it appears when the window holds it).
void setRootViewController(Window& window, std::shared_ptr<ViewController> controller);

/// Replaces the window's root with a cross-dissolve of `duration` seconds (0: at once). Order:
/// new view-did-load, old will-disappear, new will-appear, the dissolve, old did-disappear, new
/// did-appear, then `completion` with whether the dissolve ran to its end.
void swapRootViewController(Window& window, std::shared_ptr<ViewController> controller, double duration,
                            std::function<void(bool finished)> completion = nullptr);

/// The window's root controller, if it is one.
ViewController* rootViewController(const Window& window);

}  // namespace kartova::ui
