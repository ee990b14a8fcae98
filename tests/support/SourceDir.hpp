#pragma once

#include <filesystem>

namespace kartova::test {

/// The checkout's top folder, where tests find fixtures. Only the test main is compiled with the
/// path, so a compiler cache serves every other test file to any checkout.
std::filesystem::path sourceDir();

}  // namespace kartova::test
