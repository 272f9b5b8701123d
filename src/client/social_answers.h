// The answer keys of the Facebook link and of gifts: the first-login bonus the server grants, a logout
// the server confirmed, the gifts waiting for the player, and the gifts sent today.
#pragma once

#include <string_view>

#include "client/answer_value.h"
#include "client/client_hooks.h"
#include "state/pref_store.h"

namespace zel {

// True for "FB_BONUS", "FB_UNLINKED", "GIFTS" and "GIFT_SENT".
bool is_social_answer_key(std::string_view key);
// Applies one of them; false (with a diagnostic line, nothing changed) when its value is refused.
bool apply_social_answer(PrefStore& store, ClientHooks& hooks, const AnswerJson& value, std::string_view key);

}  // namespace zel
