#include "ui/text/Bidi.hpp"

namespace kartova::ui {

std::string leftToRightIsolate(std::string_view run) {
    if (run.empty()) return {};
    return "\u2066" + std::string(run) + "\u2069";
}

}  // namespace kartova::ui
