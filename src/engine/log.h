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

// Replaces the calling thread's sink; an empty function restores the default (standard error). Returns
// the previous sink. Each thread has its own, so a game run on a worker thread (a simulation beside
// another) can quiet or collect its own lines without touching anyone else's.
LogSink set_log_sink(LogSink sink);

}  // namespace zel
