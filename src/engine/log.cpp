/*
 * Sends each line to the calling thread's sink, or to standard error when none is set.
 */
#include "engine/log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace zel {
namespace {

LogSink& sink() {
    thread_local LogSink s;
    return s;
}

}  // namespace

void log_line(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    // The explicit length matters: a string_view need not be null-terminated.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink set_log_sink(LogSink s) {
    return std::exchange(sink(), std::move(s));
}

}  // namespace zel
