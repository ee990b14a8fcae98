#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// Which field of the address entry the suggestions are for.
enum class AddressSearchTerm { city, street, house };

/// "city", "street" or "house".
std::string_view toString(AddressSearchTerm term);

/// One autocomplete query: the texts of the three fields, the field being typed and what was
/// typed there so far.
struct AutoCompleteAddressData {
    std::string city;
    std::string street;
    std::string house;
    AddressSearchTerm searchTerm = AddressSearchTerm::city;
    std::string searchField;

    /// The request body: the five members, "searchTerm" as its text.
    Json toParameters() const;
};

/// Whether the server knows streets for the queried city and house numbers for the street.
struct CityIndicators {
    bool hasStreets = false;
    bool hasHouses = false;
    bool operator==(const CityIndicators&) const = default;
};

/// The answer of one autocomplete: the suggestions, the query's search term as text and the
/// indicators when the server gave them.
struct AddressHints {
    std::vector<std::string> suggestions;
    std::string searchTerm;
    std::optional<CityIndicators> indicators;
    bool operator==(const AddressHints&) const = default;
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
    /// POST "addresses/autocomplete"; sends one AddressHints, then completes.
    virtual rx::SignalProducer<AddressHints, KovaError> autocomplete(const AutoCompleteAddressData& data) = 0;
    /// As autocomplete(), but a failure ends it with a plain completion and no value.
    virtual rx::SignalProducer<AddressHints, KovaError> autocompleteUnfailable(const AutoCompleteAddressData& data) = 0;

    using ValidationCompletion =
        std::function<void(bool valid, std::optional<Json> address, std::optional<PlatformError> error)>;
    /// Checks an address with the server where a variant can; the completion runs exactly once.
    virtual void validateAddress(const Json& parameters, ValidationCompletion completion) = 0;
};

}  // namespace kartova
