#pragma once

#include "ui/controllers/NavigationItem.hpp"
#include "ui/controllers/Transitioning.hpp"
#include "ui/views/View.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class NavigationController;
class Outlets;
class TabBarController;
class StoryboardSegue;
class ScreenRegistry;

enum class StatusBarStyle { defaultStyle, lightContent, darkContent };
const char* toString(StatusBarStyle style);

enum class ModalPresentationStyle { fullScreen, overFullScreen, overCurrentContext, custom };

/// The status bar as the controllers on screen want it.
struct StatusBarAppearance {
    StatusBarStyle style = StatusBarStyle::defaultStyle;
    bool hidden = false;
    /// Times an update was applied.
    int updates = 0;

    static StatusBarAppearance& shared();
    void reset() { *this = {}; }
};

/// A screen's controller: owns its root view (made on first access), hears its lifecycle in the
/// platform's order, contains children, presents others modally.
///
/// Appearance: will-appear, did-appear, will-disappear and did-disappear come in pairs. Containers
/// (navigation, tab bar, presentation, the window's root swap) send them around their
/// transitions; a controller forwards them to children whose views are inside its own. A root
/// view entering or leaving a window outside such a transition (say, added to a window by hand)
/// makes its controller appear or disappear at once.
///
/// Controllers are owned by shared_ptr: by their parent, their presenter, or the window.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    enum class Appearance { disappeared, appearing, appeared, disappearing };

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    template <typename T = ViewController, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    virtual const char* typeName() const { return "ViewController"; }

    // --- View ----------------------------------------------------------------------------
    /// Loads the view on first access.
    View& view();
    const std::shared_ptr<View>& viewPtr();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void loadViewIfNeeded();
    void setView(std::shared_ptr<View> view);
    /// Makes the view (default: the registry's view builder's, else a white view the size of
    /// the screen).
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    Appearance appearance() const { return appearance_; }
    /// True while appearing or appeared.
    bool isVisible() const { return appearance_ == Appearance::appearing || appearance_ == Appearance::appeared; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParent() const { return movingToParent_; }
    bool isMovingFromParent() const { return movingFromParent_; }

    /// Sends will-appear (true) or will-disappear (false) unless already there or on the way.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    /// Sends the matching did- call.
    void endAppearanceTransition();

    // --- Title and items -----------------------------------------------------------------
    const std::optional<std::string>& title() const { return title_; }
    /// Also the navigation item's title and the tab bar item's.
    void setTitle(std::optional<std::string> title);
    NavigationItem& navigationItem();
    TabBarItem& tabBarItem();
    const std::string& restorationIdentifier() const { return identifier_; }
    void setRestorationIdentifier(std::string id) { identifier_ = std::move(id); }

    // --- Status bar ----------------------------------------------------------------------
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual ViewController* childForStatusBarStyle() const { return nullptr; }
    /// Applies the style wanted by the controller in charge of the status bar now (the top of
    /// the presentation chain that covers the screen, through childForStatusBarStyle).
    void setNeedsStatusBarAppearanceUpdate();

    // --- Children ------------------------------------------------------------------------
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    ViewController* parent() const { return parent_; }
    /// Calls willMoveToParent(this) on the child; the caller adds its view and calls
    /// didMoveToParent(this) when done.
    void addChild(std::shared_ptr<ViewController> child);
    /// The caller calls willMoveToParent(nullptr) first; this calls didMoveToParent(nullptr).
    void removeFromParent();
    virtual void willMoveToParent(ViewController* /*parent*/) {}
    virtual void didMoveToParent(ViewController* /*parent*/) {}
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // --- Presentation --------------------------------------------------------------------
    /// Presents `controller` modally (see the presentation notes in the .cpp). Ignored, with a
    /// log line, when this controller already presents one.
    void present(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion = nullptr);
    /// Dismisses what this controller presents (or, when it presents nothing, itself from its
    /// presenter), with everything presented above it.
    void dismiss(bool animated, std::function<void()> completion = nullptr);
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ViewControllerTransitioningDelegate* transitioningDelegate() const { return transitioningDelegate_; }
    /// Not owned.
    void setTransitioningDelegate(ViewControllerTransitioningDelegate* d) { transitioningDelegate_ = d; }
    bool definesPresentationContext() const { return definesContext_; }
    void setDefinesPresentationContext(bool defines) { definesContext_ = defines; }
    bool modalPresentationCapturesStatusBarAppearance() const { return capturesStatusBar_; }
    void setModalPresentationCapturesStatusBarAppearance(bool c) { capturesStatusBar_ = c; }
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size size) { preferredContentSize_ = size; }

    // --- Screens and segues --------------------------------------------------------------
    /// The registry this controller was made from (nullptr when made in code).
    ScreenRegistry* screenRegistry() const { return registry_; }
    /// Runs the segue registered under `identifier` for this controller's screen.
    void performSegue(const std::string& identifier, std::any sender = {});
    virtual bool shouldPerformSegue(const std::string& /*identifier*/, const std::any& /*sender*/) { return true; }
    virtual void prepareForSegue(StoryboardSegue& /*segue*/, const std::any& /*sender*/) {}

    /// Shows `controller` in the navigation controller if any, else presents it.
    void show(std::shared_ptr<ViewController> controller, std::any sender = {});

    // --- Responder -----------------------------------------------------------------------
    Responder* nextResponder() const override;
    void ownedViewDidMoveToWindow(Window* window) override;
    void ownedViewWillLayoutSubviews() override { viewWillLayoutSubviews(); }
    void ownedViewDidLayoutSubviews() override { viewDidLayoutSubviews(); }

    // Used by containers and the registry.
    void setMovingToParent(bool moving) { movingToParent_ = moving; }
    void setMovingFromParent(bool moving) { movingFromParent_ = moving; }
    void setScreenRegistry(ScreenRegistry* registry, std::string storyboard) {
        registry_ = registry;
        storyboard_ = std::move(storyboard);
    }
    /// The storyboard this controller's screen came from (empty when made in code).
    const std::string& storyboardName() const { return storyboard_; }
    /// What the default loadView builds the view with (the registry's description of the screen).
    void setViewBuilder(std::function<std::shared_ptr<View>(ViewController&)> builder) { viewBuilder_ = std::move(builder); }
    /// The screen's named views (see Outlets); the registry's view builders fill it.
    Outlets& outlets();
    /// State other code attaches to this controller under its own key (the address of a
    /// static); it lives as long as the controller.
    std::any* attached(const void* key);
    void attach(const void* key, std::any value) { attached_[key] = std::move(value); }
    void setPresentationLinks(ViewController* presenting, std::shared_ptr<ViewController> presented);

private:
    friend class PresentationRunner;

    std::shared_ptr<View> view_;
    bool loading_ = false;
    Appearance appearance_ = Appearance::disappeared;
    bool appearanceAnimated_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    std::optional<std::string> title_;
    std::unique_ptr<NavigationItem> navigationItem_;
    std::unique_ptr<TabBarItem> tabBarItem_;
    std::string identifier_;

    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;

    ViewController* presenting_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::fullScreen;
    ViewControllerTransitioningDelegate* transitioningDelegate_ = nullptr;
    bool definesContext_ = false;
    bool capturesStatusBar_ = false;
    Size preferredContentSize_;
    bool transitioning_ = false;

    ScreenRegistry* registry_ = nullptr;
    std::string storyboard_;
    std::function<std::shared_ptr<View>(ViewController&)> viewBuilder_;
    std::unique_ptr<Outlets> outlets_;
    std::map<const void*, std::any> attached_;
};

}  // namespace kartova::ui
