#include "kartova/util/SdkBundleInfo.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/util/SdkBundleInfoConfig.hpp"

#include <mutex>

namespace kartova::sdkbundle {
namespace {

struct Info {
    std::mutex mutex;
    Json entries;
    std::optional<std::string> receipt;

    void setDefaults() {
        entries = Json::object();
        if (const std::string_view id = KARTOVA_TRACK_IDENTIFIER; !id.empty()) entries["TrackIdentifier"] = id;
        if (const std::string_view name = KARTOVA_TARGET_NAME; !name.empty()) entries["TargetName"] = name;
        receipt.reset();
        if (const std::string_view path = KARTOVA_STORE_RECEIPT_PATH; !path.empty()) receipt = std::string(path);
    }
};

Info& info() {
    static Info* instance = [] {
        auto* made = new Info;
        made->setDefaults();
        foundation::registerSharedInstanceReset("kartova.sdkbundle.info", [made] {
            std::lock_guard lock(made->mutex);
            made->setDefaults();
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::optional<Json> infoValue(std::string_view key) {
    auto& i = info();
    std::lock_guard lock(i.mutex);
    const auto it = i.entries.find(std::string(key));
    if (it == i.entries.end()) return std::nullopt;
    return *it;
}

std::optional<std::string> storeReceiptPath() {
    auto& i = info();
    std::lock_guard lock(i.mutex);
    return i.receipt;
}

std::string storeAppPageURL() {
    return KARTOVA_STORE_APP_PAGE_URL;
}

std::string betaStoreAppURL() {
    return KARTOVA_BETA_STORE_APP_URL;
}

void setInfoValue(std::string_view key, std::optional<Json> value) {
    auto& i = info();
    std::lock_guard lock(i.mutex);
    if (value) {
        i.entries[std::string(key)] = std::move(*value);
    } else {
        i.entries.erase(std::string(key));
    }
}

void setStoreReceiptPath(std::optional<std::string> path) {
    auto& i = info();
    std::lock_guard lock(i.mutex);
    i.receipt = std::move(path);
}

}  // namespace kartova::sdkbundle
