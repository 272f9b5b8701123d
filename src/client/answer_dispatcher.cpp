// The walk of server answers and the table of the keys they carry.
#include "client/answer_dispatcher.h"

#include <charconv>
#include <cmath>
#include <string>

#include "client/server_restore.h"
#include "client/social_answers.h"
#include "engine/log.h"
#include "protocol/answer_value.h"
#include "protocol/wire_date.h"
#include "state/keys.h"

namespace zel {
namespace {

// Turns a server answer into changes of the store, the tournament panel and the screens behind the
// hooks. dispatch parses the body, accessData clears what belongs to one answer and walks the
// JSON, and accessData2 gives each key to apply_key, which applies it or passes it to the handler
// of its group. A handler returning false adds to the refused count and the walk goes on. Some
// keys only park a value for a later one, so their order matters: CODE_VALOR before CODE_OK,
// ID_USER before TOKEN, PUSH_CASH and PUSH_TICKETS before the claim's mark.
constexpr int kPopupServerMessage = 10;
constexpr int kPopupPrizeWon = 9;
constexpr int kPopupTournamentMessage = 18;
constexpr int kTournamentTab = 11;
constexpr int kTournamentPanel = 12;
constexpr float kMaintenancePoll = 15;
constexpr std::size_t kTokenDigits = 64;
constexpr std::size_t kMaxTransactionId = 64;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex(std::string_view s, std::size_t digits) {
    // The length must match exactly; a shorter run of good digits is refused too.
    if (s.size() != digits) return false;
    for (char c : s)
        if (!is_digit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

// Store ids and transaction ids travel into other requests and addresses: only plain characters.
bool plain_id(std::string_view s, std::size_t max) {
    // An empty id is refused, so a caller for which empty is a valid value has to test for it
    // first, as apply_rank_key does.
    if (s.empty() || s.size() > max) return false;
    for (char c : s) {
        const bool ok = is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                        c == '_' || c == ':' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The text a place number is shown with: whole places without a decimal point.
std::string number_text(float v) {
    // The bound keeps the cast within the range of long long and sends infinities to the general
    // path: 3.0 gives "3", while 2.5 goes on to to_chars, which writes a point whatever the
    // locale.
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

}  // namespace

bool AnswerDispatcher::dispatch(std::string_view body, AnswerOf from) {
    // Cleared before parsing, so a refused body leaves an empty outcome and not that of the answer
    // before. accessData does not clear it: called directly, it adds to what is there.
    outcome_ = {};
    protocol::AnswerParse parsed = protocol::parse_answer(body);
    if (!parsed.value) {
        log_line("server answer refused (" + std::to_string(body.size()) + " bytes): " + parsed.error +
                 "; nothing applied");
        return false;
    }
    accessData(*parsed.value, from);
    return true;
}

void AnswerDispatcher::accessData(const AnswerJson& answer, AnswerOf from) {
    // The leave to set a token and the parked push amounts hold for one answer; what an earlier
    // answer left must not combine with the keys of this one.
    token_allowed_ = false;
    push_cash_ = push_tickets_ = 0;
    walk(answer, from);
    token_allowed_ = false;
    // Waits for the end of the walk, so the scene is reloaded once and with every restored value
    // in the store, even when the answer held several DATA_RENEW keys.
    if (restore_cover_) {
        restore_cover_ = false;
        hooks_.show_restore_cover(false);
        hooks_.reload_slot_scene();
    }
}

void AnswerDispatcher::walk(const AnswerJson& v, AnswerOf from) {
    protocol::walk_answer(
        v, [&](std::string_view key, const AnswerJson& value) { accessData2(value, key, from); });
}

void AnswerDispatcher::accessData2(const AnswerJson& value, std::string_view key, AnswerOf from) {
    if (!apply_key(value, key, from)) refused();
}

void AnswerDispatcher::redraw_panel() {
    // An inactive panel is not redrawn, though the fields written to it are kept.
    if (panel_ != nullptr && panel_->activo()) panel_->actualizarranking();
}

// Returns false when a known key's value was refused.
bool AnswerDispatcher::apply_key(const AnswerJson& value, std::string_view key, AnswerOf from) {
    // RANKOK shares the prefix but carries no field of an entry; it is the signal to redraw,
    // handled below.
    if (key.starts_with("RANK") && key != "RANKOK") return apply_rank_key(value, key);
    if (key.starts_with("TORNEO") || key == "NAME_TORNEO") return apply_tournament_key(value, key);
    if (key.starts_with("MSG_")) return apply_message_key(value, key);
    if (key == "ID_USER" || key == "TOKEN") return apply_account_key(value, key, from);
    if (key.starts_with("PUSH_")) return apply_push_key(value, key, from);
    // The prefix tests above come first, so a social key that began with RANK, TORNEO, MSG_ or
    // PUSH_ would not get here.
    if (is_social_answer_key(key)) return apply_social_answer(store_, hooks_, value, key);

    if (key == "RANKOK") {
        // Draws the entries as filled so far, so the server has to write RANKOK after the RANK1_
        // and RANK2_ keys it wants shown.
        redraw_panel();
    } else if (key == "ESTASOUT") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        store_.set(keys::V0028, *v);
        redraw_panel();
    } else if (key == "YOSOY") {
        auto v = answer_int_number(value, key);
        if (!v || *v < 0 || *v > 2) {
            if (v)
                log_line("server answer: \"YOSOY\" ignored: line " + std::to_string(*v) +
                         " is not 0, 1 or 2");
            return false;
        }
        // Without a panel a valid line counts as applied, not as refused, and is dropped.
        if (panel_ != nullptr) panel_->yo = *v;
    } else if (key == "PREMIO") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        if (panel_ != nullptr) panel_->premio = *v;
    } else if (key == "PUNTOS") {
        auto v = answer_decimal_text(value, key);
        if (!v) return false;
        store_.set(keys::PUNTOS_TORNEO, *v);
    } else if (key == "POS") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        store_.set(keys::POS_TORNEO, *v);
    } else if (key == "PLAYER" || key == "PREMIOS" || key == "PREMIOSMAX" || key == "RECOMPENSA" ||
               key == "HASGANADO" || key == "DESCUENTO_OFERTA" || key == "FRE_MAQ") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        // The last arm has no test of its own: a key added to the condition above without an arm
        // here would be written to FRE_MAQ.
        const IntKey& target = key == "PLAYER"             ? keys::V0030
                               : key == "PREMIOS"          ? keys::V0029
                               : key == "PREMIOSMAX"       ? keys::V0027
                               : key == "RECOMPENSA"       ? keys::RECOMPENSA
                               : key == "HASGANADO"        ? keys::V0031
                               : key == "DESCUENTO_OFERTA" ? keys::DESCUENTO_OFERTA
                                                           : keys::FRE_MAQ;
        store_.set(target, *v);
    } else if (key == "RESTAR") {
        auto v = answer_decimal_text(value, key);
        if (!v) return false;
        if (*v < 0) {
            log_line("server answer: \"RESTAR\" ignored: negative");
            return false;
        }
        // Never below nothing: a repeated or wrong answer must not leave negative points to upload.
        const float left = store_.get(keys::V0026) - *v;
        // With 50 points stored, a RESTAR of 80 leaves 0, and one of 30 leaves 20.
        store_.set(keys::V0026, left > 0 ? left : 0.0f);
        if (panel_ != nullptr) panel_->DENTRO = 1;
        outcome_.rank_points_taken = true;
    } else if (key == "acceso") {
        auto v = answer_truth(value, key);
        if (!v) return false;
        if (*v) {
            store_.set(keys::MANTENIMIENTO, 0);
        } else {
            // TIME_SERVER writes this same entry, so when it comes later in the answer its value
            // replaces the 15 set here. An "acceso" that is true leaves the entry as it is.
            store_.set(keys::V0034, kMaintenancePoll);
            store_.set(keys::MANTENIMIENTO, 1);
            hooks_.go_TORNEO(0, kTournamentPanel);
            hooks_.go_TORNEO(1, kTournamentTab);
        }
    } else if (key == "TIME_SERVER") {
        auto v = answer_decimal_number(value, key);
        if (!v) return false;
        store_.set(keys::V0034, *v);
    } else if (key == "INFO_BD") {
        auto v = answer_int_number(value, key);
        if (!v) return false;
        store_.set(keys::V0022, *v);
    } else if (key == "USERPAID") {
        auto v = answer_int_number(value, key);
        if (!v || *v < 0) {
            if (v) log_line("server answer: \"USERPAID\" ignored: negative");
            return false;
        }
        store_.set(keys::V0040, *v);
    } else if (key == "HASGANADOPOS") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        store_.set(keys::V0033, *v);
        // The value is stored before the popup is asked for. Zero is a valid value too: it selects
        // popup 18 where any other selects popup 9.
        hooks_.go_CARTELES(1, *v != 0 ? kPopupPrizeWon : kPopupTournamentMessage);
    } else if (key == "HASGANADOMENSAJE") {
        auto v = answer_text(value, key);
        if (!v) return false;
        store_.set(keys::V0038, *v);
    } else if (key == "CODE_VALOR") {
        auto v = answer_int_number(value, key);
        if (!v) return false;
        CODE_VALOR = *v;
    } else if (key == "CODE_OK") {
        auto v = answer_int_number(value, key);
        if (!v) return false;
        // Hands over the last CODE_VALOR taken, so that key has to stand before CODE_OK in the
        // answer.
        hooks_.open_coupon_result(*v, CODE_VALOR);
    } else if (key == "COUPON") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        // Zero or less is accepted without effect; it does not hide a button already shown.
        if (*v > 0) hooks_.show_coupon_button();
    } else if (key == "TIPO_OFERTA") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        // Stored first, so the new offer type is in place when ofertavigente runs.
        store_.set(keys::TIPO_OFERTA, *v);
        hooks_.ofertavigente();
    } else if (key == "DATA_RENEW") {
        auto v = answer_text(value, key, std::string::npos);
        if (!v) return false;
        // The restore stands first in the condition so that it runs for each DATA_RENEW, even with
        // the cover already up; only the showing of the cover is limited to once. A restore that
        // changed nothing, with a result of 0, brings no cover and so no reload.
        if (restore_server_data(store_, *v) > 0 && !restore_cover_) {
            restore_cover_ = true;
            hooks_.show_restore_cover(true);
        }
    } else if (key == "TITULO_OPEN" || key == "MENSAJE_OPEN") {
        auto v = answer_text(value, key);
        if (!v) return false;
        (key == "TITULO_OPEN" ? TITULO_OPEN : MENSAJE_OPEN) = *v;
    } else if (key == "PURCHASE_OK" || key == "PURCHASE_SEEN") {
        // The limit is one above the longest id, so that an id of 65 characters still shows as too
        // long and is refused by plain_id.
        auto v = answer_text(value, key, kMaxTransactionId + 1);
        if (!v) return false;
        if (!plain_id(*v, kMaxTransactionId)) {
            log_line("server answer: \"" + std::string(key) + "\" ignored: not a transaction id");
            return false;
        }
        if (ack_) ack_(*v);
    } else if (key == "HOY") {
        auto v = answer_text(value, key, 64);
        if (!v) return false;
        if (!protocol::parse_wire_date(*v)) {
            log_line("server answer: \"HOY\" ignored: not a date as 2026-12-25T09:00:00Z");
            return false;
        }
        // The text is stored as the server wrote it, once it has proved to be a date, and without
        // a lobby too; only the check that follows needs one.
        store_.set(keys::HOY, *v);
        if (hooks_.has_lobby()) hooks_.COMPROBAR_FECHA();
    }
    // Anything else ("OPEN_ALL", "F_BOOL", keys of newer servers) has no effect here.
    return true;
}

