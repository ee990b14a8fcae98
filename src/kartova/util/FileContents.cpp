#include "kartova/util/FileContents.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace kartova {

std::error_code readFileContents(const std::filesystem::path& path, std::string& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return {errno, std::generic_category()};
    bytes.clear();
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, count);
    // Reading a directory opens fine on Linux and fails here with EISDIR.
    if (std::ferror(file.get())) return {errno ? errno : EIO, std::generic_category()};
    return {};
}

}  // namespace kartova
