#pragma once

#include <cstdint>
#include <string>

namespace kartova::demo {

/// A product's packshot as PNG bytes, `pixels` square: a package in its brand's colour (a box
/// for items, measure 0; a bag for weighed goods, 1; a bottle for liquids, 2) with the name and
/// brand on its label; with `shadow`, the package's grey silhouette. Any thread.
std::string packshotPng(const std::string& name, const std::string& brand, std::int64_t measure, int pixels,
                        bool shadow);

}  // namespace kartova::demo
