#pragma once

#include "kartova/api/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

class UserAddress;

enum class AddressErrorType { addressExists, unknown };

/// Why a new address was refused: 409 from the server is `addressExists`.
struct AddressError {
    std::optional<std::string> title;
    std::string message;
    AddressErrorType status = AddressErrorType::unknown;

    static AddressError from(const KovaError& error);
};

/// The backend calls about the user's delivery addresses. Producers send nothing before they
/// start; each start sends once.
class AddressAPILayerProtocol {
public:
    virtual ~AddressAPILayerProtocol() = default;

    /// GET "addresses"; replaces every stored address by the answered list and lists them on
    /// the user.
    virtual rx::SignalProducer<rx::Unit, KovaError> fetchAllAddresses() = 0;
    /// POST "addresses" with the address; stores the answer and sends its "addressId".
    virtual rx::SignalProducer<std::int64_t, AddressError> create(const UserAddress& address) = 0;
    /// PUT "addresses/<id>"; clears the local record's pending flag, then sends one value.
    virtual rx::SignalProducer<rx::Unit, KovaError> update(const UserAddress& address) = 0;
    /// DELETE "addresses/<id>"; deletes the local record.
    virtual rx::SignalProducer<rx::Unit, KovaError> removeAddress(std::int64_t addressId) = 0;
};

}  // namespace kartova
