// Accounts: creation (and finding the same account again for the same install), the paid total and
// the Facebook link.
#include <algorithm>
#include <cctype>

#include "server/credentials.h"
#include "server/endpoint_call.h"

namespace zel::server {
namespace {

// A few live tokens per account, so two overlapping creations at start leave the one the game kept valid.
constexpr int live_tokens = 4;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

bool facebook_id_text(std::string_view text) {
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

Answer user_ini(EndpointCall& call) {
    Transaction& tx = call.tx;
    std::string install = call.field("INSTALL");
    bool has_install = is_hex(install, 32);
    if (!install.empty() && !has_install) call.note("ignored an install id that is not 32 hex digits");
    install = lower(install);
    std::string onesignal = call.text("ID_ONESIGNAL", 128);
    if (onesignal == "NULL") onesignal.clear();
    std::int64_t coins =
        std::clamp<std::int64_t>(parse_integer(call.field("COINS")).value_or(0), 0, 1'000'000'000'000'000);

    std::int64_t account = 0;
    if (has_install) {
        Rows rows = tx.exec("SELECT id FROM account WHERE install_id = ?", {install});
        if (!rows.empty()) account = rows[0].int_at(0);
    }
    // An id alone proves nothing; only with one of its tokens does a request get the same account back.
    auto claimed = parse_integer(call.field("ID_USER"));
    if (!account && claimed && *claimed > 0 && token_matches(tx, *claimed, call.token)) account = *claimed;
    if (!account) {
        Value install_value = has_install ? Value{install} : Value{};
        Value onesignal_value = onesignal.empty() ? Value{} : Value{onesignal};
        Rows rows = tx.exec(
            "INSERT INTO account (install_id, onesignal_id, coins, created_at) VALUES (?, ?, ?, ?) RETURNING "
            "id",
            {install_value, onesignal_value, coins, call.now});
        account = rows.at(0).int_at(0);
        call.note("created account " + std::to_string(account));
    } else if (!onesignal.empty()) {
        tx.exec("UPDATE account SET onesignal_id = ? WHERE id = ?", {onesignal, account});
    }
    std::string token = random_hex(32);
    if (token.size() != 64) throw DatabaseError("no random bytes for a token");
    tx.exec("INSERT INTO account_token (token_hash, account_id, created_at) VALUES (?, ?, ?)",
            {sha256_hex(token), account, call.now});
    tx.exec(
        "DELETE FROM account_token WHERE account_id = ? AND token_hash NOT IN (SELECT token_hash FROM "
        "account_token "
        "WHERE account_id = ? ORDER BY created_at DESC, token_hash LIMIT ?)",
        {account, account, std::int64_t{live_tokens}});

    Answer answer = Answer::object();
    answer["ID_USER"] = account;
    answer["TOKEN"] = token;
    answer["INFO_BD"] = 1;
    // The push id the account now has, so the game knows whether it still has to send its own.
    Rows push = tx.exec("SELECT COALESCE(onesignal_id, '') FROM account WHERE id = ?", {account});
    answer["PUSH_ID"] = push.empty() ? std::string() : push[0].text_at(0);
    add_hoy(answer, call.now);
    return answer;
}

Answer userpaid(EndpointCall& call) {
    Rows rows =
        call.tx.exec("SELECT COALESCE(SUM(tier), 0) FROM purchase WHERE account_id = ?", {call.account});
    Answer answer = Answer::object();
    answer["USERPAID"] = rows.at(0).int_at(0);
    add_hoy(answer, call.now);
    return answer;
}

namespace {

// The bonus of a Facebook id goes to the first account it is ever linked to, and only that account
// hears it (again, should its answer have been lost).
std::int64_t first_login_bonus(EndpointCall& call, const std::string& facebook_id) {
    call.tx.exec(
        "INSERT INTO facebook_bonus (facebook_id, account_id, granted_at) VALUES (?, ?, ?) ON CONFLICT "
        "(facebook_id) DO NOTHING",
        {facebook_id, call.account, call.now});
    Rows owner = call.tx.exec("SELECT account_id FROM facebook_bonus WHERE facebook_id = ?", {facebook_id});
    return !owner.empty() && owner[0].int_at(0) == call.account ? kFirstLoginBonus : 0;
}

}  // namespace

Answer user_face(EndpointCall& call) {
    Transaction& tx = call.tx;
    Answer answer = Answer::object();
    if (call.field("DELETE") == "OK") {
        tx.exec(
            "UPDATE account SET facebook_id = NULL, facebook_name = NULL, facebook_email = NULL WHERE id = ?",
            {call.account});
        call.note("account " + std::to_string(call.account) + " unlinked from Facebook");
        answer["FB_UNLINKED"] = 1;
        add_hoy(answer, call.now);
        return answer;
    }
    std::string id = call.field("ID_FACEBOOK");
    if (!facebook_id_text(id)) {
        call.note("refused a Facebook id that is not up to 32 digits");
        answer["FB_BONUS"] = 0;
        add_hoy(answer, call.now);
        return answer;
    }
    Rows owner = tx.exec("SELECT id FROM account WHERE facebook_id = ?", {id});
    if (!owner.empty() && owner[0].int_at(0) != call.account) {
        call.note("Facebook id already linked to account " + owner[0].text_at(0) + "; left there");
        answer["FB_BONUS"] = 0;
        add_hoy(answer, call.now);
        return answer;
    }
    tx.exec("UPDATE account SET facebook_id = ?, facebook_name = ?, facebook_email = ? WHERE id = ?",
            {id, call.text("NAME_FACEBOOK", 64), call.text("EMAIL_FACEBOOK", 128), call.account});
    answer["FB_BONUS"] = first_login_bonus(call, id);
    add_hoy(answer, call.now);
    return answer;
}

}  // namespace zel::server
