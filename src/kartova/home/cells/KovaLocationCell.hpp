#pragma once

#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The base of the store cells: holds the navigation controller and the user the home screen
/// hands over.
class KovaLocationCell : public KovaPromoCell {
public:
    const char* typeName() const override { return "KovaLocationCell"; }

    std::optional<KartovaUser> user;
    ui::NavigationController* navigationController = nullptr;
    bool dataIsFetched = false;

    /// Keeps the navigation controller, and the user when one is given.
    virtual void setupCell(ui::NavigationController* navigation, std::optional<KartovaUser> withUser,
                           const std::shared_ptr<HPStoreSectionSettings>& settings);
    virtual void setupUI() {}
    virtual void loadMap() {}
};

/// The default store card: the nearest store's name and city with a map picture, or two texts
/// asking for location access while it is not granted.
class LocationCell : public KovaLocationCell {
public:
    /// How far the nearest store may be before any physical store is taken, in metres.
    static constexpr double kNearestStoreRadius = 10000;

    LocationCell();
    const char* typeName() const override { return "LocationCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ImageView> snapShotImageView;
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> shopName;
    std::shared_ptr<ui::Label> shopAddress;
    std::optional<Store> nearestShop;
    /// Widths of the map and of the text column.
    ui::Float imageViewWidth = 0;
    ui::Float stackViewWidth = 0;

    void setupCell(ui::NavigationController* navigation, std::optional<KartovaUser> withUser,
                   const std::shared_ptr<HPStoreSectionSettings>& settings) override;
    void loadMap() override;
    /// The "city" of a store's address; a single space without one.
    static std::string getCity(const Json& address);

private:
    void setCellView();
    void updateWidths();
};

}  // namespace kartova
