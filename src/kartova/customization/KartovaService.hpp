#pragma once

#include "kartova/query/ProductsFilterType.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {
class NavigationController;
class Window;
class Application;
}  // namespace kartova::ui

namespace kartova {

/// How the shelf screen takes requests from outside it; the shelf is the only implementer, and
/// a controller implementing it is taken for the shelf wherever the service looks for one.
class DeepLinkingDelegate {
public:
    virtual ~DeepLinkingDelegate() = default;
    virtual void showProducts(const std::vector<std::string>& products, bool animated) = 0;
    virtual void showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filters,
                                   bool animated) = 0;
    /// Brings the product onto the shelf and adds it to the basket.
    virtual void addProduct(const std::string& prdID) = 0;
    /// Opens the product on the shelf (adding it when `needBuy`).
    virtual void showProduct(const std::string& prdID, bool animated, bool needBuy) = 0;
    virtual void showCategory(const std::string& categoryId, const std::optional<std::string>& at,
                              const std::vector<ProductsFilterType>& filters, bool animated) = 0;
    virtual void showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filters,
                               bool animated) = 0;
    virtual void scrollToRootShelf() = 0;
    /// Closes whatever mode the shelf is in; true when it left one.
    virtual bool returnToNormalState() = 0;
    /// Opens the home page from the shelf.
    virtual void rightButtonSegue() = 0;
};

/// What the service relays to the SDK's base screen when the application resigns or becomes
/// active; the base screen implements it.
class ActiveStateScreen {
public:
    virtual ~ActiveStateScreen() = default;
    virtual void initNotifications() = 0;
    virtual void deinitNotifications() = 0;
    virtual void initDelegates() = 0;
    virtual void deinitDelegates() = 0;
    virtual void appWillResignActive() = 0;
};

/// The home page screen as links see it: a request to show it while it is visible changes
/// nothing, and a link may scroll it to one of its sections.
class HomePageScreen {
public:
    virtual ~HomePageScreen() = default;
    /// The ids of the home page elements of its view model, in display order.
    virtual std::vector<std::string> homePageElementIds() const = 0;
    /// Scrolls its collection view to the item at `index` of section 0, vertically centred, animated.
    virtual void scrollToElement(std::size_t index) = 0;
};

/// The one place through which code outside the shelf asks the SDK to show something. It builds
/// no screens: it forwards each request to the registered shelf. Until a shelf registers, the
/// newest show request and the newest add request wait (a newer one of the same kind replaces
/// it); when the shelf is in the navigation stack but not on screen, the stack pops back to it.
/// The waiting requests are delivered, in the order they were made, on the main-queue turn after
/// a shelf registers. Main thread only.
class KartovaService {
public:
    static KartovaService& main();

    const std::shared_ptr<DeepLinkingDelegate>& pushDelegate() const { return pushDelegate_; }
    /// The shelf registers while it is about to appear and unregisters (null) once it has gone.
    void setPushDelegate(std::shared_ptr<DeepLinkingDelegate> delegate);

    void showHomePage(std::function<void()> completion = nullptr);
    /// Always asks the shelf for an animated scroll.
    void showProducts(const std::vector<std::string>& products, bool animated);
    void showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filters, bool animated);
    void showSmartShelf(bool animated);
    void showProduct(const std::string& prdID, bool animated, bool needBuy);
    void showCategory(const std::string& categoryId, const std::optional<std::string>& at,
                      const std::vector<ProductsFilterType>& filters, bool animated);
    void showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filters, bool animated);
    void addProduct(const std::string& prdID);

    /// Whether a show or an add request is waiting for the shelf.
    bool hasPendingShowRequest() const { return static_cast<bool>(pendingShow_); }
    bool hasPendingAddRequest() const { return static_cast<bool>(pendingAdd_); }

    /// Logs the system's device token (hexadecimal) and the messaging client's token; nothing
    /// else is done with them here.
    void didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken);
    void applicationWillResignActive(ui::Application& application, ui::Window* window);
    void applicationDidBecomeActive(ui::Application& application, ui::Window* window);
    /// Announces once, when active again, a catalogue update that finished while inactive.
    void checkDatabaseWasUpdated();
    /// Loads the shelf's view ahead of the first request when it waits in the stack.
    void cacheShelfViewController();

    /// The SDK window's root when it is a navigation controller. The SDK window is the
    /// application's key window.
    static ui::NavigationController* navigatonController();

private:
    struct Pending {
        std::uint64_t order = 0;
        std::function<void()> replay;
    };

    /// Forwards at once when a shelf is registered; otherwise waits, popping back to the shelf
    /// when it is in the stack below other screens. Nothing waits when there is a navigation
    /// stack without any shelf in it.
    void show(std::function<void(DeepLinkingDelegate&)> forward, std::function<void()> replay, bool animated);
    void flushWhenRegistered();

    std::shared_ptr<DeepLinkingDelegate> pushDelegate_;
    std::optional<Pending> pendingShow_;
    std::optional<Pending> pendingAdd_;
    std::uint64_t nextOrder_ = 0;
    bool flushScheduled_ = false;
};

}  // namespace kartova
