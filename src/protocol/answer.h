// Reading a game-server answer: one JSON value whose object keys keep the order of the answer text.
// Parsing never throws; a body over the size cap, nested too deep or not JSON is refused with a reason.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zel::protocol {

using Json = nlohmann::ordered_json;

struct AnswerLimits {
    std::size_t max_bytes = 1024 * 1024;
    int max_depth = 32;  // nesting of arrays and objects; the answers we know use two levels
};

struct AnswerParse {
    std::optional<Json> value;  // empty on error
    std::string error;
};

// A repeated key keeps its first place in the order and takes the last value given.
AnswerParse parse_answer(std::string_view body, const AnswerLimits& limits = {});

using KeyVisitor = std::function<void(std::string_view key, const Json& value)>;

// Hands every key of an answer to `visit` in answer order. An object gives its own keys (a value that is
// itself an object is handed over whole, not walked); an array walks each element in turn; anything
// else gives nothing.
void walk_answer(const Json& answer, const KeyVisitor& visit);

}  // namespace zel::protocol
