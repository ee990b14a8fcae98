#include "AnswerWait.hpp"
#include "ApiTestSupport.hpp"
#include "ProducerRecorder.hpp"

#include "kartova/api/ContactsAPILayerProtocol.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/api/DefaultSmartShelfAPILayer.hpp"
#include "kartova/user/Contact.hpp"
#include "kartova/api/ReportAPILayerProtocol.hpp"
#include "kartova/api/SmartShelfAPILayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "reactive/SignalProducer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace kartova {
namespace {

using apitest::runAndWait;
using test::RecordedRequest;
using test::Reply;
using Ids = std::vector<std::string>;

// The credit card, report and smart shelf layers against a loopback backend.
class SmallLayersTest : public apitest::BackendTest {
protected:
    APICustomizationLayerProtocol& api() { return *CustomizationLayer::current()->apiCustomizationLayer(); }

    RecordedRequest only(std::string_view path) {
        std::vector<RecordedRequest> matching;
        for (auto& r : server.requests())
            if (r.path == path) matching.push_back(r);
        EXPECT_EQ(matching.size(), 1u) << path;
        return matching.empty() ? RecordedRequest{} : matching.front();
    }

    static std::vector<Ids> storedShelves() {
        std::vector<Ids> shelves;
        auto database = Manager::getLocalDB(true);
        for (const auto& shelf : database->objects<SmartShelf>()) {
            Ids ids;
            for (const auto& id : shelf.productIds()) ids.push_back(id);
            shelves.push_back(std::move(ids));
        }
        return shelves;
    }
};

TEST_F(SmallLayersTest, ValidationPageAddressWithTheCardIdOnlyInTheQuery) {
    server.on("GET", "/api/creditCards/validate", Reply::json(R"({"data": {"url": "https://pay.example/v/1"}})"));
    auto layer = api().creditCardAPILayer();
    ASSERT_NE(layer, nullptr);

    auto withId = runAndWait(layer->validateURL(7));
    ASSERT_EQ(withId.values, std::vector<std::string>{"https://pay.example/v/1"});
    EXPECT_EQ(withId.completed, 1);
    auto withoutId = runAndWait(layer->validateURL(std::nullopt));
    EXPECT_EQ(withoutId.values.size(), 1u);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/api/creditCards/validate?cid=7");
    EXPECT_EQ(requests[1].target, "/api/creditCards/validate");
}

// The tests' wait for a producer: an answer still on its way outlasts the wait's ceiling, a
// producer with nothing on its way does not.
TEST_F(SmallLayersTest, TheWaitForAnAnswerLastsWhileItsRequestIsInFlight) {
    Reply slow = Reply::json(R"({"data": {"url": "https://pay.example/v/2"}})");
    slow.delay = 1;  // the loopback server of a loaded machine, far past the ceiling below
    server.on("GET", "/api/creditCards/validate", slow);
    const auto answered = runAndWait(api().creditCardAPILayer()->validateURL(7), 0.01);
    EXPECT_EQ(answered.values, std::vector<std::string>{"https://pay.example/v/2"});
    EXPECT_EQ(answered.completed, 1);

    const auto standing = runAndWait(rx::SignalProducer<int, KovaError>::never(), 0.01);
    EXPECT_EQ(standing.terminals(), 0);

    // The same for a wait that pumps the main queue.
    std::atomic<int> values{0};
    const auto pumped = api().creditCardAPILayer()->validateURL(7).start(
        rx::Observer<std::string, KovaError>({.value = [&](const std::string&) { ++values; }}));
    EXPECT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] { return values.load() == 1; }, 0.01));
    EXPECT_FALSE(apitest::runUntilAnswered(mainQueue(), [] { return false; }, 0.01));
}

TEST_F(SmallLayersTest, ValidationAnswerWithoutAnAddressIsACorruptedAnswer) {
    for (const char* body : {R"({"data": {}})", R"({"data": {"url": 3}})", R"({"data": ["x"]})"}) {
        server.on("GET", "/api/creditCards/validate", Reply::json(body));
        auto outcome = runAndWait(api().creditCardAPILayer()->validateURL(1));
        EXPECT_TRUE(outcome.values.empty()) << body;
        ASSERT_TRUE(outcome.error) << body;
        EXPECT_EQ(*outcome.error, KovaError::badServerResponse()) << body;
    }
}

TEST_F(SmallLayersTest, DeletingACardRemovesItLocallyOnlyAfterTheServerAccepted) {
    localRealmWriterWithRealm([](db::Database& database) {
        database.create(UserCreditCard::schema().className(), Json{{"id", 7}, {"lastDigits", "4242"}});
        database.create(UserCreditCard::schema().className(), Json{{"id", 8}, {"lastDigits", "1111"}});
    });
    auto cards = [] { return Manager::getLocalDB(true)->objects<UserCreditCard>().count(); };

    server.on("DELETE", "/api/creditCards/8", Reply::json(R"({"message": "no"})", 400));
    auto refused = runAndWait(api().creditCardAPILayer()->deleteCard(8));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 400);
    EXPECT_EQ(cards(), 2u);

