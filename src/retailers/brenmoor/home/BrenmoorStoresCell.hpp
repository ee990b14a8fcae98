#pragma once

#include "kartova/home/cells/KovaLocationCell.hpp"
#include "location/Location.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// Today's state of a store, read from its opening hours.
struct StoreOpeningToday {
    enum class Kind { open, closedUntil, closed };
    Kind kind = Kind::closed;
    /// "08:00 - 21:30" when open, the opening time when closed until then, empty when closed.
    std::string hours;
    bool operator==(const StoreOpeningToday&) const = default;
};

/// The Brenmoor home page's store section: while the app may not use the location, a face that
/// asks for it with a locate-store button; once it may, a map of the store nearest to the
/// shopper (within 10 km, else the nearest physical store), its address, today's opening state
/// and an all-stores button that opens the store picker. The store is looked up once per cell.
/// Main thread.
class BrenmoorStoresCell : public KovaLocationCell, public location::LocationManagerDelegate {
public:
    static constexpr const char* nibName = "BrenmoorStoresCell";
    static constexpr double kNearestStoreRadius = 10000;
    static constexpr double kMapDistance = 1700;
    static constexpr const char* allStoresButtonIdentifier = "allStoresButton";

    BrenmoorStoresCell();
    ~BrenmoorStoresCell() override;
    const char* typeName() const override { return "BrenmoorStoresCell"; }
    /// The "BrenmoorStoresCell" nib: both faces laid over each other.
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::View> cellViewContainer;
    std::shared_ptr<ui::View> noPermissionContainer;
    std::shared_ptr<ui::ImageView> backgroundImageView;
    std::shared_ptr<ui::ImageView> pinImageView;
    std::shared_ptr<ui::Label> noPermissionTextLabel;
    std::shared_ptr<ui::Button> locateStoreButton;
    std::shared_ptr<ui::View> permissionGrantedContainer;
    std::shared_ptr<ui::ImageView> mapImageView;
    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> middleLabel;
    std::shared_ptr<ui::Label> bottomLabel;
    std::shared_ptr<ui::Button> allStoresButton;
    std::shared_ptr<ui::View> gradientContainerView;
    std::shared_ptr<ui::GradientLayer> gradientLayer;

    std::optional<Store> nearestShop;
    std::unique_ptr<location::LocationManager> locationManager;
    bool mapAlreadyLoaded = false;

    /// Once per cell: keeps the navigation controller (and the user when given), styles the
    /// cell and loads the nearest store. The settings are not read.
    void setupCell(ui::NavigationController* navigation, std::optional<KartovaUser> withUser,
                   const std::shared_ptr<HPStoreSectionSettings>& settings) override;
    void setupUI() override;
    /// The nearest store's map, address and opening state, once, while the location is allowed.
    void loadMap() override;
    void layoutSubviews() override;

    /// Sets the bottom label from the store's opening hours now; false (label untouched) when
    /// they tell nothing for today.
    bool setupOpeningHours(const std::optional<Store>& store);
    void setupOpenStyle(const std::string& text);
    void setupClosedUntilStyle(const std::string& text);
    void setupClosedStyle();

    /// Today's state from an opening-hours text ({"usualDays": [...]}) for the weekday `today`
    /// (1 = Sunday ... 7 = Saturday) at `minutes` since midnight. A span past midnight counts
    /// for the early hours of the next day too. None when the text holds no usable hours for now.
    static std::optional<StoreOpeningToday> openingStateToday(std::string_view openingHours, std::optional<int> today,
                                                              int minutes);
    /// Minutes since midnight of "H:mm" or "H:mm:ss" (seconds ignored); none for anything else.
    static std::optional<int> minutesOfDay(std::string_view time);

    void findStore();
    void allStoresAction();
    void askForChangePermission();

    void locationManagerDidChangeAuthorization(location::LocationManager& manager,
                                               location::AuthorizationStatus status) override;
    void locationManagerDidUpdateLocations(location::LocationManager& manager,
                                           const std::vector<location::Location>& locations) override;
    void locationManagerDidFailWithError(location::LocationManager& manager, location::LocationError error) override;

private:
    void buildViews();
    void refreshUser();
    void reportTap();
};

}  // namespace kartova
