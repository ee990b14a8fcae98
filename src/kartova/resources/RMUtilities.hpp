#pragma once

#include "foundation/Json.hpp"

#include <filesystem>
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

/// Small file and text helpers of the resource manager. No state.
class RMUtilities {
public:
    RMUtilities() = delete;

    enum class ResourceType { image, drawable, font };

    /// A copy of `dic` with every "$" link resolved against `allDicts` (the documents of one
    /// kind in rank order), at every depth of nested objects; arrays are left alone. A link
    /// nothing resolves, or one that leads back into a link already followed, becomes "".
    static Json replaceVariables(const Json& dic, const std::vector<const Json*>& allDicts);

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
