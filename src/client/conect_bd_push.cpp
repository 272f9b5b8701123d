// The game-server client's push work: the rewards of opened notifications, asked of the server until
// it answers, and the device's push id for an account the server holds without it.
#include "client/conect_bd.h"
#include "client/push_claim_book.h"
#include "client/server_link.h"
#include "engine/log.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

constexpr double kPushIdlePoll = 1;

// A push id the server can use: the account is made with "NULL" (or nothing) when none came in time.
bool real_push_id(const std::string& id) {
    return id.size() >= 5 && id != "NULL";
}

}  // namespace

void CONECT_BD::on_push_claim_answer(const std::string& claim, std::int64_t cash, std::int64_t tickets,
                                     bool pay) {
    PushClaimBook book(*store_);
    if (!pay) {
        book.drop(claim);
        log_line("push: reward " + claim + " was paid before to another try; nothing paid");
        return;
    }
    if (book.pay(claim, cash, tickets)) {
        log_line("push: reward " + claim + " paid: " + std::to_string(cash) + " coins, " +
                 std::to_string(tickets) + " tickets");
    } else {
        log_line("push: reward " + claim + " confirmed again; paid already, nothing more");
    }
}

Sequence CONECT_BD::push_loop() {
    int failures = 0;
    for (;;) {
        bool failed = false;
        if (online() && store_->get(keys::V0018) != 0) {
            const std::string id = store_->get(keys::ONESIGNAL);
            if (real_push_id(id) && store_->get(keys::ONESIGNAL_SENT) != id) {
                auto p = post(push_id_request(*store_, pasw()), AnswerOf::Other);
                co_await Answered{&p->done};
                // Not taken (or not answered): tried again later, not every second.
                if (store_->get(keys::ONESIGNAL_SENT) != id) failed = true;
            }
            for (const WaitingClaim& w : PushClaimBook(*store_).waiting()) {
                auto p = post(push_claim_request(*store_, pasw(), w.claim, w.attempt), AnswerOf::PushClaim);
                co_await Answered{&p->done};
                if (!p->ok) {
                    failed = true;
                    break;
                }
                // Still waiting after an answer: it named no result, so the claim is unknown or another
                // player's.
                if (PushClaimBook(*store_).drop(w.claim))
                    log_line("push: reward " + w.claim + " is not this player's to claim; nothing paid");
            }
        }
        failures = failed ? failures + 1 : 0;
        co_await wait(failures > 0 ? backoff(failures) : kPushIdlePoll);
    }
}

}  // namespace zel
