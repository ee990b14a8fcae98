#pragma once

#include "foundation/Json.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// The documents subfolders the resource files live in; the text is the folder's name.
enum class ResourceDirectories { themes, languages, platforms, other };

std::string_view toString(ResourceDirectories folder);
/// Exactly "Themes", "Languages", "Platforms" or "Other".
std::optional<ResourceDirectories> resourceDirectoriesFromString(std::string_view text);

/// Small file and text helpers of the resource manager. No state but the two memos below, which
/// only spare work: their answers are those of parsing and resolving again.
class RMUtilities {
public:
    RMUtilities() = delete;

    enum class ResourceType { image, drawable, font };

    /// A copy of `dic` with every "$" link resolved against `allDicts` (the documents of one
    /// kind in rank order), at every depth of nested objects; arrays are left alone. A link
    /// nothing resolves, or one that leads back into a link already followed, becomes "".
    static Json replaceVariables(const Json& dic, const std::vector<const Json*>& allDicts);

    /// replaceVariables of each of `documents` against all of them, in their order. The last few
    /// answers are kept for the same documents (the same shared objects, which never change):
    /// every fresh start registers the same files again, and resolving them was a large part of it.
    static std::vector<std::shared_ptr<const Json>> resolvedDocuments(
        const std::vector<std::shared_ptr<const Json>>& documents);

    /// The JSON object that `bytes` (a theme or language file) holds; none when it holds no
    /// object. The documents of the last few distinct files are kept and shared, so the same
    /// file read again yields the same object, unparsed.
    static std::shared_ptr<const Json> parsedDocument(const std::string& bytes);

    /// The object at the end of `keys` when every step is an object; none otherwise.
    static const Json* getDictionaryValue(const Json& dict, const std::vector<std::string>& keys);

    /// <documents>/<folder name>/ (not created).
    static std::filesystem::path getResourcesFolder(ResourceDirectories folder);

    /// The kind of a remote resource by the first extension text found anywhere in the address.
    static std::optional<ResourceType> resourceType(std::string_view url);

    /// `filename` without any occurrence of "." + `type`.
    static std::string removeExtensionOfFilename(std::string_view filename, std::string_view type);

    /// `text` with the first occurrence of `target` replaced; unchanged when there is none.
    static std::string stringByReplacingFirstOccurrenceOfString(std::string_view text, std::string_view target,
                                                                std::string_view replacement);

    /// A dotted key path split at every "." (empty pieces kept).
    static std::vector<std::string> splitKeyPath(std::string_view keyPath);
};

}  // namespace kartova
