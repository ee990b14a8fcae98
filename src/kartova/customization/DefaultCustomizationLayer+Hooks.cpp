#include "kartova/customization/DefaultCustomizationLayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/customization/DefaultURLParsingService.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"
#include "kartova/elements/base/DefaultPreloaderView.hpp"
#include "kartova/elements/extensions/LocalizationManager.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/URLText.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <vector>

namespace kartova {
namespace {

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

struct URLParts {
    std::string scheme;
    std::optional<std::string> host;
    std::string path;
    std::vector<std::pair<std::string, std::optional<std::string>>> queryItems;
};

// Splits a URL into scheme, host, path and query items; none when it has no scheme or holds
// characters a URL cannot.
std::optional<URLParts> urlParts(std::string_view url) {
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    URLParts parts;
    parts.scheme = std::string(url.substr(0, colon));
    if (!std::isalpha(static_cast<unsigned char>(parts.scheme[0]))) return std::nullopt;
    std::string_view rest = url.substr(colon + 1);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    std::string_view query;
    bool hasQuery = false;
    if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        hasQuery = true;
        rest = rest.substr(0, mark);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (const auto port = authority.find(':'); port != std::string_view::npos) authority = authority.substr(0, port);
        parts.host = percentDecoded(authority);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    parts.path = percentDecoded(rest);
    if (hasQuery) {
        for (const auto& item : split(query, "&")) {
            const auto equals = item.find('=');
            if (equals == std::string::npos) {
                parts.queryItems.emplace_back(percentDecoded(item), std::nullopt);
            } else {
                parts.queryItems.emplace_back(percentDecoded(item.substr(0, equals)),
                                              percentDecoded(item.substr(equals + 1)));
            }
        }
    }
    return parts;
}

/// Only products the catalogue holds are shown or added (the id goes in as a bound value).
bool productExists(const std::string& productId) {
    return !productId.empty() && Manager::DBGetProductByID(productId).has_value();
}

std::int64_t applicationIdForReload() {
    const auto platform = ExtractedLogic::platformID();
    if (platform != PlatformId::unknown) return rawValue(platform);
    return Manager::defaultsGetInt(Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
}

// Property lists hold no null: an absent nested value is a parent without that member. The
// whole key's cached value is dropped so the next read goes to the list.
void clearNested(std::string_view parentKey, const char* member, std::string_view fullKey) {
    constexpr auto store = DataStorageIdentificators::platform;
    if (auto parent = Manager::defaultsGetAny(parentKey, store); parent && parent->is_object() && parent->contains(member)) {
        parent->erase(member);
        Manager::defaultsSave(*parent, parentKey, store);
    }
    Manager::defaultsRemove(fullKey, store);
}

void handleMandatoryUpdate(const Json& payload) {
    std::string text;
    if (const auto it = payload.find("message"); it != payload.end() && it->is_string()) text = it->get<std::string>();
    const auto document = foundation::parseJson(text);
    if (document) {
        const foundation::JsonReader member = foundation::JsonReader(*document)["default"];
        Manager::defaultsSave(Json(member.stringValue()), Platform::Mandatory::Messages::message,
                              DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(member.boolValue()), Platform::Mandatory::mandatory,
                              DataStorageIdentificators::platform);
    } else {
        // Absent values: the stored message and flag are cleared.
        clearNested(Platform::Mandatory::Messages::messagesPath, "message", Platform::Mandatory::Messages::message);
        clearNested("mandatory", "mandatory", Platform::Mandatory::mandatory);
    }
    foundation::NotificationCenter::defaultCenter().post(std::string(versionServiceCheck));
}

}  // namespace

void DefaultCustomizationLayer::shareApp() {
    // The start-up shell hands out the SDK's window; before start-up there is none.
    const auto shell = appDelegate();
    const auto window = shell ? shell->window() : nullptr;
    if (!window || !window->rootViewController()) return;
    auto* visible = topViewController(*window);
    if (!visible) return;
    const std::string link = ResourceManager::shared().LocalizedStringBy(keys::text::HomePage::shareAppLink);
    std::vector<ui::ActivityItem> items;
    if (parseURL(link)) items.push_back(ui::ActivityItem::makeURL(link));
    visible->present(std::make_shared<ui::ActivityViewController>(std::move(items),
                                                                  std::vector<std::shared_ptr<ui::Activity>>{}),
                     true);
}

bool DefaultCustomizationLayer::checkReversedNavigationBarItems() {
    return false;
}

std::shared_ptr<ui::View> DefaultCustomizationLayer::createPreloaderView() {
    return std::make_shared<DefaultPreloaderView>();
}

std::shared_ptr<ui::ViewController> DefaultCustomizationLayer::customViewControllerForAnonymousToRegister() {
    return nullptr;
}

std::shared_ptr<ui::ViewController> DefaultCustomizationLayer::splashScreen() {
    return ui::ScreenRegistry::shared().instantiateViewController("KartovaMain", "SplashScreen");
}

std::shared_ptr<ui::ViewController> DefaultCustomizationLayer::getPurchaseViewController() {
    return ui::ScreenRegistry::shared().instantiateViewController("Purchase", "PurchaseMainViewController");
}

std::shared_ptr<ui::View> DefaultCustomizationLayer::getCustomInfoMessageView(const std::string&,
                                                                             const std::map<std::string, std::string>&) {
    return nullptr;
}

std::shared_ptr<URLParsingServiceProtocol> DefaultCustomizationLayer::URLParsingService() {
    return std::make_shared<DefaultURLParsingService>();  // keeps no state: one per use is fine
}

std::vector<std::string> DefaultCustomizationLayer::getValidLinksArray() {
    return {};
}

std::shared_ptr<KovaLocalizationManager> DefaultCustomizationLayer::getLocalizationManager() {
    return std::make_shared<BasicLocalizationManager>();
}

bool DefaultCustomizationLayer::didReceiveScheme(const std::string& url, const Json&) {
    const auto parts = urlParts(url);
    if (!parts) return false;
    Utilities::print(url);
    auto& service = KartovaService::main();
    // Reported as taken only when a product action happened or waits for the shelf.
    if (parts->scheme != "kartova") {
        const auto pieces = split(url, "/");
        if (pieces.size() < 3) return false;
        const auto hostPieces = split(pieces[2], "%7C");
        const auto& productId = hostPieces.front();
        const auto& action = hostPieces.back();
        Utilities::print(url);
        if (action != "add" || !service.pushDelegate() || !productExists(productId)) return false;
        service.addProduct(productId);
        return true;
    }
    const auto pathParts = split(parts->path, "/");
    const auto& productId = pathParts.back();
    if (!parts->host) return false;
    if (pathParts.size() < 2) return false;
    if (pathParts[1] != "product") {
        Utilities::print(url);
        return false;
    }
    if (*parts->host == "open") {
        Utilities::print(url);
        if (!productExists(productId)) return false;
        // Before the shelf exists (a link that launched the application) the requests wait for it.
        service.showProduct(productId, true, false);
        for (const auto& [name, value] : parts->queryItems) {
            if (name == "add_to_basket" && value == "true") service.addProduct(productId);
        }
        return true;
    }
    if (*parts->host == "add") {
        Utilities::print(url);
        if (!service.pushDelegate() || !productExists(productId)) return false;
        service.addProduct(productId);
        return true;
    }
    Utilities::print(url);
    return false;
}

void DefaultCustomizationLayer::didReceiveRemoteNotification(const Json& payload, FetchCompletionHandler completion) {
    if (payload.is_object() && payload.contains("type")) {
        if (pushNotificationsCustomizationLayer_) {
            pushNotificationsCustomizationLayer_->handleNotification(payload, completion);
        }
        // The handlers never complete the fetch; give the announced work time to start.
        Utilities::delay(1.5, [completion] {
            if (completion) completion(BackgroundFetchResult::newData);
        });
        return;
    }
    if (payload.is_object()) {
        if (const auto it = payload.find("identifier"); it != payload.end() && it->is_string()) {
            didHandleRemoteNotification(it->get<std::string>(), payload);
            if (completion) completion(BackgroundFetchResult::newData);
            return;
        }
    }
    didHandleRemoteNotification("unknow", payload);
    if (completion) completion(BackgroundFetchResult::noData);
}

bool DefaultCustomizationLayer::didHandleRemoteNotification(const std::string& identifier, const Json& payload) {
    if (identifier == "database_update") {
        if (payload.is_object()) {
            if (const auto it = payload.find("last_db_version"); it != payload.end() && it->is_string()) {
                // Stores the version when plausible and starts the catalogue update.
                if (dataBaseManager_) dataBaseManager_->updateDataBase(it->get<std::string>());
                return true;
            }
        }
        // The API layer saves the reloaded configuration itself; its outcome is not awaited.
        ServerErrorHooks::reloadConfiguration(applicationIdForReload(), [](bool) {});
        return true;
    }
    if (identifier == "mandatory_topic_ios") {
        handleMandatoryUpdate(payload.is_object() ? payload : Json::object());
        return true;
    }
    return false;
}

}  // namespace kartova
