#pragma once

#include "foundation/Json.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/config/LanguageCodes.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// One language file on disk; `languageFileName` identifies it.
struct RegisteredLanguage {
    std::string languageName;
    std::string languagePath;
    std::string languageFileName;
    LanguageCodes languageCode = LanguageCodes::English;
    bool isDefault = false;
    bool isActive = false;
    int appID = 0;
    int languageID = 0;
};

/// The registry of the language files found on disk, in registration order; a file name
/// registered again keeps its place. Guarded: registrations arrive from several queues at once.
class RegisteredLanguages {
public:
    RegisteredLanguages() = delete;

    static std::vector<RegisteredLanguage> languages();
    /// The first entry of that file name.
    static std::optional<RegisteredLanguage> getLanguage(std::string_view fileName);
    /// The first entry whose code's text is `code`.
    static std::optional<RegisteredLanguage> getLanguages(std::string_view code);
    static void add(RegisteredLanguage language);
    /// Stores the language's code as the active interface language, then re-adds it.
    static void setActive(const RegisteredLanguage& language);
};

/// The active language and the text look-up in one language document. Static only; the nested
/// key holders of the catalogue stay reachable.
class LocalizeManager : public LocalizeManagerKeys {
public:
    LocalizeManager() = delete;

    static constexpr std::string_view languageUpdateNotification = "LanguageUpdateNotification";

    /// The document of the active language; null before the first switch.
    static std::shared_ptr<const Json> listDict();

    /// Registers Languages/<fileName>.json when it exists; the code is the last "-" piece of the
    /// file name (English when it is no known code).
    static void registerLanguage(std::string_view name, std::string_view fileName, bool isDefault);
    /// Marks the language active and takes the document of the loaded list of its file name
    /// (keeping the previous one when none matches); with `refresh` posts
    /// "LanguageUpdateNotification" with the language name as object. Main thread: at once
    /// there, else queued.
    static void switchLanguage(const RegisteredLanguage& language, bool refresh);
    /// The language file parsed, when its top level is an object.
    static std::shared_ptr<const Json> getCurrentJSONDict(const RegisteredLanguage& language);
    /// The text at the key path of `inList`, or of the first language list when it is null.
    static std::optional<std::string> LocalizedStringBy(std::string_view keyPath, const Json* inList);

    /// The text of the key path with each "%@" filled by the next argument, searching from the
    /// start each time.
    static std::string localized(std::string_view keyPath, const std::vector<std::string>& arguments);

    static void reset();
};

}  // namespace kartova
