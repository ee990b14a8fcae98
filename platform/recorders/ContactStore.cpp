#include "recorders/ContactStore.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <algorithm>
#include <mutex>

namespace kartova::recorders {
namespace {

struct AddressBook {
    std::mutex mutex;
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    bool answer = true;
    std::vector<Contact> contacts;
    std::optional<std::string> failure;
    int fetches = 0;
};

AddressBook& book() {
    static AddressBook* instance = [] {
        auto* made = new AddressBook;
        foundation::registerSharedInstanceReset("recorders.ContactStore", [made] {
            std::lock_guard lock(made->mutex);
            made->status = AuthorizationStatus::notDetermined;
            made->answer = true;
            made->contacts.clear();
            made->failure.reset();
            made->fetches = 0;
        });
        return made;
    }();
    return *instance;
}

bool wants(const std::vector<std::string>& keys, const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

AuthorizationStatus ContactStore::authorizationStatus() {
    auto& b = book();
    std::lock_guard lock(b.mutex);
    return b.status;
}

void ContactStore::requestAccess(std::function<void(bool, const std::optional<std::string>&)> completion) {
    auto& b = book();
    bool granted = false;
    {
        std::lock_guard lock(b.mutex);
        if (b.status == AuthorizationStatus::notDetermined) {
            b.status = b.answer ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
        }
        granted = b.status == AuthorizationStatus::authorized;
    }
    if (!completion) return;
    dispatch::MainQueue::shared().async([completion = std::move(completion), granted] {
        completion(granted, granted ? std::nullopt : std::optional<std::string>("Access Denied"));
    });
}

std::vector<Contact> ContactStore::unifiedContactsMatching(const Predicate& predicate,
                                                           const std::vector<std::string>& keysToFetch,
                                                           std::string* error) const {
    auto& b = book();
    std::lock_guard lock(b.mutex);
    ++b.fetches;
    if (b.status != AuthorizationStatus::authorized) {
        if (error) *error = "Access Denied";
        return {};
    }
    if (b.failure) {
        if (error) *error = *b.failure;
        return {};
    }
    std::vector<Contact> found;
    for (const auto& stored : b.contacts) {
        if (stored.containerIdentifier != predicate.containerIdentifier) continue;
        Contact c;
        c.identifier = stored.identifier;
        c.containerIdentifier = stored.containerIdentifier;
        if (wants(keysToFetch, ContactKey::givenName)) c.givenName = stored.givenName;
        if (wants(keysToFetch, ContactKey::familyName)) c.familyName = stored.familyName;
        if (wants(keysToFetch, ContactKey::phoneNumbers)) c.phoneNumbers = stored.phoneNumbers;
        if (wants(keysToFetch, ContactKey::imageData)) c.imageData = stored.imageData;
        found.push_back(std::move(c));
    }
    return found;
}

void ContactStore::setContacts(std::vector<Contact> contacts) {
    auto& b = book();
    std::lock_guard lock(b.mutex);
    for (auto& c : contacts) {
        if (c.containerIdentifier.empty()) c.containerIdentifier = kDefaultContainer;
    }
    b.contacts = std::move(contacts);
}

void ContactStore::setAuthorizationStatus(AuthorizationStatus status) {
    auto& b = book();
    std::lock_guard lock(b.mutex);
    b.status = status;
}

void ContactStore::setAccessAnswer(bool granted) {
    auto& b = book();
    std::lock_guard lock(b.mutex);
    b.answer = granted;
}

void ContactStore::setFetchFailure(std::optional<std::string> error) {
    auto& b = book();
    std::lock_guard lock(b.mutex);
    b.failure = std::move(error);
}

int ContactStore::fetchCount() {
    auto& b = book();
    std::lock_guard lock(b.mutex);
    return b.fetches;
}

}  // namespace kartova::recorders
