#include "FuzzTarget.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

namespace kartova::fuzz {

namespace {

// Never destroyed: the clean-up below runs from atexit, after the ordinary statics are gone.
const std::filesystem::path* fuzzScratchFolder = nullptr;

void removeFuzzScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(*fuzzScratchFolder, error);
}

}  // namespace

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path& folder = []() -> const std::filesystem::path& {
        std::string pattern = (std::filesystem::temp_directory_path() / "kartova-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        fuzzScratchFolder = new std::filesystem::path(pattern);
        std::atexit(removeFuzzScratchFolder);
        return *fuzzScratchFolder;
    }();
    return folder;
}

}  // namespace kartova::fuzz
