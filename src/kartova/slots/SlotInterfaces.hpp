#pragma once

// Interfaces of customization-layer slots whose subsystems are not built yet. The generic layer
// leaves these slots empty (nullptr); each subsystem's own change declares its operations and
// puts its `Default...` implementation into the slot. Readers must expect an empty slot.

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class RichContentTopView;
class RichContentView;

/// The shelf screens' replaceable look and behaviour (the shelf subsystem fills it).
class ShelfCustomizationLayerProtocol {
public:
    virtual ~ShelfCustomizationLayerProtocol() = default;

    /// The avatar placeholder for a gender text; none when the layer has none for it.
    virtual std::shared_ptr<const ui::Image> placeholderForUserPic(const std::optional<std::string>& gender) const = 0;
};

/// The store picker's replaceable behaviour: kartova/storepicker/StorePickerCustomizationLayer.hpp.
class StorePickerCustomizationLayerProtocol;

/// The home page's replaceable sections and cells.
class HomePageCustomizationLayerProtocol {
public:
    /// Told when the catalogue database is ready.
    class DatabaseListener {
    public:
        virtual ~DatabaseListener() = default;
        virtual void databaseReady() = 0;
    };

    virtual ~HomePageCustomizationLayerProtocol() = default;
    virtual std::shared_ptr<DatabaseListener> homePageViewModel() const = 0;
    /// The home page's controller while it exists.
    virtual std::shared_ptr<DatabaseListener> homePageController() const = 0;
};

/// The onboarding screen of a first launch.
class OnboardingViewCustomizationLayerProtocol {
public:
    virtual ~OnboardingViewCustomizationLayerProtocol() = default;
};

/// The factory of the rich-content pages' views over the shelf.
class RichContentCustomizationLayerProtocol {
public:
    virtual ~RichContentCustomizationLayerProtocol() = default;
    /// A new page, not yet showing content.
    virtual std::shared_ptr<RichContentView> getRichContentView() = 0;
    /// A new top bar with the frame.
    virtual std::shared_ptr<RichContentTopView> initRichContentTopView(const ui::Rect& frame) = 0;
};

/// The product detail panels and their sections.
class ProductInfoCustomizationLayerProtocol {
public:
    virtual ~ProductInfoCustomizationLayerProtocol() = default;
    /// The text shown for a nutritional attribute's name; unchanged unless a retailer shortens it.
    virtual std::string parseText(const std::string& nutritionalName) const { return nutritionalName; }
};

/// The product-info layer of the default customization.
class DefaultProductInfoCustomizationLayer : public ProductInfoCustomizationLayerProtocol {};

/// The purchase flow's time slots, order start and placement.
class PurchaseCustomizationLayerProtocol {
public:
    virtual ~PurchaseCustomizationLayerProtocol() = default;
};

/// The order history cards and actions.
class OrderCustomizationLayerProtocol {
public:
    virtual ~OrderCustomizationLayerProtocol() = default;
};

/// The mandatory-update screen.
class MandatoryUpdateCustomizationLayerProtocol {
public:
    virtual ~MandatoryUpdateCustomizationLayerProtocol() = default;
};

/// The splash screen's content: what the start-up error bar shows. The base answers are the
/// generic ones ("Occurred an error", white on dark red, no image, 14-point "open_sans_regular" where
/// that font is installed or registered, else the label's own font).
class SplashCustomizationLayer {
public:
    virtual ~SplashCustomizationLayer() = default;
    /// The bar's text; its runs' attributes (an underline, say) go over the bar's font and colour.
    virtual ui::AttributedString textForErrorMessage() const;
    virtual std::shared_ptr<const ui::Image> imageForErrorMessage() const;
    /// Pixels per point of that image.
    virtual double imageScalingForErrorMessage() const;
    virtual std::optional<ui::Font> fontForErrorMessage() const;
    virtual std::optional<ui::Color> fontColorForErrorMessage() const;
    virtual std::optional<ui::Color> backgroundColorForErrorMessage() const;
};

/// The launch flow's screens and states (the start-up subsystem fills it).
class VersionManager;

class LaunchManagerProtocol {
public:
    enum class LaunchState { onboarding, splashScreen, selectPlatorm, loginView, initial, inapp };

    virtual ~LaunchManagerProtocol() = default;
    virtual LaunchState currentAppState() const = 0;
    virtual void setCurrentAppState(LaunchState state) = 0;
    /// Whether the sign-in walk-through goes on as a guest.
    virtual bool launchAsAnonymous() = 0;
    /// Makes the sign-in walk-through the window's root (nothing while it already is).
    virtual void openLoginView(bool fromSessionExpired) = 0;
    /// Makes the retailer's splash the window's root (nothing while it already is).
    virtual void openSplashScreen() = 0;
    /// Presents the onboarding pager over the root unless seen; `completion` when done.
    virtual void openOnboardingView(std::function<void()> completion) = 0;
    /// After the splash: the application with a stored token, else the picker or sign-in.
    virtual void launchIfLoggedIn() = 0;
    /// The main navigation (home page first, or once the catalogue is prepared).
    virtual void openApp() = 0;
    /// The retailer's hook to sign in after registration.
    virtual void launchAsRegistered(std::function<void(bool, std::optional<KovaError>)> completion) = 0;
    /// Shows the splash banner once, never over the mandatory-update screen.
    virtual void checkShowSplashBanner(std::function<void()> completion) = 0;
    /// Makes a sign-in screen the root without changing the state.
    virtual void startLoginUI(bool withNavigationController) = 0;
    /// Whether the shopper is in the application: the state is `inapp` and no sign-in screen has
    /// replaced it since (the relogin's sign-in keeps the state, but the application is gone).
    virtual bool isInApp() const { return currentAppState() == LaunchState::inapp; }
    /// Subscribes the version push topic named by the platform configuration.
    virtual std::shared_ptr<VersionManager> versionManager() const = 0;
    virtual void setVersionManager(std::shared_ptr<VersionManager> manager) = 0;
};

std::string_view toString(LaunchManagerProtocol::LaunchState state);

}  // namespace kartova
