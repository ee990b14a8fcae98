#pragma once

#include "kartova/api/DefaultExternalUser.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/user/Contact.hpp"
#include "kartova/carts/Cart.hpp"
#include "objectdb/Database.hpp"
#include "reactive/SignalProducer.hpp"
#include "recorders/ContactStore.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

struct CartPerformerPushObject;

/// The address book as the share-basket picker sees it: one stored Contact per phone number
/// (E.164), the picker's sorted and searchable list, the shopper's choice and the members of the
/// active shared basket. One shared instance; main thread only.
class ContactManager {
public:
    static ContactManager& sharedInstance();

    ContactManager();

    /// The list the picker shows (none until generateContactsArray()).
    std::optional<db::Results<Contact>> result;
    /// Every stored contact by first name; none when the user database could not be opened.
    std::optional<db::Results<Contact>> contacts;
    /// The contacts chosen in the picker, in the order chosen.
    std::vector<Contact> sharedContacts;

    // --- Address-book sync ------------------------------------------------------------------
    /// Reads the address book only when access is already granted; the handler hears whether
    /// the read ran.
    void checkAndUpdateContacts(std::function<void(bool)> completionHandler);
    /// Reads the default container, stores it, asks the backend which numbers are users, fills
    /// the choice from the active basket, then calls the handler with true. A failed read is
    /// logged and calls nothing.
    void fetchAllContacts(std::function<void(bool)> completionHandler);
    /// Upserts one record per number that normalises, in one write transaction.
    void saveContactsToDB(const std::vector<recorders::Contact>& entries);
    /// Posts every stored number to the user check and marks the users found.
    void contactsForSharing();
    /// When started: marks the contacts of `result` whose normalised number is in the answer.
    rx::SignalProducer<rx::Unit, KovaError> mergeContacts(const std::vector<DefaultExternalUser>& users);

    /// The address-book number as the key it is stored under; none when empty or unreadable.
    static std::optional<std::string> normalizedNumber(std::string_view number);
    /// Initials for the avatar circle (see Contact).
    static std::string letters(const Contact& contact);
    static std::string letters(const recorders::Contact& entry);
    /// Every word's first letter upper case, the rest lower case.
    static std::string capitalized(std::string_view text);
    /// The stored contact with exactly that number.
    static std::optional<Contact> fetchContact(const std::optional<std::string>& phoneNumber);
    /// The display name of a push's performer: the stored contact's name (marked right to left)
    /// when the number is among the contacts, else the names the push carries, else the number.
    static std::string contactName(const CartPerformerPushObject& performer);
    /// First and last name joined, or `fallback` when that gives nothing.
    static std::string contactName(const std::optional<std::string>& firstName,
                                   const std::optional<std::string>& lastName, const std::string& fallback);

    // --- Picker list, selection and members --------------------------------------------------
    /// Every stored contact but the shopper's own number: users first, then by role, then name.
    void generateContactsArray();
    /// The full list narrowed to first or last names containing `text` (case-sensitive); a
    /// text of blanks keeps the full list.
    void searchResult(const std::string& text);
    void setSelected(const Contact& contact);
    void setDeselected(const Contact& contact);
    /// The active basket's other members become the choice, and the stored flags follow.
    void setSharedUsers();
    /// A contact per member, in member order (merged into the address-book record when the
    /// number matches one, else a new record); members without a number are skipped.
    std::vector<Contact> mergeContacts(const db::Results<UserInCart>& members);
    std::optional<Contact> merge(const std::optional<UserInCart>& member, const std::optional<Contact>& contact);
    std::optional<Contact> newContact(const UserInCart& member);

    /// 0 owner, 1 shared, 2 pending, 3 none or anything else.
    static std::int64_t userStatus(std::string_view permissionId);
};

}  // namespace kartova
