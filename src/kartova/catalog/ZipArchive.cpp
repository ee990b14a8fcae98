// Unpacking of catalogue archives: names, sizes and checksums checked, all or nothing.
#include "kartova/catalog/ZipArchive.hpp"

#include "kartova/util/Utilities.hpp"

#include <minizip/unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kartova {

namespace {

/// A zip entry name that stays inside the folder it is extracted to.
bool isSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    if (name.size() > 1 && name[1] == ':') return false;  // a drive letter
    std::size_t begin = 0;
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", begin), name.size());
        if (name.substr(begin, end - begin) == "..") return false;
        begin = end + 1;
    }
    return true;
}

struct ZipCloser {
    void operator()(void* file) const { unzClose(static_cast<unzFile>(file)); }
};

/// A fresh, empty folder beside `folder` (in its parent, so renames between them stay on one
/// volume), outside the names an archive's entries can take; removed with its content on
/// destruction.
class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& folder, std::string_view purpose) {
        std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + "." +
                                                       std::string(purpose) + "-XXXXXX"))
                                  .string();
        if (!mkdtemp(pattern.data())) {
            throw std::system_error(errno, std::generic_category(), "cannot make a folder beside " + folder.string());
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        if (error) Utilities::printError(error, "Remove unzip scratch folder");
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Moves every item of `staging` into `folder`, replacing the items of the same names. The
/// replaced items are first set aside in `backup`; when a move fails, the new items are taken
/// out and the set-aside ones put back, so the folder holds exactly what it held before.
void moveIntoPlace(const std::filesystem::path& staging, const std::filesystem::path& folder,
                   const std::filesystem::path& backup) {
    struct Move {
        std::filesystem::path destination;
        std::filesystem::path setAside;  // empty when nothing was replaced
        bool placed = false;
    };
    std::vector<Move> moves;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(staging)) {
            Move& move = moves.emplace_back();
            move.destination = folder / entry.path().filename();
            if (std::filesystem::exists(std::filesystem::symlink_status(move.destination))) {
                const auto setAside = backup / entry.path().filename();
                std::filesystem::rename(move.destination, setAside);
                move.setAside = setAside;
            }
            std::filesystem::rename(entry.path(), move.destination);
            move.placed = true;
        }
    } catch (...) {
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            std::error_code error;
            if (it->placed) std::filesystem::remove_all(it->destination, error);
            if (!it->setAside.empty()) std::filesystem::rename(it->setAside, it->destination, error);
            if (error) Utilities::printError(error, "Restore " + it->destination.filename().string() + " after a failed unzip");
        }
        throw;
    }
}

}  // namespace

void unzipArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                  const std::function<void(double)>& progress, const UnzipLimits& limits) {
    std::unique_ptr<void, ZipCloser> zip(unzOpen64(archive.c_str()));
    if (!zip) throw std::runtime_error("cannot open archive " + archive.filename().string());
    unzFile file = zip.get();

    // Every name and declared size is checked before anything is written: a bad entry fails
    // the whole archive.
    struct Entry {
        std::string name;
        std::uint64_t size = 0;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    int status = unzGoToFirstFile(file);
    for (; status == UNZ_OK; status = unzGoToNextFile(file)) {
        char name[4096];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            throw std::runtime_error("unreadable archive entry");
        }
        if (info.size_filename >= sizeof name || !isSafeEntryName(name)) {
            throw std::runtime_error("archive entry outside the target folder: " + std::string(name));
        }
        if (info.uncompressed_size > limits.maxEntryBytes) {
            throw std::runtime_error("archive entry " + std::string(name) + " unpacks to " +
                                     std::to_string(info.uncompressed_size) + " bytes, more than the limit of " +
                                     std::to_string(limits.maxEntryBytes));
        }
        total += info.uncompressed_size;
        if (total > limits.maxTotalBytes) {
            throw std::runtime_error("archive unpacks to more than the limit of " +
                                     std::to_string(limits.maxTotalBytes) + " bytes");
        }
        entries.push_back({name, info.uncompressed_size});
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) throw std::runtime_error("unreadable archive directory");
    const std::filesystem::path target = folder.has_filename() ? folder : folder.parent_path();
    const auto space = std::filesystem::space(target);
    if (total > space.available) {
        throw std::runtime_error("archive unpacks to " + std::to_string(total) + " bytes, more than the " +
                                 std::to_string(space.available) + " bytes free");
    }

    // Extract beside the folder and move into place only when every entry read whole, so a
    // truncated or damaged archive leaves the folder's previous files as they were.
    const ScratchFolder staging(target, "unzipping");
    std::vector<char> buffer(64 * 1024);
    std::size_t index = 0;
    for (status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file), ++index) {
        const Entry& entry = entries.at(index);
        const std::string& name = entry.name;
        const std::filesystem::path destination = staging.path() / name;
        if (name.back() == '/' || name.back() == '\\') {
            std::filesystem::create_directories(destination);
            continue;
        }
        std::filesystem::create_directories(destination.parent_path());
        if (unzOpenCurrentFile(file) != UNZ_OK) throw std::runtime_error("cannot read entry " + name);
        std::ofstream out(destination, std::ios::binary | std::ios::trunc);
        std::uint64_t written = 0;
        int read = 0;
        while ((read = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            written += static_cast<std::uint64_t>(read);
            if (written > entry.size) break;
            out.write(buffer.data(), read);
        }
        const int closed = unzCloseCurrentFile(file);
        // The reader checks the checksum only once the declared size has been read, so an entry
        // whose data ends early would otherwise pass as a short file.
        if (read < 0 || closed != UNZ_OK || !out || written != entry.size) {
            throw std::runtime_error("damaged archive entry " + name);
        }
        if (progress) progress(static_cast<double>(index + 1) / static_cast<double>(entries.size()));
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) throw std::runtime_error("unreadable archive directory");
    const ScratchFolder backup(target, "replaced");
    moveIntoPlace(staging.path(), target, backup.path());
}

}  // namespace kartova