bool AnswerDispatcher::apply_rank_key(const AnswerJson& value, std::string_view key) {
    // "RANK" n "_" field, optionally "_I": n = 1 or 2 fills entry n - 1.
    if (key.size() < 7 || (key[4] != '1' && key[4] != '2') || key[5] != '_') return true;
    // "RANK2_2_I" gives n = 1 and the field "2_I". The test above guarantees at least one
    // character after the underscore.
    const std::size_t n = static_cast<std::size_t>(key[4] - '1');
    const std::string_view field = key.substr(6);
    // Without a panel (the wheel scene) the standings have nowhere to go.
    TORNEO_RANKING scratch;
    // Writing to the scratch entry keeps the checks the same in both cases: a malformed value is
    // counted as refused even with no panel to show it.
    TORNEO_RANKING& e = panel_ != nullptr ? *panel_ : scratch;
    if (field == "1") {
        auto v = answer_text(value, key, 64);
        if (!v) return false;
        // An empty id is let through: it clears the entry's id and asks for no picture.
        if (!v->empty() && !plain_id(*v, 64)) {
            log_line("server answer: \"" + std::string(key) + "\" ignored: not a player id");
            return false;
        }
        e.id_facebook[n] = *v;
        if (panel_ != nullptr && !v->empty()) panel_->createimg(*v);
    } else if (field == "2") {
        auto v = answer_text(value, key, 64);
        if (!v) return false;
        e.id_names[n] = *v;
        // A name sets its companion number back to 0, so when an entry has both, "2_I" must come
        // after "2" or its value is lost.
        e.id_names_I[n] = 0;
    } else if (field == "2_I") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        e.id_names_I[n] = *v;
    } else if (field == "3") {
        auto v = answer_text(value, key, 32);
        if (!v) return false;
        e.id_puntos[n] = *v;
    } else if (field == "4") {
        auto v = answer_decimal_number(value, key);
        if (!v) return false;
        e.id_pos[n] = number_text(*v);
    } else if (field == "5") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        e.id_win[n] = *v;
    }
    // An unknown field falls through to here and counts as accepted, so new fields raise no
    // refusals.
    return true;
}

