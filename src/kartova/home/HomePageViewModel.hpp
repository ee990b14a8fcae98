#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/home/HomePageData.hpp"
#include "kartova/home/HomePageService.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/Signal.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Why the view model has nothing to show.
struct HomePageDataError {
    std::string reason;
};

/// One publication of the section list: the sections, or why there are none. A failure is a
/// value, so the screen keeps listening for the next list.
struct HomePageElementsUpdate {
    std::vector<HomePageElement> elements;
    std::optional<HomePageDataError> error;
};

/// One publication of the header's service settings, or why there are none.
struct HomePageServiceDataUpdate {
    std::shared_ptr<HPServiceSectionSettings> settings;
    std::optional<HomePageDataError> error;
};

/// Between the home page service and the home screen: each published list becomes the list the
/// screen shows (no header sections, only supported types, a maintenance section first while
/// the platform is in maintenance) and the header's service settings. It registers the section
/// cells on the screen's collection view, loads again when the maintenance mode changes, and
/// builds the shelf screen ahead once the catalogue is ready. Main thread only; the service's
/// lists are moved to the main queue before they are handled.
class HomePageViewModel : public HomePageCustomizationLayerProtocol::DatabaseListener,
                          public std::enable_shared_from_this<HomePageViewModel> {
public:
    static constexpr const char* kNoElementsReason = "Number of elements for homepage is 0";
    static constexpr const char* kUnparsableReason = "Data from server could not be parsed into objects";
    static constexpr const char* kNoServiceReason = "Data for service view is nil";
    /// The standard-defaults key of the service phone number, read by the order history.
    static constexpr const char* kContactTelKey = "contact_tel";
    /// Reuse identifier of the fallback cell.
    static constexpr const char* kFallbackCellIdentifier = "KovaPromoCell";

    HomePageViewModel();
    ~HomePageViewModel() override;

    const std::vector<HomePageElement>& homePageElements() const { return homePageElements_; }
    const std::shared_ptr<HPServiceSectionSettings>& homePageServiceData() const { return homePageServiceData_; }
    const rx::Signal<HomePageElementsUpdate, rx::NoError>& elementsSignal() const { return elements_.output; }
    const rx::Signal<HomePageServiceDataUpdate, rx::NoError>& serviceSignal() const { return service_.output; }
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }

    /// Binds to the screen's collection view: registers the cells, listens to the service and
    /// to maintenance changes (once: a second call replaces the first binding) and replays the
    /// stored list.
    virtual void setupData(const std::shared_ptr<ui::CollectionView>& collectionView);
    /// Builds the shelf screen ahead, on the main queue, while this view model exists.
    void databaseReady() override;
    /// Loads the home page again; its list arrives through the service.
    virtual void fetchHomePageElements();
    /// Keeps the supported types in their order, then puts a maintenance section first while
    /// maintenance is on. Overrides call this first.
    virtual void applyLimitations(std::vector<HomePageElement>& elements);
    /// The section cells by their reuse identifiers (the section types' raw values).
    virtual void registerCellNibs();
    /// The maintenance cell and the fallback cell.
    virtual void registerCellClasses();
    /// A retailer's hook to observe stored orders; nothing here.
    virtual void observeOrders() {}
    /// Ends the signals and the subscriptions.
    virtual void prepareToDeinit();

protected:
    void handleHomePageElements(const std::vector<HomePageElement>& elements);
    void handleServiceElement(const std::vector<HomePageElement>& elements);

private:
    void handle(const HomePageServiceUpdate& update);

    std::vector<HomePageElement> homePageElements_;
    std::shared_ptr<HPServiceSectionSettings> homePageServiceData_;
    rx::Signal<HomePageElementsUpdate, rx::NoError>::Pipe elements_ = rx::Signal<HomePageElementsUpdate, rx::NoError>::pipe();
    rx::Signal<HomePageServiceDataUpdate, rx::NoError>::Pipe service_ =
        rx::Signal<HomePageServiceDataUpdate, rx::NoError>::pipe();
    std::weak_ptr<ui::CollectionView> collectionView_;
    rx::DisposablePtr serviceSubscription_;
    foundation::NotificationObserver maintenanceObserver_;
};

}  // namespace kartova
