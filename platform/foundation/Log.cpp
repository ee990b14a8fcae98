#include "foundation/Log.hpp"

#include <cstdio>
#include <memory>
#include <utility>
#include <mutex>
#include <string>

namespace kartova::foundation {

namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<const LogSink> sink;  // null: stderr
};

// Never destroyed: objects torn down at exit may still log.
LogState& logState() {
    static auto* state = new LogState;
    return *state;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "debug";
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "?";
}

void writeToStderr(LogLevel level, std::string_view message) {
    // One write per line so lines from several threads do not interleave.
    std::string line;
    line.reserve(message.size() + 12);
    line.append("[").append(levelName(level)).append("] ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void log(LogLevel level, std::string_view message) {
    std::shared_ptr<const LogSink> sink;
    {
        auto& state = logState();
        std::lock_guard lock(state.mutex);
        sink = state.sink;
    }
    // The sink runs outside the lock: it may log or replace itself.
    if (sink) {
        (*sink)(level, message);
    } else {
        writeToStderr(level, message);
    }
}

LogSink setLogSink(LogSink sink) {
    auto next = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    std::shared_ptr<const LogSink> previous;
    {
        auto& state = logState();
        std::lock_guard lock(state.mutex);
        previous = std::exchange(state.sink, std::move(next));
    }
    return previous ? *previous : LogSink{};
}

}  // namespace kartova::foundation