bool AnswerDispatcher::apply_tournament_key(const AnswerJson& value, std::string_view key) {
    if (key == "NAME_TORNEO") {
        auto v = answer_text(value, key, 128);
        if (!v) return false;
        store_.set(keys::V0039, *v);
    } else if (key == "TORNEO") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        store_.set(keys::V0023, *v);
    } else if (key == "TORNEO_NOW_MULTI" || key == "TORNEO_MULTI" || key == "TORNEO_FECHA") {
        // This group and the names below only fill members. Nothing reaches the lobby until
        // TORNEO_NOW or TORNEO_NEXT arrives, so the server has to write those two last. The final
        // arm of the choice takes TORNEO_FECHA.
        auto v = answer_int_text(value, key);
        if (!v) return false;
        (key == "TORNEO_NOW_MULTI" ? MULTI_NOW : key == "TORNEO_MULTI" ? MULTI_TORNEO : MIN_TORNEO) = *v;
    } else if (key == "TORNEO_NOW_NAME" || key == "TORNEO_NAME") {
        auto v = answer_text(value, key, 128);
        if (!v) return false;
        (key == "TORNEO_NOW_NAME" ? NAME_NOW : TITULO_TORNEO) = *v;
    } else if (key == "TORNEO_NOW" || key == "TORNEO_NEXT") {
        auto v = answer_int_number(value, key);
        if (!v) return false;
        // Any other number is accepted without effect, and so is a 1 while there is no lobby; the
        // members stay filled in both cases.
        if (*v == 1 && hooks_.has_lobby()) {
            if (key == "TORNEO_NOW") {
                hooks_.M_NOW_TORNEO(MULTI_NOW, NAME_NOW);
            } else {
                hooks_.M_NEXT_TORNEO(1, TITULO_TORNEO, MULTI_TORNEO, MIN_TORNEO);
            }
        }
    }
    return true;
}

