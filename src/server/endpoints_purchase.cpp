// Purchase reports. A report naming its store transaction is recorded once and acknowledged either
// way; one without (an older game) is only logged, since nothing proves it is not a repeat.
#include "server/endpoint_call.h"

namespace zel::server {
namespace {

// Accepts 1 to 64 characters: ASCII letters, digits, '.', '_', ':' and '-'. The ranges are spelled
// out, so the locale cannot widen them.
bool transaction_id_ok(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == ':' || c == '-';
        if (!ok) return false;
    }
    return true;
}

struct Report {
    std::string market;
    std::int64_t tier = 0;
    std::int64_t tipo = 0;
    std::int64_t valor = 0;
};

// Gives nothing unless all three numbers parse and the tier lies in 0 to 1,000,000, both ends
// included. The bound matters because userpaid sums the tiers of recorded purchases. The market is
// only cut to 16 bytes, never a reason to refuse.
std::optional<Report> read_report(EndpointCall& call) {
    Report r;
    r.market = call.text("MARKET", 16);
    auto tier = parse_integer(call.field("TIER"));
    auto tipo = parse_integer(call.field("TIPO"));
    auto valor = parse_integer(call.field("VALOR"));
    if (!tier || *tier < 0 || *tier > 1'000'000 || !tipo || !valor) {
        call.note("purchase report with TIER/TIPO/VALOR that are not numbers in range; not recorded");
        return std::nullopt;
    }
    r.tier = *tier;
    r.tipo = *tipo;
    r.valor = *valor;
    return r;
}

// Writes to purchase_report, not to the purchase table that userpaid adds up, so a logged row
// leaves the paid total unchanged.
void log_report(EndpointCall& call, const Report& r, const char* kind) {
    call.tx.exec(
        "INSERT INTO purchase_report (account_id, kind, market, tier, tipo, valor, created_at) VALUES (?, ?, "
        "?, ?, "
        "?, ?, ?)",
        {call.account, std::string(kind), r.market, r.tier, r.tipo, r.valor, call.now});
}

}  // namespace

Answer tier_log_intent(EndpointCall& call) {
    Answer answer = Answer::object();
    if (auto r = read_report(call)) log_report(call, *r, "intent");
    add_hoy(answer, call.now);
    return answer;
}

Answer tier_log(EndpointCall& call) {
    Answer answer = Answer::object();
    auto report = read_report(call);
    const std::string transaction_text = call.field("TRANSACTION");
    // field() gives "" for both an absent and an empty value, so presence is asked separately: an
    // absent TRANSACTION is logged as unproven, an empty one is refused as malformed.
    const std::string* transaction = call.has("TRANSACTION") ? &transaction_text : nullptr;
    if (!transaction) {
        if (report) log_report(call, *report, "unproven");
        add_hoy(answer, call.now);
        return answer;
    }
    if (!transaction_id_ok(*transaction)) {
        call.note("purchase report with a malformed transaction id; not recorded");
        add_hoy(answer, call.now);
        return answer;
    }
    if (!report) {
        add_hoy(answer, call.now);
        return answer;
    }
    std::string product = call.text("PRODUCT", 32);
    // With DO NOTHING, RETURNING yields a row only when this call inserted it. An empty result
    // therefore means the transaction id was already recorded, and the first row stays as it was.
    Rows inserted = call.tx.exec(
        "INSERT INTO purchase (transaction_id, account_id, market, product, tier, tipo, valor, created_at) "
        "VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (transaction_id) DO NOTHING RETURNING account_id",
        {*transaction, call.account, report->market, product, report->tier, report->tipo, report->valor,
         call.now});
    if (!inserted.empty()) {
        answer["PURCHASE_OK"] = *transaction;
    } else {
        // A repeat from another account is noted for the operator, but the purchase stays with its
        // first account and the answer is the same PURCHASE_SEEN.
        Rows owner = call.tx.exec("SELECT account_id FROM purchase WHERE transaction_id = ?", {*transaction});
        if (!owner.empty() && owner[0].int_at(0) != call.account) {
            call.note("transaction reported by account " + std::to_string(call.account) +
                      " belongs to account " + owner[0].text_at(0));
        }
        answer["PURCHASE_SEEN"] = *transaction;
    }
    add_hoy(answer, call.now);
    return answer;
}

}  // namespace zel::server
