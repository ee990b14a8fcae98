// Runs one harness over files and folders of inputs, once each, outside libFuzzer:
//     fuzz_replay <harness> <file or folder>...
// CTest runs it over each harness's seed corpus, so the inputs that once broke a parser keep
// being tried by every build.
#include "FuzzTarget.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kartova::fuzz {

namespace {

struct Target {
    RunOne run = nullptr;
    Initialize initialize = nullptr;
};

std::map<std::string, Target, std::less<>>& targets() {
    static std::map<std::string, Target, std::less<>> all;
    return all;
}

}  // namespace

bool registerTarget(std::string_view name, RunOne run, Initialize initialize) {
    targets()[std::string(name)] = Target{run, initialize};
    return true;
}

}  // namespace kartova::fuzz

int main(int argc, char** argv) {
    using kartova::fuzz::targets;
    const auto usage = [] {
        std::fprintf(stderr, "usage: fuzz_replay <harness> <file or folder>...\nharnesses:");
        for (const auto& [name, target] : targets()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    };
    if (argc < 3) return usage();
    const auto found = targets().find(std::string_view(argv[1]));
    if (found == targets().end()) return usage();

    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            }
        } else if (std::filesystem::is_regular_file(path)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "fuzz_replay: no such input %s\n", path.c_str());
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz_replay: no inputs\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());

    if (found->second.initialize) found->second.initialize();
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", input.c_str(), bytes.size());
        std::fflush(stdout);
        found->second.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu inputs ran\n", argv[1], inputs.size());
    return 0;
}
