#include "foundation/FileLocations.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kartova::foundation {

namespace fs = std::filesystem;

namespace {

enum Folder : std::size_t { kDocuments, kLibrary, kCaches, kTemporary, kFolderCount };

struct LocationState {
    std::mutex mutex;
    std::optional<fs::path> root;
    std::optional<fs::path> bundle;
    std::array<bool, kFolderCount> created{};  // folders made under the current root
};

// Never destroyed: stores flushed at exit still ask for their folders.
LocationState& locationState() {
    static auto* state = new LocationState;
    return *state;
}

fs::path defaultRoot() {
    if (const char* home = std::getenv("KARTOVA_HOME"); home && *home) return fs::path(home);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "kartova";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/kartova";
    return fs::temp_directory_path() / "kartova";
}

const fs::path& rootLocked(LocationState& state) {
    if (!state.root) state.root = defaultRoot();
    return *state.root;
}

fs::path folder(Folder which) {
    auto& state = locationState();
    std::lock_guard lock(state.mutex);
    const fs::path& root = rootLocked(state);
    fs::path path;
    switch (which) {
        case kDocuments: path = root / "Documents"; break;
        case kLibrary: path = root / "Library"; break;
        case kCaches: path = root / "Library" / "Caches"; break;
        case kTemporary: path = root / "tmp"; break;
        case kFolderCount: break;
    }
    if (!state.created[which]) {
        std::error_code ec;
        fs::create_directories(path, ec);
        state.created[which] = !ec;
    }
    return path;
}

fs::path executableFolder() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace

fs::path FileLocations::documents() { return folder(kDocuments); }
fs::path FileLocations::library() { return folder(kLibrary); }
fs::path FileLocations::caches() { return folder(kCaches); }
fs::path FileLocations::temporary() { return folder(kTemporary); }

fs::path FileLocations::bundleResources() {
    auto& state = locationState();
    std::lock_guard lock(state.mutex);
    if (!state.bundle) state.bundle = executableFolder() / "Resources";
    return *state.bundle;
}

void FileLocations::setRoot(const fs::path& root) {
    auto& state = locationState();
    std::lock_guard lock(state.mutex);
    state.root = root;
    state.created.fill(false);
}

void FileLocations::setBundleResources(const fs::path& folder) {
    auto& state = locationState();
    std::lock_guard lock(state.mutex);
    state.bundle = folder;
}

fs::path FileLocations::root() {
    auto& state = locationState();
    std::lock_guard lock(state.mutex);
    return rootLocked(state);
}

std::error_code writeFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode) {
    std::error_code ec;
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::create_directories(parent, ec);
    if (ec) return ec;

    std::string temp = (parent / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};

    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return std::error_code(error, std::generic_category());
    };
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail(errno);

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Durable before the rename, so a crash never leaves a renamed but empty file.
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return {error, std::generic_category()};
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return {error, std::generic_category()};
    }
    return {};
}

}  // namespace kartova::foundation
