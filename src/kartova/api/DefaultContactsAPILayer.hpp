#pragma once

#include "kartova/api/ContactsAPILayerProtocol.hpp"

namespace kartova {

class DefaultContactsAPILayer final : public ContactsAPILayerProtocol {
public:
    rx::SignalProducer<std::vector<DefaultExternalUser>, KovaError> check(const std::vector<Contact>& contacts) override;

    /// The users made from the answer's objects, in order; stores nothing.
    static rx::SignalProducer<std::vector<DefaultExternalUser>, KovaError> save(const std::vector<Json>& contacts);
};

}  // namespace kartova
