// The answer dispatcher of the game-server client: every answer, whatever request it answers, is walked
// key by key in the order the server wrote them (an array's objects in turn) and each known key applied;
// an unknown key is ignored, so the server may send any key with any answer.
//
// One key set serves every answer: a coupon result, the paid total, a restore or maintenance is applied
// whatever the screen shows; whether the tournament panel is active only decides what it redraws. The
// account id (and its credential) are taken only from the account-creation answer and only while the
// device has no account yet. A value in the wrong form is refused with a diagnostic line and the other
// keys still apply.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/answer_value.h"
#include "client/client_hooks.h"
#include "state/pref_store.h"
#include "tournament/torneo_ranking.h"

namespace zel {

// Which request an answer belongs to, where that changes what it may do.
enum class AnswerOf { Other, AccountCreation, RankUpload, PurchaseReport, PushClaim };

class AnswerDispatcher {
public:
    AnswerDispatcher(PrefStore& store, ClientHooks& hooks) : store_(store), hooks_(hooks) {}

    void set_panel(TORNEO_RANKING* panel) { panel_ = panel; }
    // Told of every purchase the server acknowledged ("PURCHASE_OK" or "PURCHASE_SEEN").
    void set_purchase_ack(std::function<void(const std::string& transaction)> ack) { ack_ = std::move(ack); }
    // Told of a push claim's answer: the coins and tickets it is worth and whether it is to be paid now
    // (false: it was paid to another try). Only answers to a claim carry it.
    using PushClaimAnswer =
        std::function<void(const std::string& claim, std::int64_t cash, std::int64_t tickets, bool pay)>;
    void set_push_claim(PushClaimAnswer told) { push_claim_ = std::move(told); }

    // Parses an answer body and walks it. False, with a diagnostic line and nothing changed, when the body
    // is not one JSON value, or is too large or nested too deeply.
    bool dispatch(std::string_view body, AnswerOf from = AnswerOf::Other);
    // Walks a parsed answer; then takes the restore cover down and reloads the slot scene when the answer
    // restored values.
    void accessData(const AnswerJson& answer, AnswerOf from = AnswerOf::Other);
    // Applies one key.
    void accessData2(const AnswerJson& value, std::string_view key, AnswerOf from = AnswerOf::Other);

    // What the last dispatched answer did.
    struct Outcome {
        bool account_created = false;    // "ID_USER" was taken
        bool rank_points_taken = false;  // "RESTAR" was applied
        int keys_refused = 0;            // known keys whose value was refused
    };
    const Outcome& outcome() const { return outcome_; }

    // The client's fields that answers fill.
    std::int32_t CODE_VALOR = 0;
    std::string TITULO_OPEN, MENSAJE_OPEN;
    std::string TITULO_TORNEO;
    std::int32_t MULTI_TORNEO = 0;
    std::int32_t MIN_TORNEO = 0;
    std::string NAME_NOW;
    std::int32_t MULTI_NOW = 0;

private:
    void walk(const AnswerJson& v, AnswerOf from);
    bool apply_key(const AnswerJson& value, std::string_view key, AnswerOf from);
    bool apply_rank_key(const AnswerJson& value, std::string_view key);
    bool apply_tournament_key(const AnswerJson& value, std::string_view key);
    bool apply_message_key(const AnswerJson& value, std::string_view key);
    bool apply_account_key(const AnswerJson& value, std::string_view key, AnswerOf from);
    bool apply_push_key(const AnswerJson& value, std::string_view key, AnswerOf from);
    void redraw_panel();
    void refused() { ++outcome_.keys_refused; }

    PrefStore& store_;
    ClientHooks& hooks_;
    TORNEO_RANKING* panel_ = nullptr;
    std::function<void(const std::string&)> ack_;
    PushClaimAnswer push_claim_;
    std::int64_t push_cash_ = 0, push_tickets_ = 0;  // of the claim this answer names next
    Outcome outcome_;
    bool restore_cover_ = false;
    bool token_allowed_ = false;  // "TOKEN" follows the "ID_USER" just taken
};

}  // namespace zel
