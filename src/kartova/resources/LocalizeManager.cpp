#include "kartova/resources/LocalizeManager.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/FileContents.hpp"
#include "kartova/util/ResourcesFileManager.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <mutex>

namespace kartova {

namespace {

struct LanguageState {
    std::mutex mutex;
    std::vector<RegisteredLanguage> registry;
    std::shared_ptr<const Json> listDict;
};

LanguageState& languageState() {
    static LanguageState instance;
    return instance;
}

void addLocked(LanguageState& s, RegisteredLanguage language) {
    for (auto& entry : s.registry) {
        if (entry.languageFileName == language.languageFileName) {
            const std::string name = language.languageName;
            entry = std::move(language);
            resourceLog(name + " language updated");
            return;
        }
    }
    resourceLog(language.languageName + " language not registered");
    s.registry.push_back(std::move(language));
}

}  // namespace

std::vector<RegisteredLanguage> RegisteredLanguages::languages() {
    auto& s = languageState();
    std::lock_guard lock(s.mutex);
    return s.registry;
}

std::optional<RegisteredLanguage> RegisteredLanguages::getLanguage(std::string_view fileName) {
    auto& s = languageState();
    std::lock_guard lock(s.mutex);
    for (const auto& entry : s.registry) {
        if (entry.languageFileName == fileName) return entry;
    }
    return std::nullopt;
}

std::optional<RegisteredLanguage> RegisteredLanguages::getLanguages(std::string_view code) {
    auto& s = languageState();
    std::lock_guard lock(s.mutex);
    for (const auto& entry : s.registry) {
        if (toString(entry.languageCode) == code) return entry;
    }
    return std::nullopt;
}

void RegisteredLanguages::add(RegisteredLanguage language) {
    auto& s = languageState();
    std::lock_guard lock(s.mutex);
    addLocked(s, std::move(language));
}

void RegisteredLanguages::setActive(const RegisteredLanguage& language) {
    resourceLog("Will set app language: " + language.languageName);
    Manager::defaultsSave(Json(std::string(toString(language.languageCode))), Platform::Config::activeUILangCode,
                          DataStorageIdentificators::data);
    add(language);
}

std::shared_ptr<const Json> LocalizeManager::listDict() {
    auto& s = languageState();
    std::lock_guard lock(s.mutex);
    return s.listDict;
}

void LocalizeManager::registerLanguage(std::string_view name, std::string_view fileName, bool isDefault) {
    const ResourcesFileManager files(SearchPathDirectory::documentDirectory,
                                     ResourcesFileManager::ResourceListsDirecoties::languages);
    const auto path = files.filePath(fileName);
    if (!path) return;  // the file manager logged why
    const auto dash = fileName.rfind('-');
    const auto codeText = dash == std::string_view::npos ? fileName : fileName.substr(dash + 1);
    RegisteredLanguage language{std::string(name), path->string(), std::string(fileName),
                                languageCodesFromString(codeText).value_or(LanguageCodes::English), isDefault, false, 0,
                                0};
    auto& s = languageState();
    std::lock_guard lock(s.mutex);
    language.languageID = static_cast<int>(s.registry.size());
    addLocked(s, std::move(language));
}

void LocalizeManager::switchLanguage(const RegisteredLanguage& language, bool refresh) {
    auto body = [language, refresh] {
        RegisteredLanguages::setActive(language);
        // Images may have a variant per language: look them up again.
        RemoteResourceManager::cacheManager().removeAllImages();
        for (const auto& list : ResourceManager::shared().getAllLanguageLists()) {
            if (list.name == language.languageFileName) {
                auto& s = languageState();
                std::lock_guard lock(s.mutex);
                s.listDict = list.dict;
                break;
            }
        }
        if (refresh) {
            // The object is the language's name; observers compare it by identity only, so it
            // must outlive the synchronous delivery: `language` does.
            foundation::NotificationCenter::defaultCenter().post(std::string(languageUpdateNotification),
                                                                 &language.languageName);
        }
    };
    if (dispatch::isMainThread()) {
        body();
    } else {
        dispatch::DispatchQueue::main().async(std::move(body));
    }
}

std::shared_ptr<const Json> LocalizeManager::getCurrentJSONDict(const RegisteredLanguage& language) {
    std::string bytes;
    if (!readFileContents(language.languagePath, bytes)) {
        if (auto document = RMUtilities::parsedDocument(bytes)) return document;
    }
    resourceLog("Can't read json '" + language.languageFileName + "' at: " + language.languagePath);
    return nullptr;
}

std::optional<std::string> LocalizeManager::LocalizedStringBy(std::string_view keyPath, const Json* inList) {
    std::shared_ptr<const Json> first;
    if (inList == nullptr) {
        const auto lists = ResourceManager::shared().getAllLanguageLists();
        if (lists.empty() || !lists.front().dict) return std::nullopt;
        first = lists.front().dict;
        inList = first.get();
    }
    const Json* value = Utilities::getValue(*inList, RMUtilities::splitKeyPath(keyPath), false);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::string LocalizeManager::localized(std::string_view keyPath, const std::vector<std::string>& arguments) {
    std::string text = ResourceManager::shared().LocalizedStringBy(keyPath);
    for (const auto& argument : arguments) {
        const auto at = text.find("%@");
        if (at == std::string::npos) break;
        text.replace(at, 2, argument);
    }
    return text;
}

void LocalizeManager::reset() {
    auto& s = languageState();
    std::lock_guard lock(s.mutex);
    s.registry.clear();
    s.listDict.reset();
}

}  // namespace kartova