    server.on("DELETE", "/api/creditCards/7", Reply::text("", 204));
    auto deleted = runAndWait(api().creditCardAPILayer()->deleteCard(7));
    EXPECT_TRUE(deleted.values.empty());
    EXPECT_EQ(deleted.completed, 1);
    EXPECT_EQ(cards(), 1u);
    EXPECT_EQ(only("/api/creditCards/7").body, "{}");

    // A card the device never stored: the server's deletion still completes.
    server.on("DELETE", "/api/creditCards/99", Reply::json(R"({"data": null})"));
    EXPECT_EQ(runAndWait(api().creditCardAPILayer()->deleteCard(99)).completed, 1);
    EXPECT_EQ(cards(), 1u);
}

TEST_F(SmallLayersTest, ReportsAndFeedbackArePostedAndTheAnswerIsNotRead) {
    server.on("POST", "/api/report/regular", Reply::text("", 200));
    server.on("POST", "/api/report/feedback", Reply::json(R"({"data": [1, 2, 3]})"));
    auto layer = api().reportAPILayer();
    ASSERT_NE(layer, nullptr);

    auto empty = runAndWait(layer->sendReport(Json::object()));
    EXPECT_EQ(empty.values.size(), 1u);
    EXPECT_EQ(empty.completed, 1);
    EXPECT_EQ(Json::parse(only("/api/report/regular").body), Json::object());

    auto feedback = runAndWait(layer->sendFeedback({5, "Great \"app\""}));
    EXPECT_EQ(feedback.values.size(), 1u);
    EXPECT_EQ(Json::parse(only("/api/report/feedback").body), (Json{{"text", "Great \"app\""}, {"rate", 5}}));

    server.on("POST", "/api/report/regular", Reply::json(R"({"message": "bad"})", 400));
    auto failed = runAndWait(layer->sendReport(Json{{"email", "a@b.c"}, {"rate", 4}, {"isSent", false}}));
    EXPECT_TRUE(failed.values.empty());
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code, 400);
}

TEST_F(SmallLayersTest, SmartShelfKeepsOneRecordWithTheLatestIdsInOrder) {
    server.onSequence("GET", "/api/profile/shelf",
                      {Reply::json(R"({"data": ["p3", "p1", "p2"]})"), Reply::json(R"({"data": ["p9"]})"),
                       Reply::json(R"({"data": []})"), Reply::json(R"({"message": "down"})", 503),
                       Reply::json(R"({"data": [1, 2]})")});
    auto layer = api().smartShelfAPILayer();
    ASSERT_NE(layer, nullptr);

    auto first = runAndWait(layer->getShelf(std::nullopt));
    EXPECT_EQ(first.values, (std::vector<Ids>{{"p3", "p1", "p2"}}));
    EXPECT_EQ(storedShelves(), (std::vector<Ids>{{"p3", "p1", "p2"}}));

    EXPECT_EQ(runAndWait(layer->getShelf(20)).values, (std::vector<Ids>{{"p9"}}));
    EXPECT_EQ(storedShelves(), (std::vector<Ids>{{"p9"}}));

    EXPECT_EQ(runAndWait(layer->getShelf(std::nullopt)).values, (std::vector<Ids>{{}}));
    EXPECT_EQ(storedShelves(), (std::vector<Ids>{{}}));

    // A failed load, or ids that are not texts, keep what is stored.
    EXPECT_TRUE(runAndWait(layer->getShelf(std::nullopt)).error);
    auto notTexts = runAndWait(layer->getShelf(std::nullopt));
    ASSERT_TRUE(notTexts.error);
    EXPECT_EQ(*notTexts.error, KovaError::badServerResponse());
    EXPECT_EQ(storedShelves(), (std::vector<Ids>{{}}));

    const auto requests = server.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/api/profile/shelf");
    EXPECT_EQ(requests[1].target, "/api/profile/shelf?shelfSize=20");
}

// Counts what the profile layer stores; the real storing follows.
class CountingProfileLayer : public DefaultProfileAPILayer {
public:
    explicit CountingProfileLayer(std::shared_ptr<std::atomic<int>> saves) : saves_(std::move(saves)) {}

protected:
    void save(const Json& user) override {
        ++*saves_;
        DefaultProfileAPILayer::save(user);
    }

private:
    std::shared_ptr<std::atomic<int>> saves_;
};

