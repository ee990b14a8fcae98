#pragma once

#include "maps/Annotation.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

class Store;

/// The map annotation of one store. It holds copies of what it shows, never the record, so it
/// is valid on any thread and after the connection that read the record is gone; operations
/// that need the record fetch it again by `storeId`.
class ShopAnnotation : public maps::Annotation {
public:
    ShopAnnotation(double latitude, double longitude, const Store& store);

    maps::LocationCoordinate2D coordinate() const override { return {latitude, longitude}; }
    std::optional<std::string> title() const override { return title_; }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }

    double latitude = 0;
    double longitude = 0;
    std::string storeId;
    std::string storeName;
    std::string storeAddress;
    std::string storeOpeningHours;
    std::string storePhone;
    bool storeIsDistributor = false;
    /// The store's service parameters ("livraison", "consigne", "retrait" ...), in order.
    std::vector<std::string> storeParameters;

private:
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
};

/// The favourite status of a store for the current user.
enum class storeTypes { regular = 0, favorite = 1, active = 2 };

/// `regular` without a current user or when the store is not among the user's favourites;
/// `active` for the user's active favourite store; otherwise `favorite`.
storeTypes storeType(std::string_view storeId);

/// The text member "address" of a store's address document; "" when it is not JSON or has none.
std::string storeAddressLine(std::string_view storeAddress);

}  // namespace kartova
