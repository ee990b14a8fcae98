#include "kartova/carts/TopicManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/tests/EmptySettingsBundle.hpp"
#include "security/Keychain.hpp"
#include "services/PushMessagingClient.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using Record = TopicManager::Record;

struct TopicOutcome {
    int completed = 0;
    std::optional<PlatformError> error;
};

class TopicManagerTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        test::installEmptySettingsBundle(makeTempDir("bundle"));
        client = services::PushMessagingClient::shared();  // the one made after the reset
    }
    // The client answers on a later main-queue turn: the run ends once the queue is drained.
    TopicOutcome run(const rx::SignalProducer<rx::Unit, PlatformError>& producer) {
        auto outcome = std::make_shared<TopicOutcome>();
        producer.start(rx::Observer<rx::Unit, PlatformError>({
            .failed = [outcome](const PlatformError& error) { outcome->error = error; },
            .completed = [outcome] { ++outcome->completed; },
        }));
        drain();
        return *outcome;
    }

    std::shared_ptr<services::PushMessagingClient> client;
};

TEST_F(TopicManagerTest, JoinsAndLeavesOnceByItsRecord) {
    for (const auto record : {Record::settings, Record::keychain}) {
        const std::string topic = record == Record::settings ? "brenmoor_all" : "token_abc";
        EXPECT_EQ(run(TopicManager::main().subscribeToTopic(topic, record)).completed, 1);
        EXPECT_EQ(run(TopicManager::main().subscribeToTopic(topic, record)).completed, 1);
        EXPECT_TRUE(TopicManager::isSubscribed(topic, record));
        EXPECT_TRUE(client->subscribedTopics().contains(topic));
        EXPECT_EQ(run(TopicManager::main().unsubscribeFromTopic(topic, record)).completed, 1);
        EXPECT_EQ(run(TopicManager::main().unsubscribeFromTopic(topic, record)).completed, 1);
        EXPECT_FALSE(TopicManager::isSubscribed(topic, record));
        EXPECT_FALSE(client->subscribedTopics().contains(topic));
    }
    EXPECT_EQ(client->calls().size(), 4u);  // one join and one leave per topic
}

TEST_F(TopicManagerTest, SecretTopicsStayOutOfTheSettings) {
    run(TopicManager::main().subscribeToTopic("token_secret-1", Record::keychain));
    EXPECT_FALSE(Manager::defaultsGetAny("Topics", DataStorageIdentificators::data));
    EXPECT_TRUE(Manager::getKeychain().get("Topics.token_secret-1"));
}

TEST_F(TopicManagerTest, ClientFailuresAreReportedAndNotRecorded) {
    client->failCalls("no connection");
    const auto outcome = run(TopicManager::main().subscribeToTopic("brenmoor_all"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->localizedDescription, "no connection");
    EXPECT_EQ(outcome.completed, 0);
    EXPECT_FALSE(TopicManager::isSubscribed("brenmoor_all"));
}

}  // namespace
}  // namespace kartova
