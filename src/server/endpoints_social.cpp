// Reports kept for the operator: per-machine play figures, shares and gifts sent.
#include "server/endpoint_call.h"

namespace zel::server {

Answer test_debug(EndpointCall& call) {
    auto version = parse_decimal(call.field("VERSION")).value_or(0);
    for (int machine = 1; machine <= 9; ++machine) {
        auto spins = parse_integer(call.field("SPIN" + std::to_string(machine)));
        auto wins = parse_decimal(call.field("MAQ" + std::to_string(machine)));
        if (!spins || !wins) continue;
        if (*spins < 0 || *wins < 0) {
            call.note("ignored negative figures of machine " + std::to_string(machine));
            continue;
        }
        call.tx.exec(
            "INSERT INTO machine_stat (account_id, machine, spins, wins, version, updated_at) VALUES (?, ?, "
            "?, ?, ?, "
            "?) ON CONFLICT (account_id, machine) DO UPDATE SET spins = excluded.spins, wins = "
            "excluded.wins, "
            "version = excluded.version, updated_at = excluded.updated_at",
            {call.account, std::int64_t{machine}, *spins, *wins, version, call.now});
    }
    return Answer::object();
}

Answer share_facebook(EndpointCall& call) {
    call.tx.exec("INSERT INTO social_event (account_id, kind, detail, created_at) VALUES (?, 'share', ?, ?)",
                 {call.account, call.text("POST", 256), call.now});
    Answer answer = Answer::object();
    add_hoy(answer, call.now);
    return answer;
}

Answer gift_send(EndpointCall& call) {
    call.tx.exec("INSERT INTO social_event (account_id, kind, detail, created_at) VALUES (?, 'gift', ?, ?)",
                 {call.account, call.text("IDS", 1024), call.now});
    Answer answer = Answer::object();
    add_hoy(answer, call.now);
    return answer;
}

}  // namespace zel::server
