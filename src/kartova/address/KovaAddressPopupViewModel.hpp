#pragma once

#include "kartova/user/UserAddress.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// The edit state of one address in the address popup. Its host makes it, hands it to the
/// popup, and reads it back to store the address; the popup only writes it. Main thread.
class KovaAddressPopupViewModel {
public:
    /// Which fields must be filled, read from the platform settings once, at construction.
    struct MandatoryFieldsSettings {
        bool city = false;
        bool street = false;
        bool house = false;
        bool apartment = false;
        bool floor = false;
        bool location = false;
        std::string mandatorySymbol;

        static MandatoryFieldsSettings read();
    };

    /// `address`: the stored address to edit, none for a new one.
    KovaAddressPopupViewModel(const std::optional<UserAddress>& address, bool selectMode);

    /// -1 for an address that is not stored yet.
    std::int64_t addressId = -1;
    std::optional<std::string> name;
    std::optional<std::string> city;
    std::optional<std::string> street;
    std::optional<std::string> house;
    std::optional<std::string> apartment;
    std::optional<std::string> floor;
    std::optional<std::string> zip;
    /// "POINT(lat lon)" (see AddressLocationText).
    std::optional<std::string> location;
    bool isActive = true;
    bool selectMode = false;

    bool isNewAddress() const { return addressId == -1; }
    bool isCityIsMandatory() const { return mandatorySettings_.city; }
    bool isStreetIsMandatory() const { return mandatorySettings_.street; }
    bool isHouseIsMandatory() const { return mandatorySettings_.house; }
    bool isApartmentIsMandatory() const { return mandatorySettings_.apartment; }
    bool isFloorIsMandatory() const { return mandatorySettings_.floor; }
    bool isLocationIsMandatory() const { return mandatorySettings_.location; }
    const std::string& mandatorySymbol() const { return mandatorySettings_.mandatorySymbol; }

    /// The stored address with the model's fields written into it; none for a new address or
    /// one that is no longer stored. A failed write leaves the stored address as it was.
    std::optional<UserAddress> getUpdatedUserAddress() const;
    /// Copies the model into `address` (an empty apartment or floor becomes absent).
    void updateDataFor(UserAddress& address) const;
    /// Forgets the address parts; the id, name, active flag, mode and settings stay.
    void reset();

private:
    MandatoryFieldsSettings mandatorySettings_;
};

}  // namespace kartova
