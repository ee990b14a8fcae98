#pragma once

#include "kartova/slots/KartovaServiceProtocol.hpp"
#include "kartova/query/ProductsFilterType.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The one place through which code outside the shelf asks the SDK to show something. It builds
/// no screens: it forwards each request to the registered shelf. Until a shelf registers, the
/// newest show request and the newest add request wait (a newer one of the same kind replaces
/// it); when the shelf is in the navigation stack but not on screen, the stack pops back to it.
/// The waiting requests are delivered, in the order they were made, on the main-queue turn after
/// a shelf registers. Main thread only.
class KartovaService : public KartovaServiceProtocol {
public:
    static KartovaService& main();

    const std::shared_ptr<DeepLinkingDelegate>& pushDelegate() const override { return pushDelegate_; }
    /// The shelf registers while it is about to appear and unregisters (null) once it has gone.
    void setPushDelegate(std::shared_ptr<DeepLinkingDelegate> delegate) override;

    void showHomePage(std::function<void()> completion = nullptr) override;
    /// Always asks the shelf for an animated scroll.
    void showProducts(const std::vector<std::string>& products, bool animated) override;
    void showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filters,
                           bool animated) override;
    void showSmartShelf(bool animated) override;
    void showProduct(const std::string& prdID, bool animated, bool needBuy) override;
    void showCategory(const std::string& categoryId, const std::optional<std::string>& at,
                      const std::vector<ProductsFilterType>& filters, bool animated) override;
    void showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filters,
                       bool animated) override;
    void addProduct(const std::string& prdID) override;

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
    void cacheShelfViewController() override;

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
