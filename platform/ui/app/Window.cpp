#include "ui/app/Window.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/app/Application.hpp"
#include "ui/core/DeviceProfile.hpp"

namespace kartova::ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
    layer().setHidden(true);
    Application::shared().registerWindow(this);
}

Window::~Window() { Application::shared().unregisterWindow(this); }

void Window::setRootViewController(std::shared_ptr<Responder> controller, std::shared_ptr<View> rootView) {
    if (rootView_ && rootView_ != rootView) {
        rootView_->setOwningResponder(nullptr);
        rootView_->removeFromSuperview();
    }
    rootController_ = std::move(controller);
    rootView_ = std::move(rootView);
    if (!rootView_) return;
    rootView_->setOwningResponder(rootController_.get());
    rootView_->setFrame(bounds());
    rootView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    addSubview(rootView_);
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKey();
}

void Window::makeKey() { Application::shared().setKeyWindow(this); }

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

void Window::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    View::setHidden(hidden);
    foundation::NotificationCenter::defaultCenter().post(
        hidden ? didBecomeHiddenNotification : didBecomeVisibleNotification, this);
    if (hidden && isKeyWindow()) Application::shared().setKeyWindow(nullptr);
}

EdgeInsets Window::windowSafeAreaInsets() const { return Screen::main().profile().safeAreaInsets; }

}  // namespace kartova::ui
