// Diagnostic lines: the one place where the game and the engine report what happened at the edges
// (bad stored values, failed requests, store trouble). The platform installs the sink; by default lines
// go to standard error. Never pass a secret to log_line.
#pragma once

#include <functional>
#include <string_view>

namespace zel {

using LogSink = std::function<void(std::string_view line)>;

// Writes one diagnostic line (no trailing newline needed).
void log_line(std::string_view line);

// Replaces the sink; an empty function restores the default (standard error). Returns the previous sink.
LogSink set_log_sink(LogSink sink);

}  // namespace zel
