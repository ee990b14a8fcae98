#include "foundation/PreferredLanguages.hpp"

#include "foundation/SharedInstances.hpp"

#include <cstdlib>
#include <mutex>

namespace kartova::foundation {
namespace {

struct Override {
    std::mutex mutex;
    std::optional<std::vector<std::string>> languages;
};

Override& override() {
    static Override* made = [] {
        auto* value = new Override;
        registerSharedInstanceReset("kartova.foundation.preferredLanguages", [value] {
            std::lock_guard lock(value->mutex);
            value->languages.reset();
        });
        return value;
    }();
    return *made;
}

/// "he_IL.UTF-8@euro" -> "he-IL"; "" for "C", "POSIX" or nothing.
std::string tagOf(std::string locale) {
    if (const auto cut = locale.find_first_of(".@"); cut != std::string::npos) locale.resize(cut);
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    for (auto& c : locale) {
        if (c == '_') c = '-';
    }
    return locale;
}

}  // namespace

std::vector<std::string> preferredLanguages() {
    {
        auto& o = override();
        std::lock_guard lock(o.mutex);
        if (o.languages) return *o.languages;
    }
    std::vector<std::string> languages;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string text = list;
        std::size_t start = 0;
        while (start <= text.size()) {
            auto end = text.find(':', start);
            if (end == std::string::npos) end = text.size();
            if (auto tag = tagOf(text.substr(start, end - start)); !tag.empty()) languages.push_back(std::move(tag));
            start = end + 1;
        }
        if (!languages.empty()) return languages;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            if (auto tag = tagOf(value); !tag.empty()) languages.push_back(std::move(tag));
            break;
        }
    }
    return languages;
}

void setPreferredLanguages(std::optional<std::vector<std::string>> languages) {
    auto& o = override();
    std::lock_guard lock(o.mutex);
    o.languages = std::move(languages);
}

}  // namespace kartova::foundation
