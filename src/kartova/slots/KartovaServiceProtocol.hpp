#pragma once

#include "kartova/query/ProductsFilterType.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

/// What screens ask of the navigation service that brings the shelf forward and shows things on
/// it; the active customization layer hands it out (`kartovaService()`). Main thread only.
class KartovaServiceProtocol {
public:
    virtual ~KartovaServiceProtocol() = default;

    virtual const std::shared_ptr<DeepLinkingDelegate>& pushDelegate() const = 0;
    /// The shelf registers while it is about to appear and unregisters (null) once it has gone.
    virtual void setPushDelegate(std::shared_ptr<DeepLinkingDelegate> delegate) = 0;

    virtual void showHomePage(std::function<void()> completion = nullptr) = 0;
    virtual void showProducts(const std::vector<std::string>& products, bool animated) = 0;
    virtual void showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filters,
                                   bool animated) = 0;
    virtual void showSmartShelf(bool animated) = 0;
    virtual void showProduct(const std::string& prdID, bool animated, bool needBuy) = 0;
    virtual void showCategory(const std::string& categoryId, const std::optional<std::string>& at,
                              const std::vector<ProductsFilterType>& filters, bool animated) = 0;
    virtual void showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filters,
                               bool animated) = 0;
    virtual void addProduct(const std::string& prdID) = 0;
    /// Loads the shelf's view ahead of the first request when it waits in the stack.
    virtual void cacheShelfViewController() = 0;
};

}  // namespace kartova
