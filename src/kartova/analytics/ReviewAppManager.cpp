#include "kartova/analytics/ReviewAppManager.hpp"

#include "foundation/Date.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kartova {
namespace {

// Counters are bumped from the launcher, the purchase flow and the shelf; two bumps at once
// must not lose one.
std::mutex& countersMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::int64_t counter(const char* key) {
    const auto value = Manager::defaultsGetInt(key, ReviewAppManager::informationStorange);
    return value == Manager::kDefaultsNoInteger || value < 0 ? 0 : value;
}

std::int64_t addOne(const char* key) {
    std::lock_guard lock(countersMutex());
    const auto next = counter(key) + 1;
    Manager::defaultsSave(Json(next), key, ReviewAppManager::informationStorange);
    return next;
}

// The stored ids when the entry is a list of texts; anything else reads as no purchase.
std::vector<std::string> purchaseIds() {
    const auto stored =
        Manager::defaultsGetAny(ReviewAppManager::idsOfSuccessfulPurchasesKey, ReviewAppManager::informationStorange);
    std::vector<std::string> ids;
    if (!stored || !stored->is_array()) return ids;
    for (const auto& id : *stored) {
        if (!id.is_string()) return {};
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

}  // namespace

void ReviewAppManager::addOneToLaunches() {
    const auto launches = addOne(numberOfLaunchesKey);
    Utilities::print("ReviewAppManager: Number of Launches: " + std::to_string(launches));
}

std::int64_t ReviewAppManager::numberOfLaunches() {
    return counter(numberOfLaunchesKey);
}

void ReviewAppManager::addToSuccessfulPurchases(const std::string& orderId) {
    bool added = false;
    std::size_t count = 0;
    {
        std::lock_guard lock(countersMutex());
        auto ids = purchaseIds();
        if (std::find(ids.begin(), ids.end(), orderId) == ids.end()) {
            ids.push_back(orderId);
            added = true;
        }
        count = ids.size();
        Manager::defaultsSave(Json(ids), idsOfSuccessfulPurchasesKey, informationStorange);
    }
    if (added) KovaEventManager::current()->paymentSuccess();
    Utilities::print("ReviewAppManager: Number Successful purchases: " + std::to_string(count));
}

std::int64_t ReviewAppManager::getNumberOfSuccessfulPurchases() {
    return static_cast<std::int64_t>(purchaseIds().size());
}

bool ReviewAppManager::shouldShowRequest() {
    if (!Manager::defaultsGetBool(featureSwitchKey, DataStorageIdentificators::platform, false)) return false;
    const auto purchases = getNumberOfSuccessfulPurchases();
    const auto attempts = counter(numberOfReviewAttemptsKey);
    if (attempts == 0) return purchases == 1;
    if (attempts != 1) return false;
    const auto stamp = Manager::defaultsGetAny(lastReviewRequestTimestampKey, informationStorange);
    if (!stamp || !stamp->is_number()) return true;
    const double days = (foundation::Date::now().secondsSince1970 - stamp->get<double>()) / 60 / 60 / 24;
    return purchases == 2 && days >= 14;
}

void ReviewAppManager::addOneToAttemps() {
    const auto attempts = addOne(numberOfReviewAttemptsKey);
    Utilities::print("ReviewAppManager: Number of Attemps: " + std::to_string(attempts));
}

}  // namespace kartova
