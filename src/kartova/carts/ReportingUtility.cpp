#include "kartova/carts/ReportingUtility.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/RecordSerialization.hpp"
#include "kartova/api/ReportAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Property.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>

namespace kartova {
namespace {

struct State {
    std::atomic<bool> isNetworkReachable{true};
    std::mutex mutex;
    std::optional<rx::SignalProducer<bool, rx::NoError>> reachabilityListener;
    rx::DisposablePtr observation;
};

State& state() {
    static State* const shared = [] {
        auto* made = new State;  // never destroyed: answers may arrive late
        foundation::registerSharedInstanceReset("kartova.ReportingUtility", [made] {
            rx::DisposablePtr observation;
            {
                std::lock_guard lock(made->mutex);
                observation = std::move(made->observation);
                made->reachabilityListener.reset();
            }
            if (observation) observation->dispose();
            made->isNetworkReachable = true;
        });
        return made;
    }();
    return *shared;
}

std::string generatedId() {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    const auto high = random();
    const auto low = random();
    char text[40];
    std::snprintf(text, sizeof text, "%08llX-%04llX-%04llX-%04llX-%012llX",
                  static_cast<unsigned long long>(high >> 32), static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFFF), static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

/// This thread's connection to the user database, up to date with other threads' commits.
std::shared_ptr<db::Database> userDatabase() {
    auto database = Manager::getLocalDB(false);
    if (database) database->refresh();
    return database;
}

void logWriteFailure(const std::optional<std::string>& failure) {
    if (failure) Utilities::printError(*failure, Json::object(), "ReportingUtility");
}

/// What the server receives: every field but the local id, never marked as sent.
template <class R>
Json body(const R& message) {
    Json dictionary = toDictionary(message);
    dictionary.erase("id");
    dictionary["isSent"] = false;
    return dictionary;
}

template <class R>
bool exists(const R& message) {
    auto database = userDatabase();
    return database && !database->object(R::schema().className(), db::Value(message.id())).isNull();
}

/// Puts the message back to waiting; a message not stored yet is stored (never overwriting).
template <class R>
void saveForLater(R message) {
    if (message.isManaged()) {
        if (auto* database = message.database()) {
            logWriteFailure(database->write([&] { message.set("isSent", false); }));
        }
        return;
    }
    message.set("isSent", false);
    if (exists(message)) return;
    auto database = userDatabase();
    if (!database) return;
    logWriteFailure(database->write([&] {
        Json stored = toDictionary(message);
        stored["isSent"] = false;
        database->create(R::schema().className(), stored);
    }));
}

template <class R>
void sendMessage(R message) {
    if (message.id().empty()) {
        if (message.isManaged()) return;  // stored records always have their id
        message.set("id", generatedId());
    }
    if (!state().isNetworkReachable) {
        saveForLater(message);
        return;
    }
    auto database = userDatabase();
    const auto payload = body(message);

    // The stored copy, reached again from the answer's thread only through this reference.
    // Without a database the message is still posted; there is just nothing stored to update.
    std::optional<db::ThreadSafeReference<R>> reference;
    auto stored = database ? database->template object<R>(db::Value(message.id())) : std::nullopt;
    if (stored) {
        logWriteFailure(database->write([&] {
            if (!message.isManaged()) {
                stored = R(database->create(R::schema().className(), toDictionary(message), db::UpdatePolicy::all));
            }
            // In flight before the request starts, so a quick answer cannot be overtaken.
            stored->set("isSent", true);
        }));
        reference.emplace(*stored);
    } else {
        message.set("isSent", true);
    }

    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto layer = api ? api->reportAPILayer() : nullptr;
    if (!layer) {
        if (reference) {
            if (auto again = reference->resolve()) saveForLater(*again);
        } else {
            saveForLater(message);
        }
        return;
    }
    // A fresh unmanaged copy for the answer's thread when nothing is stored.
    auto unstored = std::make_shared<std::optional<Json>>();
    if (!reference) *unstored = toDictionary(message);
    layer->sendReport(payload).start(rx::Observer<rx::Unit, KovaError>([reference, unstored](const auto& event) {
        using Kind = typename rx::Event<rx::Unit, KovaError>::Kind;
        const bool failed = event.kind() == Kind::failed || event.kind() == Kind::interrupted;
        if (event.kind() != Kind::completed && !failed) return;
        if (reference) {
            auto storedMessage = reference->resolve();
            if (!storedMessage) return;  // cleared meanwhile
            if (failed) {
                saveForLater(*storedMessage);
            } else if (auto* owner = storedMessage->database()) {
                logWriteFailure(owner->write([&] { owner->remove(*storedMessage); }));
            }
        } else if (failed && *unstored) {
            R copy;
            for (const auto& [key, value] : (*unstored)->items()) {
                if (value.is_string()) copy.set(key, value.template get<std::string>());
                if (value.is_number_integer()) copy.set(key, value.template get<std::int64_t>());
            }
            saveForLater(copy);
        }
    }));
}

template <class R>
std::vector<R> withSentFlag(db::Database& database, bool isSent) {
    std::vector<R> messages;
    for (const auto& message : database.objects<R>().filter("isSent == %@", isSent)) messages.push_back(message);
    return messages;
}

void resend() {
    if (!state().isNetworkReachable) return;
    auto database = userDatabase();
    if (!database) return;
    // Reports always go before feedback; each list is taken before sending changes it.
    for (auto& report : withSentFlag<UserReport>(*database, false)) sendMessage(report);
    for (auto& feedback : withSentFlag<UserFeedback>(*database, false)) sendMessage(feedback);
}

/// Messages left in flight by an earlier run will never hear their answer: they wait again.
void resetInFlight() {
    auto database = userDatabase();
    if (!database) return;
    logWriteFailure(database->write([&] {
        for (auto& report : withSentFlag<UserReport>(*database, true)) report.set("isSent", false);
        for (auto& feedback : withSentFlag<UserFeedback>(*database, true)) feedback.set("isSent", false);
    }));
}

}  // namespace

void ReportingUtility::configure() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.reachabilityListener = Reachability::isReachable().producer();
        if (s.observation) return;  // one observation is enough; a second would send twice
    }
    resetInFlight();
    auto producer = Reachability::isReachable().producer();
    auto observation = producer.start(rx::Observer<bool, rx::NoError>({.value = [](const bool& reachable) {
        state().isNetworkReachable = reachable;
        if (reachable) resend();
    }}));
    std::lock_guard lock(s.mutex);
    s.observation = std::move(observation);
}

void ReportingUtility::clear() {
    {
        std::lock_guard lock(state().mutex);
        state().reachabilityListener.reset();
    }
    localRealmWriterWithRealm([](db::Database& database) { database.deleteAll<UserReport>(); });
    localRealmWriterWithRealm([](db::Database& database) { database.deleteAll<UserFeedback>(); });
}

void ReportingUtility::send(UserFeedback feedback) { sendMessage(std::move(feedback)); }

void ReportingUtility::send(UserReport report) { sendMessage(std::move(report)); }

bool ReportingUtility::isNetworkReachable() { return state().isNetworkReachable; }

}  // namespace kartova
