#pragma once

#include "demobackend/TestBackend.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/basket/ContactManager.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "recorders/ContactStore.hpp"
#include "security/Keychain.hpp"

#include <string>
#include <vector>

namespace kartova::test {

/// A signed-in shopper (own number +972541111111, profile id 1) with an address book and the demo
/// backend as the REST base.
class ContactsTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(backend->apiURL());
        auto user = Manager::DBGetCurrentUser(true);
        ASSERT_TRUE(user);
        localRealmWriterWithRealm([&](db::Database& database) {
            user->set("anonymous", false);
            const auto profile = database.create("Profile", {{"externalId", "1"}, {"userId", 1}}, db::UpdatePolicy::modified);
            user->setLink("profile", profile);
        });
        Manager::defaultsSave(Json("+972 54-111-1111"), "PhoneNumberFormatted", DataStorageIdentificators::staticData);
        Manager::defaultsSave(Json("972541111111"), "PhoneNumberWithCodeAndWithoutFormat",
                              DataStorageIdentificators::staticData);
        recorders::ContactStore::setAuthorizationStatus(recorders::AuthorizationStatus::authorized);
    }

    static recorders::Contact entry(std::string given, std::string family, std::vector<std::string> phones) {
        recorders::Contact contact;
        contact.givenName = std::move(given);
        contact.familyName = std::move(family);
        for (auto& phone : phones) contact.phoneNumbers.push_back({"mobile", std::move(phone)});
        contact.containerIdentifier = recorders::ContactStore::kDefaultContainer;
        return contact;
    }

    /// A basket of the shopper's with the given members (userId, phone, permission, first name).
    struct Member {
        std::int64_t userId;
        std::string phone;
        std::string permission;
        std::string firstName;
    };
    Cart basketWith(const std::vector<Member>& members, std::int64_t localId = 77, std::int64_t cartId = 77) {
        db::Object made;
        localRealmWriterWithRealm([&](db::Database& database) {
            made = database.create("Cart",
                                   {{"uniqLocalId", localId}, {"cartId", cartId}, {"permissionId", "owner"}, {"status", "cart"}},
                                   db::UpdatePolicy::modified);
            auto list = Cart(made).usersInCart();
            for (const auto& m : members) {
                list.append(UserInCart(database.create("UserInCart",
                                            {{"userId", m.userId},
                                             {"mobilePhone", m.phone},
                                             {"permissionId", m.permission},
                                             {"firstName", m.firstName}},
                                            db::UpdatePolicy::modified)));
            }
        });
        const Cart cart(made);
        ActivationService::current()->setActive(cart);
        return cart;
    }

    std::vector<std::string> names(const std::optional<db::Results<Contact>>& results) {
        std::vector<std::string> out;
        if (!results) return out;
        for (std::size_t i = 0; i < results->count(); ++i) out.push_back((*results)[i].firstName());
        return out;
    }

    /// An account on the backend with that number; this device signed in as `self`.
    std::int64_t account(const std::string& name, const std::string& phone) {
        const auto id = backend->state().createUser(name + "@example.com", "pw", Json{{"firstName", name}});
        EXPECT_TRUE(id);
        backend->state().updateUser(*id, [&](demo::DemoUser& user) { user.phone = phone; });
        return *id;
    }
    void signInOnBackend(std::int64_t userId) {
        Manager::getKeychain().set(backend->state().issueToken(userId), "userToken");
    }
    /// Lets requests to the loopback backend answer and their main-queue work run.
    bool settleNetwork(const std::function<bool()>& done) {
        const bool ok = runUntil(done, 10);
        drain();
        return ok;
    }

    demo::TestBackend backend;
    std::shared_ptr<apitest::TestCustomizationLayer> layer;
};

}  // namespace kartova::test