// The customization layer replaces (and so frees) an API layer while its PATCH "profile" or its
// shelf request is in flight: the answer that comes later finds no layer and is dropped (the
// completions called through a dangling pointer).
TEST_F(SmallLayersTest, AnAnswerAfterItsLayerWasReplacedIsDropped) {
    std::promise<void> gate;
    const auto opened = gate.get_future().share();
    const auto held = [opened](Reply reply) {
        return [opened, reply](const RecordedRequest&) {
            opened.wait();
            return reply;
        };
    };
    server.on("PATCH", "/api/profile", held(Reply::json(R"({"data": {"userID": 5, "firstName": "Noa"}})")));
    server.on("GET", "/api/profile/shelf", held(Reply::json(R"({"data": ["p1"]})")));
    const auto saves = std::make_shared<std::atomic<int>>(0);
    api().setProfileAPILayer(std::make_shared<CountingProfileLayer>(saves));
    api().setSmartShelfAPILayer(std::make_shared<DefaultSmartShelfAPILayer>());
    const auto profileUpdate = api().profileAPILayer()->updatePartially(Json{{"firstName", "Noa"}});
    const auto shelf = api().smartShelfAPILayer()->getShelf(std::nullopt);
    auto updating = std::async(std::launch::async, [profileUpdate] { return runAndWait(profileUpdate); });
    auto loading = std::async(std::launch::async, [shelf] { return runAndWait(shelf); });
    ASSERT_TRUE(server.waitForCount("/api/profile", 1));
    ASSERT_TRUE(server.waitForCount("/api/profile/shelf", 1));

    api().setProfileAPILayer(std::make_shared<DefaultProfileAPILayer>());
    api().setSmartShelfAPILayer(std::make_shared<DefaultSmartShelfAPILayer>());
    gate.set_value();
    const auto updated = updating.get();
    const auto loaded = loading.get();
    EXPECT_EQ(updated.completed, 1);
    EXPECT_FALSE(updated.error);
    EXPECT_EQ(*saves, 0);
    EXPECT_EQ(loaded.completed, 1);
    EXPECT_TRUE(loaded.values.empty());
    EXPECT_TRUE(storedShelves().empty());
}

TEST_F(SmallLayersTest, ContactsAreCheckedByTheirInternationalNumbers) {
    server.on("POST", "/api/contact/checkUsers",
              Reply::json(R"({"data": [{"externalUserId": "u-1", "mobilePhone": "+972501234567", "avatar": "a.png"},
                                       {"externalUserId": 42, "mobilePhone": "+12125550100"}]})"));
    std::vector<Contact> contacts;
    for (const char* number : {"050-123-4567", "", "not a number", "+1 212 555 0100", "0501234567"}) {
        Contact contact;
        contact.set("phoneNumber", std::string(number));
        contacts.push_back(contact);
    }
    auto layer = api().contactsAPILayer();
    ASSERT_NE(layer, nullptr);
    auto outcome = runAndWait(layer->check(contacts));

    ASSERT_EQ(outcome.values.size(), 1u);
    EXPECT_EQ(outcome.completed, 1);
    const std::vector<DefaultExternalUser> expected = {{"u-1", "+972501234567", "a.png"}, {"", "+12125550100", ""}};
    EXPECT_EQ(outcome.values.front(), expected);
    EXPECT_EQ(Json::parse(only("/api/contact/checkUsers").body),
              (Json{{"mobilePhones", {"+972501234567", "+12125550100", "+972501234567"}}}));

    // Nothing readable still asks, with an empty list; an empty answer is an empty list.
    server.on("POST", "/api/contact/checkUsers", Reply::json(R"({"data": []})"));
    auto none = runAndWait(layer->check({}));
    EXPECT_EQ(none.values, (std::vector<std::vector<DefaultExternalUser>>{{}}));

    server.on("POST", "/api/contact/checkUsers", Reply::json(R"({"data": {"externalUserId": "u-1"}})"));
    auto notAList = runAndWait(layer->check({}));
    ASSERT_TRUE(notAList.error);
    EXPECT_EQ(*notAList.error, KovaError::badServerResponse());
}

TEST(ExternalUser, StoredFormNeedsEveryMemberWhileTheAnswerFormIsLenient) {
    const Json withoutAvatar = {{"externalUserId", "u-1"}, {"mobilePhone", "+1"}};
    EXPECT_FALSE(DefaultExternalUser::decode(withoutAvatar));
    EXPECT_EQ(DefaultExternalUser::parseToClass(withoutAvatar), (DefaultExternalUser{"u-1", "+1", ""}));
    const DefaultExternalUser user{"u-2", "+972", "https://a/b.png"};
    EXPECT_EQ(DefaultExternalUser::decode(user.encode()), user);
    EXPECT_EQ(DefaultExternalUser::parseToClass(Json::array()), DefaultExternalUser{});
}

}  // namespace
}  // namespace kartova
