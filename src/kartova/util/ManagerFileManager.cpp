#include "kartova/util/ManagerFileManager.hpp"

#include "kartova/util/FileContents.hpp"
#include "kartova/util/FileSaveHelper.hpp"
#include "kartova/util/SdkBundle.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/JsonReader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova::Manager {

namespace {

constexpr std::string_view kLoadFileMessage = "func loadFile(:String) at class FileManager";

bool isArrayOfDictionaries(const Json& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const Json& element) { return element.is_object(); });
}

std::optional<Json> parseLogged(const std::string& bytes) {
    if (foundation::jsonNestingDepth(bytes) > foundation::kMaxJsonDepth) {
        Utilities::printError("The file nests deeper than " + std::to_string(foundation::kMaxJsonDepth) + " levels",
                              Json::object(), kLoadFileMessage);
        return std::nullopt;
    }
    try {
        return Json::parse(bytes);
    } catch (const Json::exception& error) {
        Utilities::printError(error, kLoadFileMessage);
        return std::nullopt;
    }
}

}  // namespace

std::optional<Json> loadFile(std::string_view name) {
    const FileSaveHelper helper(std::string(name), FileSaveHelper::FileExtension::json, "",
                                SearchPathDirectory::documentDirectory);
    if (!isPlainFileName(name)) return std::nullopt;

    std::error_code error;
    if (std::filesystem::exists(helper.fullyQualifiedPath(), error)) {
        std::string bytes;
        try {
            bytes = helper.getData();
        } catch (const FileSaveHelper::Error& readError) {
            Utilities::printError(readError, kLoadFileMessage);
            return std::nullopt;
        }
        auto list = parseLogged(bytes);
        if (!list || !isArrayOfDictionaries(*list)) return std::nullopt;
        return list;
    }

    // The application's bundle may carry its own seed; else the SDK's.
    const auto fileName = std::string(name) + ".json";
    const auto seed = foundation::FileLocations::bundleResources() / fileName;
    std::string bytes;
    if (std::filesystem::is_regular_file(seed, error)) {
        if (readFileContents(seed, bytes)) return std::nullopt;
    } else {
        const auto& entries = sdkbundle::entries();
        const auto own = std::find_if(entries.begin(), entries.end(),
                                      [&](const sdkbundle::Entry& entry) { return entry.fileName == fileName; });
        if (own == entries.end()) return std::nullopt;
        bytes.assign(own->bytes.begin(), own->bytes.end());
    }
    auto document = parseLogged(bytes);
    if (!document || !document->is_object()) return std::nullopt;
    // The seed wraps the list in "preferences", whatever the file is called.
    const auto list = document->find("preferences");
    if (list == document->end() || !isArrayOfDictionaries(*list)) return std::nullopt;
    try {
        helper.saveFile(*list);
    } catch (const FileSaveHelper::Error& saveError) {
        Utilities::printError(saveError, kLoadFileMessage);
    }
    return *list;
}

}  // namespace kartova::Manager