bool AnswerDispatcher::apply_message_key(const AnswerJson& value, std::string_view key) {
    if (key == "MSG_ID") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        store_.set(keys::V0025, *v);
    } else if (key == "MSG_TIPO") {
        auto v = answer_int_text(value, key);
        if (!v) return false;
        // The type is set before the popup is opened, so it is in place when go_CARTELES runs.
        hooks_.set_message_tipo(*v);
        hooks_.go_CARTELES(1, kPopupServerMessage);
    } else {
        // The last arm only fills the place for an unknown key. The test after it tells such a key
        // from a real MSG_TITULO and ignores it, so a new field needs its own arm here.
        const MessageField field = key == "MSG_TITULO"    ? MessageField::Title
                                   : key == "MSG_MENSAJE" ? MessageField::Body
                                   : key == "MSG_BOTTON1" ? MessageField::Button1
                                   : key == "MSG_BOTTON2" ? MessageField::Button2
                                                          : MessageField::Title;
        if (field == MessageField::Title && key != "MSG_TITULO") return true;
        auto v = answer_text(value, key);
        if (!v) return false;
        hooks_.set_message_text(field, *v);
    }
    return true;
}

bool AnswerDispatcher::apply_account_key(const AnswerJson& value, std::string_view key, AnswerOf from) {
    if (key == "ID_USER") {
        // Read before the request is looked at, so a malformed ID_USER is refused in any answer,
        // while a well-formed one outside account creation is passed over without a refusal.
        auto v = answer_int_number(value, key);
        if (!v) return false;
        if (from != AnswerOf::AccountCreation || store_.get(keys::V0018) != 0) {
            // Only the answer to the account's creation names the account; a stale or stray answer must not
            // move the player to another one.
            if (from != AnswerOf::AccountCreation) return true;
            log_line("server answer: \"ID_USER\" ignored: this device already has an account");
            return false;
        }
        // Zero is refused along with the negatives because a V0018 of 0 is what marks a device
        // without an account.
        if (*v <= 0) {
            log_line("server answer: \"ID_USER\" ignored: not a positive account id");
            return false;
        }
        store_.set(keys::V0018, *v);
        // Opens the way for the TOKEN that follows in this answer; accessData closes it again when
        // the walk ends.
        token_allowed_ = true;
        outcome_.account_created = true;
        return true;
    }
    // "TOKEN": the credential of the account just named.
    if (!token_allowed_) return true;
    // Given up before the value is read, so a malformed TOKEN uses up the one chance and a second
    // TOKEN after the same ID_USER is ignored.
    token_allowed_ = false;
    auto v = answer_text(value, key, kTokenDigits + 1);
    if (!v) return false;
    if (!is_hex(*v, kTokenDigits)) {
        log_line("server answer: \"TOKEN\" ignored: not 64 hex digits");
        return false;
    }
    store_.set(keys::TOKEN_USER, *v);
    return true;
}

