// What an endpoint's handler is given: the open transaction, the posted form, the server's time and
// the authenticated account (0 for account creation). Handlers live in endpoints_*.cpp.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/form.h"
#include "server/game_service.h"
#include "server/rules/numbers.h"
#include "server/standings_boards.h"
#include "server/storage/database.h"

namespace zel::server {

using Answer = nlohmann::ordered_json;

struct EndpointCall {
    Transaction& tx;
    const protocol::Form& form;
    std::int64_t now = 0;
    std::int64_t account = 0;
    std::string_view token;
    const ServiceOptions& options;
    std::vector<std::string>* notes = nullptr;  // diagnostics, written after the transaction
    bool maintenance = false;                   // the switch as the transaction saw it
    // What a two-part endpoint's writing part hands to its reading part.
    Answer carry = Answer::object();
    Dialect dialect = Dialect::Sqlite;  // of the database: where one statement can do two steps' work

    void note(std::string line) const {
        if (notes) notes->push_back(std::move(line));
    }
    bool has(std::string_view name) const { return form.get(name).has_value(); }
    // A form field as text ("" when absent), or cut to `max` bytes.
    std::string field(std::string_view name) const { return std::string(form.get(name).value_or("")); }
    // A text the player typed, kept as valid UTF-8 (see player_text) of at most `max` bytes.
    std::string text(std::string_view name, std::size_t max) const;
};

using Handler = Answer (*)(EndpointCall&);

// What the reading part of an endpoint that writes little and reads much is given: it runs after the
// writing part's commit, outside any transaction (it opens one only if it must), beside other readers
// instead of holding the write lock, and completes the answer the writing part began.
struct AfterCommitCall {
    Database& db;
    StandingsBoards& boards;
    const Answer& carry;  // what the writing part handed on
    std::int64_t now = 0;
    std::int64_t account = 0;
    const ServiceOptions& options;
};
using Finisher = Answer (*)(AfterCommitCall&, Answer&& begun);

Answer user_ini(EndpointCall& call);
Answer userpaid(EndpointCall& call);
Answer newdata(EndpointCall& call);
Answer user_rank(EndpointCall& call);
Answer user_rank_standings(AfterCommitCall& call, Answer&& begun);
Answer test_debug(EndpointCall& call);
Answer tier_log_intent(EndpointCall& call);
Answer tier_log(EndpointCall& call);
Answer validator_code(EndpointCall& call);
Answer user_face(EndpointCall& call);
Answer share_facebook(EndpointCall& call);
Answer gift_send(EndpointCall& call);
Answer push_claim(EndpointCall& call);
Answer push_id(EndpointCall& call);
Answer gift_inbox(EndpointCall& call);

// What a Facebook link pays once per Facebook id, and how many friends one player may gift a day.
inline constexpr std::int64_t kFirstLoginBonus = 10000;
inline constexpr std::int64_t kGiftsPerDay = 50;
// 1 to 32 decimal digits: a Facebook id as the server takes it.
bool facebook_id_text(std::string_view text);

// Shared by answers: the server's date and the maintenance switch.
void add_hoy(Answer& answer, std::int64_t now);
bool in_maintenance(Transaction& tx);
// Whether `token` is one of the account's live tokens.
bool token_matches(Transaction& tx, std::int64_t account, std::string_view token);
// The same with the token's SHA-256 already taken (lowercase hex).
bool digest_matches(Transaction& tx, std::int64_t account, std::string_view digest);

}  // namespace zel::server
