#include "ContactsTest.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class ContactManagerTest : public ContactsTest {
protected:
    ContactManager& manager() { return ContactManager::sharedInstance(); }
    std::optional<Contact> stored(const std::string& phone) { return ContactManager::fetchContact(phone); }
};

TEST(ContactInitials, FromNamesAndNumber) {
    struct Case {
        const char* first;
        const char* last;
        const char* phone;
        const char* letters;
    };
    const Case cases[] = {
        {"dana", "levi", "+972501234567", "DL"},
        {"Anna Maria", "", "+972501234567", "AM"},
        {"anna", "", "+972501234567", "AN"},
        {"a", "", "+972501234567", "A"},
        {"", "cohen", "+972501234567", "CO"},
        {"   ", "", "+972501234567", "4567"},
        {"", "", "  123  ", "123"},
        {"\u00e9mile", "\u00f6z", "", "\u00c9\u00d6"},
        {"\u05d3\u05e0\u05d4", "\u05dc\u05d5\u05d9", "", "\u05d3\u05dc"},
    };
    for (const auto& c : cases) {
        Contact contact;
        contact.set("firstName", std::string(c.first));
        contact.set("lastName", std::string(c.last));
        contact.set("phoneNumber", std::string(c.phone));
        EXPECT_EQ(ContactManager::letters(contact), c.letters) << c.first << "|" << c.last;
    }
}

TEST(ContactInitials, UserStatusOfPermissions) {
    EXPECT_EQ(ContactManager::userStatus("owner"), 0);
    EXPECT_EQ(ContactManager::userStatus("shared"), 1);
    EXPECT_EQ(ContactManager::userStatus("pending"), 2);
    EXPECT_EQ(ContactManager::userStatus("none"), 3);
    EXPECT_EQ(ContactManager::userStatus("admin"), 3);
}

TEST_F(ContactManagerTest, AddressBookNumbersBecomeE164Keys) {
    recorders::ContactStore::setContacts({
        entry("dana", "levi", {"054-222-2222", "+972 54 222 2222", "+44 20 7946 0958"}),
        entry("nobody", "", {}),
        entry("broken", "", {"not a number", ""}),
    });
    manager().fetchAllContacts(nullptr);
    ASSERT_TRUE(manager().contacts);
    ASSERT_EQ(manager().contacts->count(), 2u);
    const auto dana = stored("+972542222222");
    ASSERT_TRUE(dana);
    EXPECT_EQ(dana->firstName(), "Dana");
    EXPECT_EQ(dana->lastName(), "Levi");
    EXPECT_EQ(dana->letters(), "DL");
    EXPECT_TRUE(stored("+442079460958"));
    // Looked up exactly as stored: the national form is another text.
    EXPECT_FALSE(stored("054-222-2222"));
    EXPECT_FALSE(ContactManager::fetchContact(std::nullopt));
    // A look-up text is bound, never spliced into the query.
    EXPECT_FALSE(stored("x\" OR phoneNumber != \""));
}

TEST_F(ContactManagerTest, ASecondReadKeepsColourAndUserFlagButResetsChoice) {
    recorders::ContactStore::setContacts({entry("dana", "levi", {"+972542222222"})});
    manager().fetchAllContacts(nullptr);
    auto dana = *stored("+972542222222");
    const auto colour = dana.colorString();
    EXPECT_EQ(colour.size(), 7u);
    localRealmWriter([&] {
        dana.set("selected", true);
        dana.set("userStatus", std::int64_t{1});
        dana.set("isKartovaUser", true);
    });
    recorders::ContactStore::setContacts({entry("dana", "cohen", {"+972542222222"})});
    manager().fetchAllContacts(nullptr);
    dana = *stored("+972542222222");
    EXPECT_EQ(dana.colorString(), colour);
    EXPECT_TRUE(dana.isKartovaUser());
    EXPECT_FALSE(dana.selected());
    EXPECT_EQ(dana.userStatus(), 3);
    EXPECT_EQ(dana.lastName(), "Cohen");
}

