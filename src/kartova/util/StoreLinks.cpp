#include "kartova/util/StoreLinks.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/util/SdkBundleInfo.hpp"
#include "ui/app/Application.hpp"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace kartova::StoreLinks {
namespace {

struct Kept {
    std::mutex mutex;
    std::optional<bool> fromAppStore;
};

Kept& kept() {
    static Kept* instance = [] {
        auto* made = new Kept;
        foundation::registerSharedInstanceReset("kartova.StoreLinks", [made] {
            std::lock_guard lock(made->mutex);
            made->fromAppStore.reset();
        });
        return made;
    }();
    return *instance;
}

std::optional<std::string> infoText(std::string_view key) {
    const auto value = sdkbundle::infoValue(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// A scheme, "://", then something with no blank or control character.
bool isValidLink(const std::string& link) {
    const auto separator = link.find("://");
    if (separator == std::string::npos || separator == 0 || separator + 3 >= link.size()) return false;
    return std::none_of(link.begin(), link.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

}  // namespace

bool isStoreReceiptPath(const std::optional<std::string>& path) {
    if (!path) return false;
    if (path->find("CoreSimulator") != std::string::npos) return false;
    return path->find("sandboxReceipt") == std::string::npos;
}

bool isFromAppStore() {
    auto& k = kept();
    std::lock_guard lock(k.mutex);
    if (!k.fromAppStore) k.fromAppStore = isStoreReceiptPath(sdkbundle::storeReceiptPath());
    return *k.fromAppStore;
}

std::optional<std::string> appTrackId() {
    return infoText("TrackIdentifier");
}

std::optional<std::string> getTargetName() {
    auto name = infoText("TargetName");
    if (name) std::replace(name->begin(), name->end(), ' ', '_');
    return name;
}

std::optional<std::string> newApplicationVersionLink() {
    const auto trackId = appTrackId();
    if (!trackId) return std::nullopt;
    if (isFromAppStore()) return "itms-apps://" + sdkbundle::storeAppPageURL() + *trackId;
    return "itms-beta://" + sdkbundle::betaStoreAppURL() + *trackId;
}

void openNewApplicationVersionLocation() {
    const auto link = newApplicationVersionLink();
    if (!link || !isValidLink(*link)) return;
    ui::Application::shared().openURL(*link);
}

}  // namespace kartova::StoreLinks
