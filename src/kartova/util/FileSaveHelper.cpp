#include "kartova/util/FileSaveHelper.hpp"

#include "kartova/util/FileContents.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

namespace fs = std::filesystem;

FileSaveHelper::Error::Error(FileErrors code) : std::runtime_error(std::string(toString(code))), code_(code) {}

std::string_view FileSaveHelper::toString(FileExtension extension) {
    switch (extension) {
        case FileExtension::txt: return ".txt";
        case FileExtension::jpg: return ".jpg";
        case FileExtension::json: return ".json";
    }
    return ".txt";
}

std::string_view FileSaveHelper::toString(FileErrors error) {
    switch (error) {
        case FileErrors::jsonNotSerialized: return "jsonNotSerialized";
        case FileErrors::fileNotSaved: return "fileNotSaved";
        case FileErrors::imageNotConvertedToData: return "imageNotConvertedToData";
        case FileErrors::fileNotRead: return "fileNotRead";
        case FileErrors::fileNotFound: return "fileNotFound";
    }
    return "fileNotSaved";
}

FileSaveHelper::FileSaveHelper(std::string fileName, FileExtension fileExtension, std::string subDirectory,
                               SearchPathDirectory directory)
    : directory_(directory) {
    allowed_ = isPlainFileName(fileName) && subDirectory.find("..") == std::string::npos &&
               subDirectory.find('\0') == std::string::npos;
    if (!allowed_) Utilities::print(fileName + " refused: a file name may not hold \"/\" or \"..\".");
    fileName_ = std::move(fileName);
    fileName_.append(toString(fileExtension));
    subDirectory_ = "/" + subDirectory;
    directoryPath_ = pathForDirectory(directory).string();
    filePath_ = directoryPath_ + subDirectory_;
    fullyQualifiedPath_ = filePath_ + "/" + fileName_;
    if (allowed_) createDirectory();
}

void FileSaveHelper::createDirectory() const {
    std::error_code error;
    if (fs::exists(fs::symlink_status(filePath_, error))) return;
    fs::create_directory(filePath_, error);
    if (error) Utilities::printError(error, "func createDirectory() at class Utilties(FileHelper)");
}

void FileSaveHelper::saveFile(const Json& dataForJson) const {
    if (!allowed_) throw Error(FileErrors::fileNotSaved);
    std::string bytes;
    try {
        bytes = dataForJson.dump(2);
    } catch (const Json::exception& error) {
        Utilities::printError(error, "func convertObjectToData(:AnyObject) at class Utilites(FileHelper)");
        Utilities::printError(toString(FileErrors::jsonNotSerialized), Json::object(),
                              "func saveFile(:AnyObject) at class Utilities(File)");
        throw Error(FileErrors::fileNotSaved);
    }
    if (auto error = foundation::writeFileAtomically(fullyQualifiedPath_, bytes)) {
        Utilities::printError(error, "func saveFile(:AnyObject) at class Utilities(File)");
        throw Error(FileErrors::fileNotSaved);
    }
}

std::string FileSaveHelper::getData() const {
    std::error_code error;
    if (!allowed_ || !fs::exists(fullyQualifiedPath_, error)) throw Error(FileErrors::fileNotFound);
    std::string bytes;
    if (readFileContents(fullyQualifiedPath_, bytes)) throw Error(FileErrors::fileNotRead);
    return bytes;
}

}  // namespace kartova
