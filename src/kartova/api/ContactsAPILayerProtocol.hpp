#pragma once

#include "kartova/api/DefaultExternalUser.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <vector>

namespace kartova {

class Contact;

/// Which of the phone's contacts use the system, so baskets can be shared with them.
class ContactsAPILayerProtocol {
public:
    virtual ~ContactsAPILayerProtocol() = default;

    /// POST "contact/checkUsers" with the contacts' numbers in E.164 form (numbers that do not
    /// read are left out); sends the known users in the answer's order. The contacts are read
    /// on the calling thread.
    virtual rx::SignalProducer<std::vector<DefaultExternalUser>, KovaError> check(const std::vector<Contact>& contacts) = 0;
};

}  // namespace kartova
