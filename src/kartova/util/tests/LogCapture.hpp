#pragma once

#include "kartova/util/Utilities.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace kartova::test {

/// Collects the lines written through Utilities' log while it lives.
class LogCapture {
public:
    LogCapture() {
        previous_ = Utilities::setPrintSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~LogCapture() { Utilities::setPrintSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Utilities::PrintSink previous_;
};

}  // namespace kartova::test
