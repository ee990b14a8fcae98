#include "kartova/resources/RMUtilities.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/JsonReader.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace kartova {

std::string_view toString(ResourceDirectories folder) {
    switch (folder) {
        case ResourceDirectories::themes:
            return "Themes";
        case ResourceDirectories::languages:
            return "Languages";
        case ResourceDirectories::platforms:
            return "Platforms";
        case ResourceDirectories::other:
            return "Other";
    }
    return "Other";
}

std::optional<ResourceDirectories> resourceDirectoriesFromString(std::string_view text) {
    for (auto folder : {ResourceDirectories::themes, ResourceDirectories::languages, ResourceDirectories::platforms,
                        ResourceDirectories::other}) {
        if (toString(folder) == text) return folder;
    }
    return std::nullopt;
}

std::vector<std::string> RMUtilities::splitKeyPath(std::string_view keyPath) {
    return Utilities::splitKeyPath(keyPath);
}

namespace {

// The text at Root.<path> in the first document that has a text there; "" when none does.
std::string resolveLink(std::string_view link, const std::vector<const Json*>& allDicts) {
    std::string_view path = link.substr(0, link.find('|'));
    if (!path.empty()) path.remove_prefix(1);  // the "$"
    std::string keyPath = "Root.";
    keyPath += path;
    const auto keys = RMUtilities::splitKeyPath(keyPath);
    for (const Json* dict : allDicts) {
        if (dict == nullptr || !dict->is_object()) continue;
        const Json* value = Utilities::getValue(*dict, keys, true);
        if (value != nullptr && value->is_string()) return value->get<std::string>();
    }
    return {};
}

// Follows a chain of links to its end. A link seen twice means a cycle: it resolves to "".
std::string resolveChain(const std::string& link, const std::vector<const Json*>& allDicts) {
    std::set<std::string> seen{link};
    std::string resolved = resolveLink(link, allDicts);
    while (!resolved.empty() && resolved.front() == '$') {
        if (!seen.insert(resolved).second) return {};
        resolved = resolveLink(resolved, allDicts);
    }
    return resolved;
}

}  // namespace

Json RMUtilities::replaceVariables(const Json& dic, const std::vector<const Json*>& allDicts) {
    if (!dic.is_object()) return dic;
    Json result = Json::object();
    for (const auto& [key, value] : dic.items()) {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text.empty() || text.front() != '$') {
                result[key] = value;
                continue;
            }
            std::string resolved = resolveChain(text, allDicts);
            if (const auto bar = text.rfind('|'); bar != std::string::npos) {
                resolved += text.substr(bar);
            }
            result[key] = std::move(resolved);
        } else if (value.is_object()) {
            result[key] = replaceVariables(value, allDicts);
        } else {
            result[key] = value;
        }
    }
    return result;
}

namespace {

// Few entries: a process registers a handful of theme and language files.
constexpr std::size_t kKeptDocuments = 8;

struct ResolvedEntry {
    std::vector<std::shared_ptr<const Json>> documents;
    std::vector<std::shared_ptr<const Json>> resolved;
};

struct DocumentMemo {
    std::mutex mutex;
    std::deque<std::pair<std::string, std::shared_ptr<const Json>>> parsed;
    std::deque<ResolvedEntry> resolved;
};

DocumentMemo& documentMemo() {
    static DocumentMemo memo;
    return memo;
}

}  // namespace

std::vector<std::shared_ptr<const Json>> RMUtilities::resolvedDocuments(
    const std::vector<std::shared_ptr<const Json>>& documents) {
    auto& memo = documentMemo();
    {
        std::lock_guard lock(memo.mutex);
        for (const auto& entry : memo.resolved) {
            if (entry.documents == documents) return entry.resolved;
        }
    }
    std::vector<const Json*> allDicts;
    allDicts.reserve(documents.size());
    for (const auto& document : documents) allDicts.push_back(document.get());
    std::vector<std::shared_ptr<const Json>> resolved;
    resolved.reserve(documents.size());
    for (const auto& document : documents) {
        resolved.push_back(document ? std::make_shared<const Json>(replaceVariables(*document, allDicts)) : nullptr);
    }
    std::lock_guard lock(memo.mutex);
    memo.resolved.push_front({documents, resolved});
    if (memo.resolved.size() > kKeptDocuments) memo.resolved.pop_back();
    return resolved;
}

std::shared_ptr<const Json> RMUtilities::parsedDocument(const std::string& bytes) {
    auto& memo = documentMemo();
    {
        std::lock_guard lock(memo.mutex);
        const auto kept = std::find_if(memo.parsed.begin(), memo.parsed.end(),
                                       [&bytes](const auto& entry) { return entry.first == bytes; });
        if (kept != memo.parsed.end()) return kept->second;
    }
    auto parsed = foundation::parseJson(bytes);
    if (!parsed || !parsed->is_object()) return nullptr;
    auto document = std::make_shared<const Json>(std::move(*parsed));
    std::lock_guard lock(memo.mutex);
    memo.parsed.emplace_front(bytes, document);
    if (memo.parsed.size() > kKeptDocuments) memo.parsed.pop_back();
    return document;
}

const Json* RMUtilities::getDictionaryValue(const Json& dict, const std::vector<std::string>& keys) {
    if (keys.empty()) return nullptr;
    const Json* current = &dict;
    for (const auto& key : keys) {
        if (!current->is_object()) return nullptr;
        const auto found = current->find(key);
        if (found == current->end()) return nullptr;
        current = &*found;
    }
    return current->is_object() ? current : nullptr;
}

std::filesystem::path RMUtilities::getResourcesFolder(ResourceDirectories folder) {
    return foundation::FileLocations::documents() / std::string(toString(folder));
}

std::optional<RMUtilities::ResourceType> RMUtilities::resourceType(std::string_view url) {
    static constexpr std::array<std::pair<std::string_view, ResourceType>, 8> kinds{{
        {".jpg", ResourceType::image},
        {".png", ResourceType::image},
        {".jpeg", ResourceType::image},
        {".bmp", ResourceType::image},
        {".pdf", ResourceType::drawable},
        {".ttf", ResourceType::font},
        {".otf", ResourceType::font},
        {".fnt", ResourceType::font},
    }};
    for (const auto& [extension, type] : kinds) {
        if (url.find(extension) != std::string_view::npos) return type;
    }
    return std::nullopt;
}

std::string RMUtilities::removeExtensionOfFilename(std::string_view filename, std::string_view type) {
    std::string extension = ".";
    extension += type;
    std::string result(filename);
    for (auto at = result.find(extension); at != std::string::npos; at = result.find(extension, at)) {
        result.erase(at, extension.size());
    }
    return result;
}

std::string RMUtilities::stringByReplacingFirstOccurrenceOfString(std::string_view text, std::string_view target,
                                                                  std::string_view replacement) {
    std::string result(text);
    if (target.empty()) return result;
    if (const auto at = result.find(target); at != std::string::npos) result.replace(at, target.size(), replacement);
    return result;
}

}  // namespace kartova
