/*
 * Applies the social parts of a server answer to the player's store: the Facebook bonus and unlink
 * confirmations, the gifts received and the confirmation of gifts sent. A caller finds its keys
 * with is_social_answer_key and passes each value to apply_social_answer, which picks the handler.
 * A handler returns false, with the store untouched, when the value has the wrong form. The hooks
 * are called after the store is updated, so a listener reads the new state.
 */
#include "client/social_answers.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "protocol/answer_keys.h"
#include "services/rules/social_rules.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

// More than this in one answer is not read: the rest comes with the next intake.
constexpr std::size_t kMaxGiftsPerAnswer = 100;

bool apply_bonus(PrefStore& store, const AnswerJson& value) {
    const auto v = answer_int_number(value, protocol::key::kFbBonus);
    if (!v) return false;
    // Coins are paid only in state 2 and for a positive number. Any readable answer then clears
    // the state, so a repeated answer does not pay again.
    const int waiting = store.get(keys::FB_LINK_WAIT);
    // The coins are the game's own figure; the server only says whether this account has them.
    if (waiting == 2 && *v > 0) {
        add_to_balance(store, social::kFirstLoginBonus);
        log_line("facebook: first-login bonus of " + std::to_string(social::kFirstLoginBonus) + " paid");
    }
    if (waiting != 0) store.erase(keys::FB_LINK_WAIT);
    return true;
}

bool apply_unlinked(PrefStore& store, const AnswerJson& value) {
    // Only the presence of a readable number matters; its value is not used.
    if (!answer_int_number(value, protocol::key::kFbUnlinked)) return false;
    store.erase(keys::FB_UNLINK_WAIT);
    return true;
}

bool apply_gifts(PrefStore& store, ClientHooks& hooks, const AnswerJson& value) {
    if (!value.is_array()) {
        log_line("server answer: \"GIFTS\" ignored: not an array");
        return false;
    }
    std::vector<social::WaitingGift> listed;
    for (const AnswerJson& g : value) {
        if (listed.size() == kMaxGiftsPerAnswer) break;
        if (!g.is_object()) continue;
        const auto id = g.find(std::string(protocol::key::kGiftId));
        const auto from = g.find(std::string(protocol::key::kGiftFrom));
        if (id == g.end() || from == g.end() || !id->is_number_integer() || !from->is_string()) {
            log_line("server answer: a gift without a number id and a sender text was left out");
            continue;
        }
        listed.push_back({id->get<std::int64_t>(), from->get<std::string>()});
    }
    // Held in 64 bits like the gift ids. new_gifts receives it along with the list, and it is
    // stored again below.
    std::int64_t last = store.get(keys::GIFT_LAST_ID);
    const std::vector<social::WaitingGift> fresh = social::new_gifts(std::move(listed), last);
    const int total = store.get(keys::GIFT_TOTAL);
    int added = 0;
    for (const social::WaitingGift& g : fresh) {
        // Sender slots continue from the stored total: with a total of 5, three new gifts fill
        // slots 5, 6 and 7 and the total becomes 8. The loop ends early if there is no key for a
        // slot.
        auto key = keys::gift_sender(total + added);
        if (!key) break;
        store.set(*key, g.from);
        ++added;
    }
    // The stored id has 32 bits; a larger one is not written, since the cast would change it.
    if (last <= INT32_MAX) store.set(keys::GIFT_LAST_ID, static_cast<std::int32_t>(last));
    if (added > 0) {
        store.set(keys::GIFT_TOTAL, total + added);
        hooks.gifts_changed();
    }
    return true;
}

bool apply_sent(PrefStore& store, ClientHooks& hooks, const AnswerJson& value) {
    const auto v = answer_int_number(value, protocol::key::kGiftSent);
    if (!v) return false;
    // Sent for today whatever the count: the server refuses more until tomorrow anyway.
    store.set(keys::V0037, 1);
    hooks.gifts_changed();
    return true;
}

}  // namespace

// Keep these keys in step with the branches of apply_social_answer, which returns false for a key
// it does not handle.
bool is_social_answer_key(std::string_view key) {
    return key == protocol::key::kFbBonus || key == protocol::key::kFbUnlinked ||
           key == protocol::key::kGifts || key == protocol::key::kGiftSent;
}

bool apply_social_answer(PrefStore& store, ClientHooks& hooks, const AnswerJson& value,
                         std::string_view key) {
    if (key == protocol::key::kFbBonus) return apply_bonus(store, value);
    if (key == protocol::key::kFbUnlinked) return apply_unlinked(store, value);
    if (key == protocol::key::kGifts) return apply_gifts(store, hooks, value);
    if (key == protocol::key::kGiftSent) return apply_sent(store, hooks, value);
    return false;
}

}  // namespace zel
