#include "FuzzTarget.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

namespace kartova::fuzz {

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kartova-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(scratchFolder(), error);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace kartova::fuzz
