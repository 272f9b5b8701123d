// Any bytes as a game-server answer: the reader, the walk and every value form, the form decoder and
// the redaction of a body, then the client's dispatcher for each kind of request. None of it may crash,
// hang, leak or trip a sanitizer, whatever arrives. The same bytes, cut at zero bytes into names and
// values, make a form that the server's decoder must read back exactly as the client encoded it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/answer_fuzz_entry.h"
#include "engine/log.h"
#include "protocol/answer.h"
#include "protocol/answer_value.h"
#include "protocol/form.h"
#include "protocol/redact.h"
#include "protocol/wire_date.h"

namespace {

void read_every_form(const zel::protocol::Json& v) {
    using namespace zel::protocol;
    (void)read_text(v);
    (void)read_text_int(v);
    (void)read_text_int64(v);
    (void)read_text_decimal(v);
    (void)read_number_int(v);
    (void)read_number_int64(v);
    (void)read_number_decimal(v);
    (void)read_truth(v);
    if (auto text = read_text(v)) {
        if (auto d = parse_wire_date(*text)) (void)format_wire_date(*d);
    }
}

// Client encoder against both decoders: what one side writes, the other reads field for field.
void check_form_round_trip(std::string_view bytes) {
    zel::protocol::Form form;
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= bytes.size() && parts.size() < 64) {
        const std::size_t end = std::min(bytes.find('\0', pos), bytes.size());
        parts.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) form.add(parts[i], parts[i + 1]);
    const std::string body = zel::protocol::encode_form(form);

    auto ours = zel::protocol::decode_form(body, {.max_bytes = body.size(), .max_fields = 64});
    if (!ours.form || !(*ours.form == form)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The dispatcher reports every refused key; a line per input would drown the fuzzer's own output.
    zel::set_log_sink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    auto answer = zel::protocol::parse_answer(body);
    if (answer.value) {
        zel::protocol::walk_answer(
            *answer.value, [](std::string_view, const zel::protocol::Json& v) { read_every_form(v); });
    }
    (void)zel::protocol::decode_form(body);
    (void)zel::protocol::redacted_body(body);
    (void)zel::fuzz_answer(body);
    check_form_round_trip(body);
    return 0;
}
