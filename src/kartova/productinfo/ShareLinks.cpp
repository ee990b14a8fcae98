#include "kartova/productinfo/ShareLinks.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

namespace kartova::ShareLinks {

std::string generateProductShareLink(std::string_view productId) {
    constexpr auto store = DataStorageIdentificators::platform;
    const auto request = Manager::defaultsGetString(Platform::Config::K_PROD_SHARE_LINK, store, true);
    const std::map<std::string, std::string> replacements = {
        {"{PLATFORM_NAME}", percentEncodedComponent(Manager::defaultsGetString("platformName", store, false))},
        {"{PRODUCT_ID}", percentEncodedComponent(productId)},
    };
    return generateDeepLink(request, replacements);
}

std::string generateDeepLink(std::string_view request, const std::map<std::string, std::string>& replacementDict) {
    std::string link(request);
    for (const auto& [key, value] : replacementDict) {
        if (key.empty()) continue;
        std::string replaced;
        std::size_t start = 0;
        for (auto at = link.find(key); at != std::string::npos; at = link.find(key, start)) {
            replaced.append(link, start, at - start).append(value);
            start = at + key.size();
        }
        replaced.append(link, start);
        link = std::move(replaced);
    }
    return Constants::URL_API() + link;
}

}  // namespace kartova::ShareLinks
