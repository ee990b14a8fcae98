#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

class ProductVariant;
class Promotion;
class Retailer;

/// A physical store or the online shop.
class Store : public db::Record<Store> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::string storeId() const { return get<std::string>("storeId"); }
    std::string storeName() const { return get<std::string>("storeName"); }
    double storeLatitude() const { return get<double>("storeLatitude"); }
    double storeLongitude() const { return get<double>("storeLongitude"); }
    std::string storeAddress() const { return get<std::string>("storeAddress"); }
    std::string storeOpeningHours() const { return get<std::string>("storeOpeningHours"); }
    std::string storePhone() const { return get<std::string>("storePhone"); }
    std::string storeFax() const { return get<std::string>("storeFax"); }
    std::int64_t storeType() const { return get<std::int64_t>("storeType"); }
    bool storeIsActive() const { return get<bool>("storeIsActive"); }
    bool storeIsSelected() const { return get<bool>("storeIsSelected"); }
    std::optional<std::string> storeData() const { return get<std::optional<std::string>>("storeData"); }
    db::List<std::string> storeProperties() const { return list<std::string>("storeProperties"); }
    db::Results<Retailer> storeRetailer() const;

    /// The text member "serviceNotes" of `storeData`; none otherwise.
    std::optional<std::string> serviceNotes() const;

    /// Opens the phone dialler with the letters and digits of `storePhone`, when it can.
    void makeACall() const;
    /// Offers the installed navigation applications for directions to the store, on the window's
    /// root controller; nothing without coordinates or a window.
    void direction() const;
};

/// A retailer (a source where the platform serves several), with its stores.
class Retailer : public db::Record<Retailer> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::int64_t retailerId() const { return get<std::int64_t>("retailerId"); }
    std::string retailerName() const { return get<std::string>("retailerName"); }
    std::string retailerCurrency() const { return get<std::string>("retailerCurrency"); }
    std::string retailerTopLogo() const { return get<std::string>("retailerTopLogo"); }
    std::string retailerClubLogo() const { return get<std::string>("retailerClubLogo"); }
    std::string retailerData() const { return get<std::string>("retailerData"); }
    std::optional<Store> retailerOnlineStore() const { return link<Store>("retailerOnlineStore"); }
    db::List<Store> retailerStores() const { return list<Store>("retailerStores"); }
};

/// One variant in one store: availability, price and promotions.
class Inventory : public db::Record<Inventory> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::string inventoryId() const { return get<std::string>("inventoryId"); }
    std::optional<std::string> inventoryData() const { return get<std::optional<std::string>>("inventoryData"); }
    std::optional<ProductVariant> inventoryProductVariant() const;
    std::optional<Store> inventoryStore() const { return link<Store>("inventoryStore"); }
    std::optional<bool> inventoryIsAvailable() const { return get<std::optional<bool>>("inventoryIsAvailable"); }
    std::optional<std::int64_t> inventoryType() const { return get<std::optional<std::int64_t>>("inventoryType"); }
    std::optional<std::int64_t> inventoryPromotionCount() const {
        return get<std::optional<std::int64_t>>("inventoryPromotionCount");
    }
    std::optional<double> inventoryPrice() const { return get<std::optional<double>>("inventoryPrice"); }
    db::List<Promotion> inventoryPromotions() const;
};

/// Sale attributes; registered in the user database and never written or read.
class SaleAttributes : public db::Record<SaleAttributes> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
};

}  // namespace kartova
