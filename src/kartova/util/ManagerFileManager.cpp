#include "kartova/util/ManagerFileManager.hpp"

#include "kartova/util/FileContents.hpp"
#include "kartova/util/FileSaveHelper.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/JsonReader.hpp"

#include <nlohmann/json.hpp>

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

    const auto seed = foundation::FileLocations::bundleResources() / (std::string(name) + ".json");
    if (!std::filesystem::is_regular_file(seed, error)) return std::nullopt;
    std::string bytes;
    if (readFileContents(seed, bytes)) return std::nullopt;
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
