#pragma once

#include "recorders/Authorization.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova::recorders {

struct LabeledPhoneNumber {
    std::string label;
    std::string stringValue;
    friend bool operator==(const LabeledPhoneNumber&, const LabeledPhoneNumber&) = default;
};

/// An address-book entry. Only the keys a fetch asked for are filled.
struct Contact {
    std::string identifier;
    std::string givenName;
    std::string familyName;
    std::vector<LabeledPhoneNumber> phoneNumbers;
    std::optional<std::vector<std::uint8_t>> imageData;
    std::string containerIdentifier;
};

namespace ContactKey {
inline constexpr const char* givenName = "givenName";
inline constexpr const char* familyName = "familyName";
inline constexpr const char* phoneNumbers = "phoneNumbers";
inline constexpr const char* imageData = "imageData";
}  // namespace ContactKey

/// The device's address book: scripted records in containers, read only with the shopper's
/// permission. Every store object sees the same address book. Thread-safe.
class ContactStore {
public:
    static constexpr const char* kDefaultContainer = "default";

    struct Predicate {
        std::string containerIdentifier;
    };

    static AuthorizationStatus authorizationStatus();
    /// Prompts only while notDetermined; the completion runs later on the main queue.
    void requestAccess(std::function<void(bool granted, const std::optional<std::string>& error)> completion);

    std::string defaultContainerIdentifier() const { return kDefaultContainer; }
    static Predicate predicateForContactsInContainer(std::string containerIdentifier) {
        return {std::move(containerIdentifier)};
    }
    /// The container's entries in address-book order with only `keysToFetch` filled; empty with
    /// `error` set without access or when the read is scripted to fail.
    std::vector<Contact> unifiedContactsMatching(const Predicate& predicate, const std::vector<std::string>& keysToFetch,
                                                 std::string* error = nullptr) const;

    // --- Scripting (tests) ----------------------------------------------------------------
    static void setContacts(std::vector<Contact> contacts);
    static void setAuthorizationStatus(AuthorizationStatus status);
    static void setAccessAnswer(bool granted);
    static void setFetchFailure(std::optional<std::string> error);
    static int fetchCount();
};

}  // namespace kartova::recorders
