#pragma once

#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"

namespace kartova {

/// The address calls.
class DefaultAddressRequests : public URLRequestParameters {
public:
    enum class Case {
        create,
        getAddress,
        removeAddress,
        validateAddress,
        update,
        autocomplete,
        getAddressBy,
        fetchAllAddresses
    };

    static DefaultAddressRequests create(Json address);
    static DefaultAddressRequests removeAddress(std::int64_t id);
    /// PUT "addresses/" + the text form of the dictionary's "addressId" ("-1" without one).
    static DefaultAddressRequests update(Json address);
    static DefaultAddressRequests fetchAllAddresses();
    static DefaultAddressRequests autocomplete(const AutoCompleteAddressData& data);

    Case requestCase() const { return case_; }
    std::string path() const override;
    net::HttpMethod requestMethod() const override;
    Json parameters() const override { return parameters_; }

private:
    DefaultAddressRequests(Case c, std::string id, Json parameters)
        : case_(c), id_(std::move(id)), parameters_(std::move(parameters)) {}
    Case case_;
    std::string id_;
    Json parameters_;
};

/// The generic address layer; its local steps run on the HTTP client's queue with that
/// thread's user-database connection.
class DefaultAddressAPILayer : public AddressAPILayerProtocol {
public:
    rx::SignalProducer<rx::Unit, KovaError> fetchAllAddresses() override;
    rx::SignalProducer<std::int64_t, AddressError> create(const UserAddress& address) override;
    rx::SignalProducer<rx::Unit, KovaError> update(const UserAddress& address) override;
    rx::SignalProducer<rx::Unit, KovaError> removeAddress(std::int64_t addressId) override;
    rx::SignalProducer<AddressHints, KovaError> autocomplete(const AutoCompleteAddressData& data) override;
    rx::SignalProducer<AddressHints, KovaError> autocompleteUnfailable(const AutoCompleteAddressData& data) override;
    /// There is no server check here: the completion reports a failure (code -1), on the main
    /// queue, so a caller never waits for an answer that cannot come.
    void validateAddress(const Json& parameters, ValidationCompletion completion) override;

    /// The hints of an autocomplete answer: the non-empty "value" texts in order, and the
    /// indicators when the first object has both "hasStreets" and "hasNumbers" as Booleans.
    static AddressHints parseToHints(const Json& answer, AddressSearchTerm searchTerm);
};

}  // namespace kartova
