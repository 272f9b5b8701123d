/*
 * Names failures for messages and checks headers before they are sent. A header passes only with a
 * non-empty name of ASCII letters, digits, '-', '_' or '.', and a value free of the characters
 * refused below.
 */
#include "net/http_client.h"

namespace zel::net {

std::string_view failure_name(Failure f) {
    switch (f) {
        case Failure::none:
            return "none";
        case Failure::connect:
            return "no connection";
        case Failure::timed_out:
            return "timed out";
        case Failure::http_status:
            return "HTTP error status";
        case Failure::too_large:
            return "answer too large";
        case Failure::broken:
            return "broken answer";
        case Failure::refused:
            return "request refused";
    }
    return "unknown";
}

bool header_is_safe(const Header& h) {
    if (h.name.empty()) return false;
    for (char c : h.name) {
        const bool token = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!token) return false;
    }
    // A line break in the value would end the header early and let the rest read as another
    // header.
    for (char c : h.value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

}  // namespace zel::net
