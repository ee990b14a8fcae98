#pragma once

#include "kartova/util/SearchPathDirectory.hpp"

#include "foundation/Json.hpp"

#include <stdexcept>
#include <string>

namespace kartova {

/// One file under an application directory and an optional subfolder: writes a JSON value into
/// it and reads it back. Creating the helper creates the file's folder.
class FileSaveHelper {
public:
    enum class FileExtension { txt, jpg, json };
    enum class FileErrors { jsonNotSerialized, fileNotSaved, imageNotConvertedToData, fileNotRead, fileNotFound };

    class Error : public std::runtime_error {
    public:
        explicit Error(FileErrors code);
        FileErrors code() const { return code_; }

    private:
        FileErrors code_;
    };

    static std::string_view toString(FileExtension extension);  // ".txt", ".jpg", ".json"
    static std::string_view toString(FileErrors error);

    /// A name or subfolder that would leave the directory ("/" in the name, ".." in either) is
    /// refused (logged): saving then throws fileNotSaved and reading fileNotFound.
    FileSaveHelper(std::string fileName, FileExtension fileExtension, std::string subDirectory,
                   SearchPathDirectory directory);

    /// Writes `dataForJson` as pretty-printed JSON, replacing the file as a whole. Throws
    /// Error(fileNotSaved).
    void saveFile(const Json& dataForJson) const;
    /// The whole file. Throws Error(fileNotFound) or Error(fileNotRead).
    std::string getData() const;

    SearchPathDirectory directory() const { return directory_; }
    const std::string& directoryPath() const { return directoryPath_; }
    const std::string& fileName() const { return fileName_; }
    /// The folder that holds the file: directoryPath + subDirectory.
    const std::string& filePath() const { return filePath_; }
    const std::string& fullyQualifiedPath() const { return fullyQualifiedPath_; }
    /// "/" + the subfolder given.
    const std::string& subDirectory() const { return subDirectory_; }

private:
    void createDirectory() const;

    SearchPathDirectory directory_;
    std::string directoryPath_;
    std::string fileName_;
    std::string filePath_;
    std::string fullyQualifiedPath_;
    std::string subDirectory_;
    bool allowed_ = true;
};

}  // namespace kartova
