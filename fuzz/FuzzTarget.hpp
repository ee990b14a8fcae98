#pragma once

// One harness per parser of outside input. Each harness file keeps its helpers in a namespace
// <name>_harness (the replay program compiles the harnesses together in unity batches) and ends
// with KARTOVA_FUZZ_TARGET(name, name_harness::run, init): under libFuzzer (the fuzz preset)
// that defines the libFuzzer entry points; in the ordinary build it registers the harness with
// the replay program, which CTest runs over the harness's seed corpus.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kartova::fuzz {

using RunOne = int (*)(const std::uint8_t* data, std::size_t size);
using Initialize = void (*)();

/// Registers a harness for the replay program; returns true.
bool registerTarget(std::string_view name, RunOne run, Initialize initialize);

/// A fresh folder for this process's files (made once, removed at exit); the harnesses keep
/// the application's documents and bundle in it.
const std::filesystem::path& scratchFolder();

/// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kartova::fuzz

#ifdef KARTOVA_LIBFUZZER
#define KARTOVA_FUZZ_TARGET(name, run, initialize)                                           \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                     \
        ::kartova::fuzz::Initialize init = initialize;                                       \
        if (init) init();                                                                    \
        return 0;                                                                            \
    }                                                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {      \
        return run(data, size);                                                              \
    }
#else
#define KARTOVA_FUZZ_TARGET(name, run, initialize) \
    static const bool kartovaFuzzRegistered_##name = ::kartova::fuzz::registerTarget(#name, run, initialize);
#endif
