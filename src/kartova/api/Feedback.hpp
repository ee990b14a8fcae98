#pragma once

#include <cstdint>
#include <string>

namespace kartova {

/// The short feedback of the review prompt: the rating chosen and the text typed.
struct Feedback {
    std::int64_t rate = 0;
    std::string text;
};

}  // namespace kartova
