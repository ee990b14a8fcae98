#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova::ui {

/// The root of a view tree on the screen. Windows start hidden; makeKeyAndVisible shows one
/// and makes it the key window. Showing, hiding and key changes post the notifications below
/// on the default notification centre with the window as the object.
class Window : public View {
public:
    static constexpr const char* didBecomeVisibleNotification = "WindowDidBecomeVisibleNotification";
    static constexpr const char* didBecomeHiddenNotification = "WindowDidBecomeHiddenNotification";
    static constexpr const char* didBecomeKeyNotification = "WindowDidBecomeKeyNotification";
    static constexpr const char* didResignKeyNotification = "WindowDidResignKeyNotification";

    /// A window covering the main screen.
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    const char* typeName() const override { return "Window"; }

    /// The controller slot: the controller and the view it shows. The view fills the window
    /// and follows its size; the controller becomes the view's next responder. Replacing the
    /// controller removes the previous view.
    void setRootViewController(std::shared_ptr<Responder> controller, std::shared_ptr<View> rootView);
    const std::shared_ptr<Responder>& rootViewController() const { return rootController_; }
    const std::shared_ptr<View>& rootView() const { return rootView_; }

    void makeKeyAndVisible();
    void makeKey();
    bool isKeyWindow() const;
    double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) { windowLevel_ = level; }

    /// Hiding or showing a window posts the visibility notifications.
    void setHidden(bool hidden) override;

    /// The safe-area insets of the screen this window covers.
    EdgeInsets windowSafeAreaInsets() const;

private:
    std::shared_ptr<Responder> rootController_;
    std::shared_ptr<View> rootView_;
    double windowLevel_ = 0;
};

}  // namespace kartova::ui
