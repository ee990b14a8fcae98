#include "security/PrivateFolder.hpp"

#include "foundation/FileLocations.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kartova::security::detail {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

std::error_code lastError() { return {errno, std::generic_category()}; }

// Closes the descriptor on every path out.
struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int value) : fd(value) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Works on the opened descriptor so a path swapped between the checks and the chmod cannot be
// used to loosen someone else's file.
std::error_code tighten(int fd, mode_t wanted) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return lastError();
    if (info.st_uid != ::geteuid()) return std::make_error_code(std::errc::permission_denied);
    if ((info.st_mode & 07777) != wanted && ::fchmod(fd, wanted) != 0) return lastError();
    return {};
}

}  // namespace

std::error_code ensurePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), kFolderMode) != 0) {
        if (errno == ENOENT) {
            std::error_code ec;
            fs::create_directories(folder.parent_path(), ec);
            if (ec) return ec;
            if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return lastError();
        } else if (errno != EEXIST) {
            return lastError();
        }
    }
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd < 0) return lastError();
    return tighten(dir.fd, kFolderMode);
}

FileContents readPrivateFile(const fs::path& path) {
    FileContents result;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno != ENOENT) result.error = lastError();
        return result;
    }
    if (auto ec = tighten(file.fd, kFileMode)) {
        result.error = ec;
        return result;
    }
    std::string bytes;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            result.error = lastError();
            return result;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    result.bytes = std::move(bytes);
    return result;
}

std::error_code writePrivateFile(const fs::path& path, std::string_view bytes) {
    // The folder may have been removed since start-up (a user-data wipe); recreate it as private.
    if (auto ec = ensurePrivateFolder(path.parent_path())) return ec;
    return foundation::writeFileAtomically(path, bytes, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace kartova::security::detail
