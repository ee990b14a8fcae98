#include "kartova/common/DebugPrint.hpp"

#include <atomic>

namespace kartova {

namespace {

std::atomic<bool>& flag() {
    static std::atomic<bool> enabled{false};
    return enabled;
}

}  // namespace

bool debugPrintEnabled() {
    return flag().load();
}

void setDebugPrintEnabled(bool enabled) {
    flag().store(enabled);
}

}  // namespace kartova
