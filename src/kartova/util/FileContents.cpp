#include "kartova/util/FileContents.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace kartova {

std::error_code readFileContents(const std::filesystem::path& path, std::string& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return {errno, std::generic_category()};
    bytes.clear();
    // A file of a known size is read in one read straight into the text (a catalogue file is
    // megabytes: no copy through a buffer, no regrowth); whatever follows, or a file of unknown
    // size, a buffer at a time.
    std::error_code unknown;
    const auto size = std::filesystem::file_size(path, unknown);
    if (!unknown && size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    }
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, count);
    // Reading a directory opens fine on Linux and fails here with EISDIR.
    if (std::ferror(file.get())) return {errno ? errno : EIO, std::generic_category()};
    return {};
}

}  // namespace kartova
