#pragma once

#include "kartova/common/EnvironmentConfig.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/common/PopupCustomization.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova {

/// Gives the window whose root the start-up shell swaps (the SDK facade).
class WindowProvider {
public:
    virtual ~WindowProvider() = default;
    virtual std::shared_ptr<ui::Window> window() const = 0;
};

/// The window shell as the core sees it.
class KartovaDelegate {
public:
    virtual ~KartovaDelegate() = default;
    /// Makes `viewController` the window's root; `completion` is not called without a window.
    virtual void changeRootViewController(std::shared_ptr<ui::ViewController> viewController, bool animated,
                                          std::function<void(bool)> completion) = 0;
    /// The window whose root is swapped, if any.
    virtual std::shared_ptr<ui::Window> window() const = 0;
};

/// The shell start-up installed (nullptr before, and after the mandatory update took over).
std::shared_ptr<KartovaDelegate> appDelegate();
void setAppDelegate(std::shared_ptr<KartovaDelegate> delegate);

/// The build-wide start-up values read across the system, and the window shell. Start-up writes
/// the values once before the first request; everyone else only reads them. The shell's root
/// swap works on the window and the screens, so it is defined at the top (entry/).
class ExtractedLogic : public KartovaDelegate {
public:
    /// Sets the build-wide values and the REST base address. `windowProvider` must outlive the
    /// shell (the SDK facade lives for the process).
    ExtractedLogic(const WindowProvider* windowProvider, EnvironmentConfig envConfig, PlatformId platformID,
                   LoginCustomization loginCustomization);

    void changeRootViewController(std::shared_ptr<ui::ViewController> viewController, bool animated,
                                  std::function<void(bool)> completion) override;
    std::shared_ptr<ui::Window> window() const override;

    /// Whether the home page is the application's first screen: true at process start, then
    /// true exactly for brenmoor.
    static bool isHomepageFirst();
    static void setIsHomepageFirst(bool first);

    /// The active backend environment; all texts empty and no headers until start-up sets it.
    static EnvironmentConfig currentEnvironment();
    static void setCurrentEnvironment(EnvironmentConfig environment);

    /// The retailer of the running build; `unknown` until start-up sets it.
    static PlatformId platformID();
    static void setPlatformID(PlatformId id);

    /// The application's short version text, recorded by the launch; "" until then.
    static std::string shortVersionNumber();
    static void setShortVersionNumber(std::string version);

    /// The build's sign-in settings (variant name, country prefix); built-in values until
    /// start-up sets them, which it does before the customization layer is built.
    static LoginCustomization loginCustomization();
    static void setLoginCustomization(LoginCustomization customization);

    /// The build's popup style name; fixed at build time.
    static PopupCustomization popupCustomization();

private:
    const WindowProvider* windowProvider_;
};

}  // namespace kartova
