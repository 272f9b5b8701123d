// A way into the answer dispatcher for the fuzzer: any bytes, taken as the answer to each kind of request
// in turn, against an empty store, a tournament panel and screens that do nothing. Whatever the bytes, it
// must return without a crash, a hang or a sanitizer report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/client_hooks.h"

namespace zel {

// Dispatches `answer` with `hooks` (the do-nothing ones when null); returns how many keys were refused.
int fuzz_answer(std::string_view answer, ClientHooks* hooks = nullptr);

}  // namespace zel
