// News for the lobby: the next message, the offer, the coupon button, the tournaments running and next,
// newer symbol tables, and a restore waiting for the player (delivered once, always last).
#include "server/endpoint_call.h"
#include "server/server_state.h"
#include "server/tournaments.h"

namespace zel::server {
namespace {

// Sends one message per call: the lowest id above the MSG_ID the game reports, either meant for
// everyone (null account_id) or for this account. A missing or unreadable MSG_ID counts as 0, so
// such a game starts from the oldest message.
void add_message(EndpointCall& call, Answer& answer) {
    std::int64_t seen = parse_integer(call.field("MSG_ID")).value_or(0);
    Rows rows = call.tx.exec(
        "SELECT id, tipo, title, body, button1, button2 FROM message WHERE id > ? AND (account_id IS NULL OR "
        "account_id = ?) ORDER BY id LIMIT 1",
        {seen, call.account});
    if (rows.empty()) return;
    const Row& m = rows[0];
    answer["MSG_ID"] = m.text_at(0);
    answer["MSG_TITULO"] = m.text_at(2);
    answer["MSG_MENSAJE"] = m.text_at(3);
    answer["MSG_BOTTON1"] = m.text_at(4);
    answer["MSG_BOTTON2"] = m.text_at(5);
    answer["MSG_TIPO"] = m.text_at(1);  // last: it opens the message popup
}

void add_tournaments(EndpointCall& call, Answer& answer) {
    auto all = load_tournaments(call.tx);
    if (auto now = running_tournament(all, call.now)) {
        answer["TORNEO_NOW_MULTI"] = std::to_string(now->tournament.multi);
        answer["TORNEO_NOW_NAME"] = now->tournament.name;
        answer["TORNEO_NOW"] = 1;
    }
    if (auto next = next_tournament(all, call.now)) {
        // Seconds to the start, rounded up to whole minutes: 60 seconds give 119 / 60 = 1, 61 give
        // 120 / 60 = 2, so a start 1 second away still shows 1 and not 0.
        std::int64_t minutes = (next->run.start - call.now + 59) / 60;
        answer["TORNEO_NAME"] = next->tournament.name;
        answer["TORNEO_MULTI"] = std::to_string(next->tournament.multi);
        answer["TORNEO_FECHA"] = std::to_string(minutes);
        answer["TORNEO_NEXT"] = 1;
    }
}

}  // namespace

Answer newdata(EndpointCall& call) {
    Transaction& tx = call.tx;
    Answer answer = Answer::object();
    answer["acceso"] = !in_maintenance(tx);
    add_message(call, answer);
    if (auto descuento = setting(tx, setting_names::offer_descuento)) answer["DESCUENTO_OFERTA"] = *descuento;
    if (auto tipo = setting(tx, setting_names::offer_tipo)) answer["TIPO_OFERTA"] = *tipo;
    answer["COUPON"] = setting_int(tx, setting_names::coupon_button, 0) ? "1" : "0";
    add_tournaments(call, answer);

    std::string renew;
    std::int64_t held = parse_integer(call.field("FRE_MAQ")).value_or(0);
    std::int64_t offered = setting_int(tx, setting_names::symbols_version, 0);
    auto tables = setting(tx, setting_names::symbols_tables);
    // Tables travel only when the server's version is above the one the game holds; equal or older
    // versions, or an empty table text, send nothing.
    if (offered > held && tables && !tables->empty()) {
        answer["FRE_MAQ"] = std::to_string(offered);
        // The version goes along as one more '#'-separated entry; for version 7 the text ends in
        // "#FRE_MAQ-7-int".
        renew = *tables + "#FRE_MAQ-" + std::to_string(offered) + "-int";
    }
    Rows restore = tx.exec(
        "SELECT id, payload FROM restore WHERE account_id = ? AND delivered_at IS NULL ORDER BY id LIMIT 1",
        {call.account});
    if (!restore.empty()) {
        // The repeated null check lets one call alone mark the row. If another got there first,
        // changes() is 0 and the payload stays out of this answer.
        tx.exec("UPDATE restore SET delivered_at = ? WHERE id = ? AND delivered_at IS NULL",
                {call.now, restore[0].int_at(0)});
        if (tx.changes() == 1) {
            if (!renew.empty()) renew += "#";
            renew += restore[0].text_at(1);
            call.note("restore " + restore[0].text_at(0) + " delivered to account " +
                      std::to_string(call.account));
        }
    }
    add_hoy(answer, call.now);
    // Added after the date because ordered_json keeps insertion order, which makes this the final
    // key.
    if (!renew.empty()) answer["DATA_RENEW"] = renew;
    return answer;
}

}  // namespace zel::server
