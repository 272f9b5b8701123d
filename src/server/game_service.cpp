#include "server/game_service.h"

#include <utility>

#include "protocol/answer_keys.h"
#include "protocol/endpoints.h"
#include "protocol/form.h"
#include "protocol/wire_date.h"
#include "server/credentials.h"
#include "server/endpoint_call.h"
#include "server/rules/player_text.h"
#include "server/server_state.h"

namespace zel::server {
namespace {

struct Route {
    std::string_view name;
    Handler handler;
    bool needs_account;
    TransactionMode mode;
    Finisher finish = nullptr;
};

const Route routes[] = {
    {protocol::kUserIni, user_ini, false, TransactionMode::ReadWrite},
    {protocol::kUserPaid, userpaid, true, TransactionMode::ReadOnly},
    {protocol::kNewData, newdata, true, TransactionMode::ReadWrite},
    {protocol::kUserRank, user_rank, true, TransactionMode::ReadWrite, user_rank_standings},
    {protocol::kTestDebug, test_debug, true, TransactionMode::ReadWrite},
    {protocol::kTierLogIntent, tier_log_intent, true, TransactionMode::ReadWrite},
    {protocol::kTierLog, tier_log, true, TransactionMode::ReadWrite},
    {protocol::kValidatorCode, validator_code, true, TransactionMode::ReadWrite},
    {protocol::kUserFace, user_face, true, TransactionMode::ReadWrite},
    {protocol::kShareFacebook, share_facebook, true, TransactionMode::ReadWrite},
    {protocol::kGiftSend, gift_send, true, TransactionMode::ReadWrite},
    {protocol::kPushClaim, push_claim, true, TransactionMode::ReadWrite},
    {protocol::kPushId, push_id, true, TransactionMode::ReadWrite},
    {protocol::kGiftInbox, gift_inbox, true, TransactionMode::ReadWrite},
};

const Route* find_route(std::string_view endpoint) {
    for (const Route& r : routes) {
        if (endpoint == r.name) return &r;
    }
    return nullptr;
}

}  // namespace

std::string EndpointCall::text(std::string_view name, std::size_t max) const {
    return player_text(field(name), max);
}

void add_hoy(Answer& answer, std::int64_t now) {
    answer[std::string(protocol::key::kHoy)] = protocol::format_wire_date(protocol::wire_date_from_unix(now));
}

bool in_maintenance(Transaction& tx) {
    return setting_int(tx, setting_names::maintenance, 0) != 0;
}

// Checks a token against the account's live ones; every stored digest is compared in full.
bool token_matches(Transaction& tx, std::int64_t account, std::string_view token) {
    if (!is_hex(token, 64)) return false;
    return digest_matches(tx, account, sha256_hex(token));
}

bool digest_matches(Transaction& tx, std::int64_t account, std::string_view digest) {
    bool found = false;
    for (const Row& row : tx.exec("SELECT token_hash FROM account_token WHERE account_id = ?", {account})) {
        if (same_digest(row.text_at(0), digest)) found = true;
    }
    return found;
}

namespace {

// The account's token check and the server's moment in one statement: every request with an account
// asks both first, and on a database over the network each statement is a round trip.
struct Admission {
    bool authorized = false;
    ServerMoment moment;
};

// `digest` is the token's SHA-256 (lowercase hex), empty for a token that is not one.
Admission admit(Transaction& tx, std::int64_t account, std::string_view digest) {
    // The settings as three lookups (a list, name IN ..., would cost SQLite a temporary table for it).
    Rows rows = tx.exec(
        "SELECT 0, token_hash, NULL, NULL FROM account_token WHERE account_id = ? UNION ALL SELECT 1, "
        "(SELECT "
        "value FROM server_setting WHERE name = ?), (SELECT value FROM server_setting WHERE name = ?), "
        "(SELECT value FROM server_setting WHERE name = ?)",
        {account, std::string(setting_names::clock_frozen_at), std::string(setting_names::clock_offset),
         std::string(setting_names::maintenance)});
    Admission out;
    for (const Row& row : rows) {
        if (row.int_at(0) == 1) {
            out.moment = moment_of(row, 1);
        } else if (!digest.empty() && equal_in_constant_time(row.text_at(1), digest)) {
            out.authorized = true;
        }
    }
    return out;
}

}  // namespace

GameService::GameService(Database& db, ServiceOptions options)
    : db_(db), options_(std::move(options)), boards_(options_.standings_refresh) {}

const std::vector<std::string>& GameService::endpoints() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Route& r : routes) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

void GameService::note(std::string_view line) const {
    if (options_.log) options_.log(line);
}

Reply GameService::handle(std::string_view endpoint, std::string_view body, std::string_view token) {
    const Route* route = find_route(endpoint);
    if (!route) return {404, "no such endpoint"};
    protocol::FormDecode decoded = protocol::decode_form(body);
    if (!decoded.form) {
        note(std::string(endpoint) + ": " + decoded.error);
        return {400, decoded.error};
    }
    const protocol::Form* form = &*decoded.form;
    if (!equal_in_constant_time(form->get("PASW").value_or(""), options_.pasw)) {
        note(std::string(endpoint) + ": wrong shared secret");
        return {403, "forbidden"};
    }
    std::int64_t account = 0;
    if (route->needs_account) {
        auto id = parse_integer(form->get("ID_USER").value_or(""));
        if (!id || *id <= 0) {
            note(std::string(endpoint) + ": no account id");
            return {401, "unauthorized"};
        }
        account = *id;
    }
    std::vector<std::string> notes;
    Answer answer;
    Answer carry;
    std::int64_t now = 0;
    bool authorized = true;
    // Hashed before the transaction: writes run one at a time, so what can be done outside one is.
    std::string digest = route->needs_account && is_hex(token, 64) ? sha256_hex(token) : std::string();
    try {
        run_transaction(db_, route->mode, [&](Transaction& tx) {
            notes.clear();
            authorized = true;
            ServerMoment moment;
            if (route->needs_account) {
                Admission admitted = admit(tx, account, digest);
                if (!admitted.authorized) {
                    authorized = false;
                    return;
                }
                moment = admitted.moment;
            } else {
                moment = server_moment(tx);
            }
            now = moment.now;
            EndpointCall call{tx, *form, now, account, token, options_, &notes, moment.maintenance};
            call.dialect = db_.dialect();
            answer = route->handler(call);
            carry = std::move(call.carry);
        });
        if (authorized && route->finish) {
            AfterCommitCall call{db_, boards_, carry, now, account, options_};
            answer = route->finish(call, std::move(answer));
        }
    } catch (const std::exception& e) {
        note(std::string(endpoint) + ": storage failure: " + e.what());
        return {500, "server error"};
    }
    for (const std::string& line : notes) note(std::string(endpoint) + ": " + line);
    if (!authorized) {
        note(std::string(endpoint) + ": account " + std::to_string(account) +
             " with a wrong or missing token");
        return {401, "unauthorized"};
    }
    if (answer.is_null()) answer = Answer::object();
    // Texts players typed may hold broken UTF-8; they go out replaced rather than failing the answer.
    return {200, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

}  // namespace zel::server