TEST_F(ContactManagerTest, AFailedReadStoresNothingAndReportsNothing) {
    recorders::ContactStore::setContacts({entry("dana", "levi", {"+972542222222"})});
    recorders::ContactStore::setFetchFailure("store unavailable");
    bool called = false;
    manager().fetchAllContacts([&](bool) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(stored("+972542222222"));
}

TEST_F(ContactManagerTest, ForegroundSyncNeedsGrantedAccess) {
    recorders::ContactStore::setContacts({entry("dana", "levi", {"+972542222222"})});
    recorders::ContactStore::setAuthorizationStatus(recorders::AuthorizationStatus::denied);
    manager().checkAndUpdateContacts(nullptr);
    EXPECT_FALSE(stored("+972542222222"));
    recorders::ContactStore::setAuthorizationStatus(recorders::AuthorizationStatus::authorized);
    manager().checkAndUpdateContacts(nullptr);
    EXPECT_TRUE(stored("+972542222222"));
}

TEST_F(ContactManagerTest, ListOrderLeavesOutOwnNumberAndSearchIsCaseSensitive) {
    recorders::ContactStore::setContacts({
        entry("me", "", {"+972541111111"}),
        entry("zoe", "", {"+972540000001"}),
        entry("amir", "", {"+972540000002"}),
        entry("bella", "stone", {"+972540000003"}),
        entry("carl", "", {"+972540000004"}),
    });
    manager().saveContactsToDB(recorders::ContactStore().unifiedContactsMatching(
        recorders::ContactStore::predicateForContactsInContainer("default"), {"givenName", "familyName", "phoneNumbers"}));
    localRealmWriter([&] {
        stored("+972540000001")->set("isKartovaUser", true);  // a user with no role
        stored("+972540000004")->set("isKartovaUser", true);
        stored("+972540000004")->set("userStatus", std::int64_t{0});
        stored("+972540000002")->set("userStatus", std::int64_t{0});  // an owner who is not a user
    });
    manager().generateContactsArray();
    EXPECT_EQ(names(manager().result), (std::vector<std::string>{"Carl", "Zoe", "Amir", "Bella"}));

    manager().searchResult("ell");
    EXPECT_EQ(names(manager().result), (std::vector<std::string>{"Bella"}));
    manager().searchResult("Sto");
    EXPECT_EQ(names(manager().result), (std::vector<std::string>{"Bella"}));
    manager().searchResult("sto");
    EXPECT_EQ(names(manager().result), (std::vector<std::string>{}));
    manager().searchResult("Bella ");
    EXPECT_EQ(names(manager().result), (std::vector<std::string>{}));
    manager().searchResult("   ");
    EXPECT_EQ(names(manager().result).size(), 4u);
    // Search text is bound as a value: quotes and predicate words find nothing, break nothing.
    manager().searchResult("\" OR firstName != \"");
    EXPECT_EQ(names(manager().result), (std::vector<std::string>{}));
}

TEST_F(ContactManagerTest, MembersOfTheActiveBasketBecomeTheChoice) {
    recorders::ContactStore::setContacts({entry("dana", "levi", {"+972542222222"}), entry("eli", "", {"+972543333333"})});
    manager().fetchAllContacts(nullptr);
    basketWith({
        {1, "+972541111111", "owner", "Me"},
        {20, "+972542222222", "shared", ""},      // in the address book, no server name
        {30, "+972549999999", "weird", "Server"},  // unknown elsewhere
        {-4, "+972548888888", "pending", "Neg"},
        {31, "", "shared", "NoPhone"},
        {32, "+972541111111", "shared", "SameNumberAsMe"},
    });
    manager().setSharedUsers();
    ASSERT_EQ(manager().sharedContacts.size(), 3u);
    const auto& dana = manager().sharedContacts[0];
    EXPECT_EQ(dana.phoneNumber(), "+972542222222");
    EXPECT_EQ(dana.firstName(), "Dana");  // the address-book name stays when the server has none
    EXPECT_EQ(dana.userStatus(), 1);
    EXPECT_EQ(dana.externalId(), "20");
    EXPECT_TRUE(dana.isKartovaUser());
    const auto& server = manager().sharedContacts[1];
    EXPECT_EQ(server.firstName(), "Server");
    EXPECT_EQ(server.userStatus(), 3);
    const auto& negative = manager().sharedContacts[2];
    EXPECT_FALSE(negative.isKartovaUser());
    EXPECT_EQ(negative.externalId(), "-4");
    EXPECT_EQ(negative.userStatus(), 2);
    EXPECT_TRUE(stored("+972542222222")->selected());
    EXPECT_TRUE(stored("+972549999999")->selected());
    EXPECT_FALSE(stored("+972543333333")->selected());
}

TEST_F(ContactManagerTest, WithoutABasketTheChoiceStays) {
    recorders::ContactStore::setContacts({entry("dana", "levi", {"+972542222222"})});
    manager().fetchAllContacts(nullptr);
    manager().sharedContacts = {*stored("+972542222222")};
    manager().setSharedUsers();
    EXPECT_EQ(manager().sharedContacts.size(), 1u);
}

TEST_F(ContactManagerTest, TheUserCheckMarksTheListedNumbers) {
    const auto self = account("me", "+972541111111");
    const auto dana = account("dana", "+972542222222");
    signInOnBackend(self);
    recorders::ContactStore::setContacts({entry("dana", "levi", {"054-222-2222"}), entry("eli", "", {"+972543333333"})});
    manager().fetchAllContacts(nullptr);
    // Before any list is built the answer marks nothing; build it and check again.
    manager().generateContactsArray();
    manager().contactsForSharing();
    ASSERT_TRUE(settleNetwork([&] { return stored("+972542222222")->isKartovaUser(); }));
    EXPECT_FALSE(stored("+972542222222")->externalId().empty());
    EXPECT_NE(stored("+972542222222")->externalId(), std::to_string(self));
    (void)dana;
    EXPECT_FALSE(stored("+972543333333")->isKartovaUser());
}

TEST_F(ContactManagerTest, AnAnswerBeforeAnyListMarksNothing) {
    recorders::ContactStore::setContacts({entry("dana", "levi", {"+972542222222"})});
    manager().saveContactsToDB(
        {entry("dana", "levi", {"+972542222222"})});
    DefaultExternalUser user{"ext-9", "+972542222222", ""};
    manager().mergeContacts(std::vector<DefaultExternalUser>{user}).start();
    EXPECT_FALSE(stored("+972542222222")->isKartovaUser());
    manager().generateContactsArray();
    // An answer in national form is compared as it is, so it does not match.
    manager().mergeContacts(std::vector<DefaultExternalUser>{{"ext-9", "054-222-2222", ""}}).start();
    EXPECT_FALSE(stored("+972542222222")->isKartovaUser());
    manager().mergeContacts(std::vector<DefaultExternalUser>{user}).start();
    EXPECT_TRUE(stored("+972542222222")->isKartovaUser());
    EXPECT_EQ(stored("+972542222222")->externalId(), "ext-9");
}

// A stored key is normalised again when the server's answer is merged: it must come back as it
// is. "000000000" is "+97200000000", which read again lost a zero ("+9720000000").
TEST_F(ContactManagerTest, AStoredKeyIsAFixedPointOfTheNormaliser) {
    for (const char* number : {"000000000", "054-222-2222", "+972 54 222 2222", "+44 20 7946 0958", "0541234567"}) {
        SCOPED_TRACE(number);
        const auto key = ContactManager::normalizedNumber(number);
        ASSERT_TRUE(key);
        EXPECT_EQ(ContactManager::normalizedNumber(*key), key);
    }
    EXPECT_EQ(ContactManager::normalizedNumber("000000000"), "+97200000000");
    EXPECT_FALSE(ContactManager::normalizedNumber("+12"));
    EXPECT_FALSE(ContactManager::normalizedNumber("+"));

    recorders::ContactStore::setContacts({entry("zero", "", {"000000000"})});
    manager().saveContactsToDB({entry("zero", "", {"000000000"})});
    manager().generateContactsArray();
    ASSERT_TRUE(stored("+97200000000"));
    manager().mergeContacts(std::vector<DefaultExternalUser>{{"ext-0", "+97200000000", ""}}).start();
    EXPECT_TRUE(stored("+97200000000")->isKartovaUser());
    EXPECT_EQ(stored("+97200000000")->externalId(), "ext-0");
}

}  // namespace
}  // namespace kartova::test
