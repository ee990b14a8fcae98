#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace kartova {

/// One line on the standard debug output (not the log): the items separated by one space.
template <class... Items>
void debugPrint(const Items&... items) {
    std::ostringstream line;
    bool first = true;
    ((line << (first ? "" : " ") << items, first = false), ...);
    line << '\n';
    const auto text = line.str();
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace kartova
