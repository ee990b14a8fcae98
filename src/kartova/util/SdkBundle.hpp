#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The SDK's own images, pages and resources, compiled into the library (not the host
// application's files).
namespace kartova::sdkbundle {

struct Entry {
    std::string_view fileName;  // "name.png", "name@2x.png", "name@3x.png", "page.html", "name.json"
    std::span<const std::uint8_t> bytes;
};

/// Every bundled file, sorted by file name.
const std::vector<Entry>& entries();

}  // namespace kartova::sdkbundle
