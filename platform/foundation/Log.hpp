#pragma once

#include <functional>
#include <string_view>

namespace kartova::foundation {

/// The platform layer's diagnostics. The system's own print helpers sit on top of this; tests
/// replace the sink to read what was logged. Never pass secrets (tokens, codes, passwords).
enum class LogLevel { debug, info, warning, error };

using LogSink = std::function<void(LogLevel, std::string_view message)>;

/// Writes one line. The default sink prints to stderr; thread-safe.
void log(LogLevel level, std::string_view message);
/// Replaces the sink (nullptr restores stderr). Returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace kartova::foundation
