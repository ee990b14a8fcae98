#include "kartova/basket/ContactManager.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/ContactsAPILayerProtocol.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CartPushContainer.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/ManagerPhoneNumber.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/TextOperations.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/SharedInstances.hpp"
#include "reactive/Scheduler.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace kartova {

namespace {

std::mutex contactManagerMutex;
std::unique_ptr<ContactManager> contactManagerInstance;

std::string contactsTrimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string contactsUpper(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// The first `n` user-perceived characters (all of them when shorter).
std::string contactsFirst(const std::string& text, std::size_t n) {
    const auto chars = StringExtensions::characters(text);
    std::string out;
    for (std::size_t i = 0; i < chars.size() && i < n; ++i) out += chars[i];
    return out;
}

std::string contactsLast(const std::string& text, std::size_t n) {
    const auto chars = StringExtensions::characters(text);
    std::string out;
    for (std::size_t i = chars.size() > n ? chars.size() - n : 0; i < chars.size(); ++i) out += chars[i];
    return out;
}

// The initials from already-trimmed fields.
std::string contactsInitials(const std::string& first, const std::string& last, const std::string& phone) {
    if (!first.empty() && !last.empty()) return contactsUpper(contactsFirst(first, 1) + contactsFirst(last, 1));
    if (!first.empty()) {
        std::vector<std::string> words;
        std::string word;
        for (const char c : first + " ") {
            if (c == ' ') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (words.size() >= 2) return contactsUpper(contactsFirst(words[0], 1) + contactsFirst(words[1], 1));
        return contactsUpper(contactsFirst(first, 2));
    }
    if (!last.empty()) return contactsUpper(contactsFirst(last, 2));
    return contactsLast(phone, 4);
}

// The shopper's own number in the stored E.164 form ("" when none is stored or it does not read).
std::string contactsOwnFormattedNumber() {
    const auto stored = Manager::defaultsGetString("PhoneNumberFormatted", DataStorageIdentificators::staticData, false);
    return formattingPhoneNumber(stored, PhoneNumberFormat::E164);
}

std::int64_t contactsOwnUserId(const std::optional<KartovaUser>& user) {
    if (!user) return -1;
    const auto profile = user->profile();
    if (!profile) return -1;
    return profile->userId().value_or(-1);
}

// Member data copied into a record (either a fresh one or a stored one inside a transaction).
void contactsApplyMember(Contact& contact, const UserInCart& member) {
    contact.set("isKartovaUser", member.userId() >= 0);
    contact.set("externalId", std::to_string(member.userId()));
    contact.set("userStatus", ContactManager::userStatus(member.permissionId()));
}

}  // namespace

ContactManager& ContactManager::sharedInstance() {
    std::lock_guard lock(contactManagerMutex);
    if (!contactManagerInstance) {
        contactManagerInstance = std::make_unique<ContactManager>();
        foundation::registerSharedInstanceReset("kartova.ContactManager", [] {
            std::lock_guard resetLock(contactManagerMutex);
            contactManagerInstance.reset();
        });
    }
    return *contactManagerInstance;
}

ContactManager::ContactManager() {
    if (const auto database = Manager::getLocalDB()) contacts = database->objects<Contact>().sorted("firstName", true);
}

std::int64_t ContactManager::userStatus(std::string_view permissionId) {
    if (permissionId == "owner") return 0;
    if (permissionId == "shared") return 1;
    if (permissionId == "pending") return 2;
    return 3;
}

// ---- Address book ---------------------------------------------------------------------------------

void ContactManager::checkAndUpdateContacts(std::function<void(bool)> completionHandler) {
    if (recorders::ContactStore::authorizationStatus() != recorders::AuthorizationStatus::authorized) {
        if (completionHandler) completionHandler(false);
        return;
    }
    fetchAllContacts(std::move(completionHandler));
}

void ContactManager::fetchAllContacts(std::function<void(bool)> completionHandler) {
    const std::vector<std::string> keys{recorders::ContactKey::givenName, recorders::ContactKey::familyName,
                                        recorders::ContactKey::phoneNumbers, recorders::ContactKey::imageData};
    const recorders::ContactStore containers;
    const auto predicate = recorders::ContactStore::predicateForContactsInContainer(containers.defaultContainerIdentifier());
    const recorders::ContactStore store;
    std::string error;
    const auto entries = store.unifiedContactsMatching(predicate, keys, &error);
    if (!error.empty()) {
        Utilities::printError(error, Json::object(), "fetchAllContacts");
        return;
    }
    saveContactsToDB(entries);
    contactsForSharing();
    setSharedUsers();
    if (completionHandler) completionHandler(true);
}

std::optional<std::string> ContactManager::normalizedNumber(std::string_view number) {
    // A stored key is already E.164 and comes back unchanged: parsing it again is no no-op (the
    // national "0" after the country code is dropped once more, "+97200000000" to "+9720000000").
    const bool isE164 = number.size() >= 3 && number[0] == '+' && number[1] != '0' &&
                        std::all_of(number.begin() + 1, number.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    auto formatted = formatPhoneNumber(number, PhoneNumberFormat::E164);
    if (isE164 && formatted) return std::string(number);
    return formatted;
}

std::string ContactManager::capitalized(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) words.reset();
    unicode.toTitle(words.get(), icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

void ContactManager::saveContactsToDB(const std::vector<recorders::Contact>& entries) {
    localRealmWriterWithRealm([&](db::Database& database) {
        for (const auto& entry : entries) {
            const auto initials = letters(entry);
            for (const auto& labeled : entry.phoneNumbers) {
                const auto number = normalizedNumber(labeled.stringValue);
                if (!number) continue;
                auto stored = database.object<Contact>(db::Value(*number));
                const bool isNew = !stored;
                Contact contact = stored ? *stored : Contact();
                if (isNew) contact.set("phoneNumber", *number);
                contact.set("userStatus", std::int64_t{3});
                contact.set("selected", false);
                contact.set("firstName", capitalized(entry.givenName));
                contact.set("lastName", capitalized(entry.familyName));
                contact.set("letters", initials);
                if (entry.imageData) contact.set("image", db::Blob(entry.imageData->begin(), entry.imageData->end()));
                if (isNew) database.add(contact, db::UpdatePolicy::all);
            }
        }
    });
}

std::string ContactManager::letters(const Contact& contact) {
    return contactsInitials(contactsTrimmed(contact.firstName()), contactsTrimmed(contact.lastName()),
                            contactsTrimmed(contact.phoneNumber()));
}

std::string ContactManager::letters(const recorders::Contact& entry) {
    Contact transient;
    transient.set("firstName", capitalized(entry.givenName));
    transient.set("lastName", capitalized(entry.familyName));
    transient.set("phoneNumber", entry.phoneNumbers.empty() ? std::string() : entry.phoneNumbers.front().stringValue);
    return letters(transient);
}

void ContactManager::contactsForSharing() {
    if (!contacts) return;
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto check = api ? api->contactsAPILayer() : nullptr;
    if (!check) return;
    std::vector<Contact> all;
    all.reserve(contacts->count());
    for (std::size_t i = 0; i < contacts->count(); ++i) all.push_back((*contacts)[i]);
    // The manager is a replaceable singleton: the answer goes to whichever instance is current.
    check->check(all)
        .observeOn(rx::QueueScheduler::main())
        .flatMap(rx::FlattenStrategy::latest,
                 [](const std::vector<DefaultExternalUser>& users) { return sharedInstance().mergeContacts(users); })
        .start();
}

rx::SignalProducer<rx::Unit, KovaError> ContactManager::mergeContacts(const std::vector<DefaultExternalUser>& users) {
    return rx::SignalProducer<rx::Unit, KovaError>([this, users](const rx::Observer<rx::Unit, KovaError>& observer,
                                                                 const rx::Lifetime&) {
        if (result) {
            for (std::size_t i = 0; i < result->count(); ++i) {
                Contact contact = (*result)[i];
                for (const auto& user : users) {
                    const auto phone = contact.phoneNumber();
                    if (phone.empty()) continue;
                    const auto normalized = normalizedNumber(phone);
                    if (!normalized || *normalized != user.mobilePhone) continue;
                    localRealmWriterWithRealm([&](db::Database&) {
                        contact.set("externalId", user.externalUserId);
                        contact.set("isKartovaUser", true);
                    });
                    break;
                }
            }
        }
        observer.sendCompleted();
    });
}

std::optional<Contact> ContactManager::fetchContact(const std::optional<std::string>& phoneNumber) {
    if (!phoneNumber) return std::nullopt;
    const auto database = Manager::getLocalDB();
    if (!database) return std::nullopt;
    // Bound as a parameter: the number may come from a push.
    return database->objects<Contact>().filter("phoneNumber == %@", *phoneNumber).first();
}

std::string ContactManager::contactName(const std::optional<std::string>& firstName,
                                        const std::optional<std::string>& lastName, const std::string& fallback) {
    return compactedAndJoined({firstName, lastName}, " ").value_or(fallback);
}

std::string ContactManager::contactName(const CartPerformerPushObject& performer) {
    auto contact = fetchContact(performer.mobilePhone);
    if (!contact) {
        // Contacts are stored as the address book writes them; try the number's E.164 form too.
        const auto e164 = Manager::phoneNumberE164(performer.mobilePhone, Manager::defaultPhoneRegion());
        if (e164 && *e164 != performer.mobilePhone) contact = fetchContact(*e164);
    }
    if (contact) {
        return "\u200F" + contactName(contact->firstName(), contact->lastName(), performer.mobilePhone);
    }
    return contactName(performer.firstName, performer.lastName, performer.mobilePhone);
}

// ---- Picker list ----------------------------------------------------------------------------------------

void ContactManager::generateContactsArray() {
    if (!contacts) {
        result.reset();
        return;
    }
    result = contacts->filter("phoneNumber != %@", contactsOwnFormattedNumber())
                 .sorted({{"isKartovaUser", false}, {"userStatus", true}, {"firstName", true}});
}

void ContactManager::searchResult(const std::string& text) {
    generateContactsArray();
    if (!StringExtensions::hasText(text) || !result) return;
    result = result->filter("firstName CONTAINS %@ || lastName CONTAINS %@", text, text);
}

void ContactManager::setSelected(const Contact& contact) {
    Contact record = contact;
    localRealmWriter([&] { record.set("selected", true); });
}

void ContactManager::setDeselected(const Contact& contact) {
    Contact record = contact;
    localRealmWriter([&] { record.set("selected", false); });
}

void ContactManager::setSharedUsers() {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return;
    std::optional<Cart> cart;
    const auto activation = ActivationService::current();
    if (const auto linked = user->activeCart(); linked && !linked->isInvalidated() && !linked->deleted()) {
        cart = linked;
    } else if (activation) {
        cart = activation->findActive();
        if (!cart) cart = activation->findDefaultActive(std::nullopt);
        if (cart) activation->setActive(*cart);
    }
    if (!cart || cart->isInvalidated()) return;
    const std::int64_t ownId = contactsOwnUserId(user);
    const auto members = cart->usersInCart()
                             .filter("userId != %d", ownId)
                             .filter("mobilePhone != %@", Manager::getPhoneNumberWithoutFormatWithPrefix());
    sharedContacts = mergeContacts(members);
    localRealmWriter([&] {
        if (contacts) {
            for (std::size_t i = 0; i < contacts->count(); ++i) (*contacts)[i].set("selected", false);
        }
        for (auto& contact : sharedContacts) {
            if (contact.isManaged()) contact.set("selected", true);
        }
    });
}

std::vector<Contact> ContactManager::mergeContacts(const db::Results<UserInCart>& members) {
    std::vector<Contact> merged;
    for (std::size_t i = 0; i < members.count(); ++i) {
        const UserInCart member = members[i];
        std::optional<Contact> contact;
        const auto phone = member.mobilePhone();
        if (!phone || !contacts) {
            contact = newContact(member);
        } else if (auto stored = contacts->filter("phoneNumber == %@", *phone).first()) {
            contact = merge(member, stored);
        } else {
            contact = newContact(member);
        }
        if (contact) merged.push_back(*contact);
    }
    return merged;
}

std::optional<Contact> ContactManager::merge(const std::optional<UserInCart>& member, const std::optional<Contact>& contact) {
    if (!member) return contact;
    if (!contact) return newContact(*member);
    Contact record = *contact;
    const auto apply = [&] {
        if (const auto first = member->firstName(); first && !first->empty()) record.set("firstName", *first);
        if (const auto last = member->lastName(); last && !last->empty()) record.set("lastName", *last);
        if (const auto avatar = member->avatar(); avatar && !avatar->empty()) record.set("avatarURL", *avatar);
        record.set("letters", letters(record));
        contactsApplyMember(record, *member);
    };
    if (record.isManaged()) {
        localRealmWriterWithRealm([&](db::Database&) { apply(); });
    } else {
        apply();
    }
    return record;
}

std::optional<Contact> ContactManager::newContact(const UserInCart& member) {
    const auto phone = member.mobilePhone();
    if (!phone || !StringExtensions::hasText(*phone)) return std::nullopt;
    Contact contact;
    contact.set("phoneNumber", *phone);
    contact.set("firstName", member.firstName().value_or(""));
    contact.set("lastName", member.lastName().value_or(""));
    contact.set("avatarURL", member.avatar().value_or(""));
    contact.set("letters", letters(contact));
    contactsApplyMember(contact, member);
    localRealmWriterWithRealm([&](db::Database& database) { database.add(contact, db::UpdatePolicy::all); });
    return contact;
}

}  // namespace kartova