bool AnswerDispatcher::apply_push_key(const AnswerJson& value, std::string_view key, AnswerOf from) {
    if (key == "PUSH_ID") {
        auto v = answer_text(value, key, 129);
        if (!v) return false;
        // The server holds the id this device has: it need not be sent again.
        if (*v == store_.get(keys::ONESIGNAL)) store_.set(keys::ONESIGNAL_SENT, *v);
        // A different id is no error: ONESIGNAL_SENT is left alone, and the key counts as
        // accepted.
        return true;
    }
    const bool amount = key == "PUSH_CASH" || key == "PUSH_TICKETS";
    const bool mark = key == "PUSH_CLAIM_OK" || key == "PUSH_CLAIM_SEEN";
    if (!amount && !mark) return true;
    // Only the answer to a claim pays one; the amounts of a stray answer are never read.
    if (from != AnswerOf::PushClaim) return true;
    if (amount) {
        const protocol::Checked<std::int64_t> v = protocol::read_number_int64(value);
        // A refused amount also puts the parked one back to 0, so an earlier good value under the
        // same key does not survive the bad one.
        if (!v || *v < 0) {
            log_line("server answer: \"" + std::string(key) + "\" ignored: not a whole number of 0 or more");
            (key == "PUSH_CASH" ? push_cash_ : push_tickets_) = 0;
            return false;
        }
        (key == "PUSH_CASH" ? push_cash_ : push_tickets_) = *v;
        return true;
    }
    auto v = answer_text(value, key, 65);
    if (!v) return false;
    if (!plain_id(*v, 64)) {
        log_line("server answer: \"" + std::string(key) + "\" ignored: not a claim id");
        return false;
    }
    // The last argument is true for PUSH_CLAIM_OK alone; PUSH_CLAIM_SEEN passes the same amounts
    // with false.
    if (push_claim_) push_claim_(*v, push_cash_, push_tickets_, key == "PUSH_CLAIM_OK");
    // The amounts belong to one claim. After a PUSH_CASH of 500 and two marks in a row, the first
    // claim is told 500 and the second 0.
    push_cash_ = push_tickets_ = 0;
    return true;
}

}  // namespace zel
