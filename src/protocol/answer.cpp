/*
 * Turns the text of an answer into an ordered JSON value and hands its keys to a visitor.
 * parse_answer runs the cheap checks first: the byte count, then a bracket scan that allocates
 * nothing, and only then the real parse. A check that fails returns at once with `error` set and
 * `value` empty. walk_answer then recurses through arrays and stops at the first object on each
 * path.
 */
#include "protocol/answer.h"

namespace zel::protocol {

namespace {

// Measured before parsing so that a hostile body never builds a deep tree. Brackets inside strings do
// not count; the parser itself rejects anything that is not JSON.
bool nesting_within(std::string_view body, int max_depth) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : body) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Refused on the opening bracket itself: with a limit of 2, "[{}]" reaches depth 2 and
            // passes, while "[[[" fails at its third byte.
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

void walk(const Json& v, const KeyVisitor& visit, int depth) {
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) visit(key, value);
    } else if (v.is_array() && depth < 64) {
        // `depth` counts arrays only, since objects are not entered; an array met at depth 64 is
        // skipped silently.
        for (const auto& element : v) walk(element, visit, depth + 1);
    }
}

}  // namespace

AnswerParse parse_answer(std::string_view body, const AnswerLimits& limits) {
    AnswerParse r;
    if (body.size() > limits.max_bytes) {
        r.error = "answer of " + std::to_string(body.size()) + " bytes is over the limit of " +
                  std::to_string(limits.max_bytes);
        return r;
    }
    if (!nesting_within(body, limits.max_depth)) {
        r.error = "answer is nested deeper than " + std::to_string(limits.max_depth) + " levels";
        return r;
    }
    Json v = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded()) {
        r.error = "answer is not JSON";
        return r;
    }
    r.value = std::move(v);
    return r;
}

void walk_answer(const Json& answer, const KeyVisitor& visit) {
    walk(answer, visit, 0);
}

}  // namespace zel::protocol
