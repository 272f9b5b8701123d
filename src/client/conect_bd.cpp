// The game-server client's start, its request sequences and loops.
#include "client/conect_bd.h"

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <random>

#include "client/server_link.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "state/start_steps.h"

namespace zel {
namespace {

// Runs the client's server traffic as coroutine sequences over one stored player state. Starting
// builds the answer dispatcher, does the start bookkeeping, then launches the start requests, the
// outbox loop and the push loop. Requests funnel through one posting method, which turns them away
// while offline or before an account exists, and hands answers to the dispatcher, whose changes to
// the store are what the loops look at next. Loops await the shared state of their post and
// lengthen their waits after failures. Sequences overlap freely, so running handles and repeated
// checks of the stored account keep work from being doubled.
ClientHooks& no_hooks() {
    static ClientHooks none;
    return none;
}

constexpr std::size_t kInstallIdDigits = 32;
constexpr std::size_t kMaxSharePost = 128;
constexpr double kOutboxIdlePoll = 5;

std::string new_install_id() {
    // Not the game's stream: an install id must differ between devices that replay the same seed.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Each 32-bit draw gives eight digits, lowest four bits first, so 0x1234abcd adds "dcba4321"
    // and four draws fill the id.
    while (id.size() < kInstallIdDigits) {
        const unsigned v = rd();
        for (int i = 0; i < 8 && id.size() < kInstallIdDigits; ++i) id += kHex[(v >> (4 * i)) & 0xf];
    }
    return id;
}

}  // namespace

// Lower case is refused, not converted: "AB-12" passes and "ab-12" does not.
bool valid_coupon_code(std::string_view code) {
    if (code.empty() || code.size() > 32) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

void CONECT_BD::start() {
    link_ = world().service<ServerLink>();
    store_ = world().service<PrefStore>();
    // Returning here leaves the dispatcher empty, which the posting method and the pause handler
    // both test before doing anything.
    if (store_ == nullptr) {
        log_line("CONECT_BD: no player store; the server client stays idle");
        return;
    }
    if (TR == nullptr) {
        if (GameObject* o = world().find_any("TORNEO")) TR = o->get<TORNEO_RANKING>();
    }
    ClientHooks& h = hooks ? *hooks : no_hooks();
    dispatcher_.emplace(*store_, h);
    dispatcher_->set_panel(TR);
    dispatcher_->set_purchase_ack([this](const std::string& tx) {
        if (PurchaseOutbox(*store_).remove(tx)) log_line("purchase " + tx + " acknowledged by the server");
    });
    dispatcher_->set_push_claim([this](const std::string& claim, std::int64_t cash, std::int64_t tickets,
                                       bool pay) { on_push_claim_answer(claim, cash, tickets, pay); });
    // Takes the current count as the baseline, so pauses from before this scene do not rerun the
    // start requests.
    if (link_) pauses_seen_ = link_->pauses();

    if (OncePerRun* once = world().service<OncePerRun>()) {
        const StartPopup popup = run_start_bookkeeping_once(*store_, *once);
        if (popup.popup) {
            if (popup.reset_rate_page) h.reset_rate_page();
            h.go_CARTELES(1, *popup.popup);
        }
    } else {
        log_line("CONECT_BD: no once-per-run flag; start bookkeeping skipped");
    }
    CARGARCOSAS();
    if (!store_->has(keys::V0040)) CARGARPAID();
    outbox_ = start_sequence(outbox_loop());
    push_ = start_sequence(push_loop());
    world().set_service<SocialServer>(this);
}

void CONECT_BD::update() {
    // Compares a counter rather than a flag: several pauses between two updates lead to one rerun.
    if (link_ && link_->pauses() != pauses_seen_) {
        pauses_seen_ = link_->pauses();
        on_pause();
    }
}

void CONECT_BD::on_destroy() {
    // Unregisters only itself, since another instance may have taken over the service by now. The
    // cancels that follow matter because the answer callbacks hold a plain pointer to this object.
    if (world().service<SocialServer>() == this) world().set_service<SocialServer>(nullptr);
    // The scene's requests end with it: an answer that comes later belongs to no one.
    for (std::uint64_t id : in_flight_)
        if (link_) link_->cancel(id);
    in_flight_.clear();
}

void CONECT_BD::on_pause() {
    if (dispatcher_) CARGARCOSAS();
}

bool CONECT_BD::online() const {
    return link_ != nullptr && link_->online();
}

// The returned state is shared by the caller and the answer callback, so either may let go of it
// first. A request that is turned away comes back already done with sent false, so a sequence
// awaiting it does not hang and a loop can tell "not sent" from "failed".
std::shared_ptr<CONECT_BD::Pending> CONECT_BD::post(ServerRequest r, AnswerOf from, bool dispatch) {
    auto p = std::make_shared<Pending>();
    if (!online() || !dispatcher_) {
        p->done = true;
        return p;
    }
    // Without an account the server takes nothing but the account's creation.
    if (from != AnswerOf::AccountCreation && store_->get(keys::V0018) == 0) {
        log_line("server: " + r.endpoint + " not sent: no account yet");
        p->done = true;
        return p;
    }
    // The callback needs the request's id, which is known only once the link's post returns, hence
    // a shared cell filled in afterwards. Endpoint and sequence number are copied now because the
    // request is moved away and the stored number may change before the answer.
    auto id = std::make_shared<std::uint64_t>(0);
    const std::string endpoint = r.endpoint;
    const std::int32_t seq = rank_seq(*store_);
    *id = link_->post(std::move(r), [this, p, id, from, dispatch, endpoint, seq](const ServerReply& reply) {
        std::erase(in_flight_, *id);
        p->done = true;
        if (!reply.ok) {
            log_line("server: " + endpoint + " failed: " + reply.error);
            return;
        }
        p->ok = true;
        if (!dispatch) return;
        // Of two overlapping creations only the first answer counts.
        if (from == AnswerOf::AccountCreation && store_->get(keys::V0018) != 0) return;
        // An answer that arrived but could not be applied counts as a failure, so the ranking loop
        // backs off for it too.
        const bool applied = dispatcher_->dispatch(reply.body, from);
        p->ok = applied;
        // The next upload is a new one only once this one's answer is in: after a lost answer the server
        // sees the same number again and takes nothing twice.
        if (from == AnswerOf::RankUpload && applied && rank_seq(*store_) == seq) {
            // Comparing with the number at posting time lets only one answer per number advance
            // it: after 7 becomes 8, a second answer to 7 changes nothing. The top value goes to
            // 1, since adding to it would overflow.
            store_->set(keys::RANK_SEQ, seq == INT32_MAX ? 1 : seq + 1);
        }
    });
    if (*id != 0) in_flight_.push_back(*id);
    p->sent = true;
    return p;
}

// Doubles from 2 seconds: failures 1, 2 and 5 give 2, 4 and 32, and from the sixth on the cap of
// 60 holds. Jitter is added after the cap, so the result can exceed 60. Callers pass at least 1;
// limiting the exponent keeps the power small however long the failures go on.
double CONECT_BD::backoff(int failures) {
    const double base = std::min(kRetryMax, kRankPeriodMin * std::pow(2.0, std::min(failures, 16) - 1));
    return base * (1.0 + 0.25 * jitter_.value01());
}

void CONECT_BD::CARGARCOSAS() {
    start_sequence(cargarcosas());
}

// Runs at the start and again after each pause, and its handle is not kept, so passes may overlap.
// The account creation and the two loops ignore a call while they run; the new-data request has no
// such guard and is started by each pass that gets that far.
Sequence CONECT_BD::cargarcosas() {
    co_await wait(1);
    if (TR != nullptr && TR->activo()) {
        CREAR_CUENTA();
        TEST_RAKE();
        ACTUALIZAR_DATOS();
    }
    if (world().find("EstoyEnRuleta") != nullptr) co_return;
    CREAR_CUENTA();
    CARGAR_NUEVOSDATOS();
}

void CONECT_BD::CREAR_CUENTA() {
    if (creating_.running() || !store_) return;
    // Tells the waiting requests that a creation has begun. Until then "not running" would look
    // the same as "finished".
    creation_tried_ = true;
    creating_ = start_sequence(crear_cuenta());
}

Sequence CONECT_BD::crear_cuenta() {
    if (store_->get(keys::V0018) != 0) co_return;
    // Gives the push id about five seconds: the fifth pass stores "NULL" in its place and waits
    // once more, after which the key exists and the loop ends.
    for (int waits = 1; !store_->has(keys::ONESIGNAL); ++waits) {
        if (waits == 5) store_->set(keys::ONESIGNAL, "NULL");
        co_await wait(1);
    }
    // "NULL" has exactly four characters, so the placeholder does not stop the creation here; only
    // a longer id together with a V0022 of 2 or more does.
    if (store_->get(keys::V0022) >= 2 && store_->get(keys::ONESIGNAL).size() > 4) co_return;
    co_await wait(2);
    // Checked again because the account may have arrived during the waits. Being online also
    // guarantees that the link used for the credential below is not null.
    if (store_->get(keys::V0018) != 0 || !online()) co_return;
    // Made once and kept before the first post, so every retry names the same install and the server
    // hands back the same account.
    if (store_->get(keys::INSTALL_ID).size() != kInstallIdDigits)
        store_->set(keys::INSTALL_ID, new_install_id());
    auto p = post(user_ini_request(*store_, link_->settings().pasw), AnswerOf::AccountCreation);
    co_await Answered{&p->done};
}

void CONECT_BD::CARGARPAID() {
    if (store_) start_sequence(after_account([this] { return userpaid_request(*store_, pasw()); }));
}

void CONECT_BD::CARGAR_NUEVOSDATOS() {
    if (store_) start_sequence(after_account([this] { return newdata_request(*store_, pasw()); }));
}

std::string CONECT_BD::pasw() const {
    return link_ ? link_->settings().pasw : std::string();
}

// The request comes as a function so that it is built after the wait, from the store as it is
// then, with the new account in it. If the creation ended without an account the wait ends as
// well, and the post is then turned away.
Sequence CONECT_BD::after_account(std::function<ServerRequest()> request) {
    // Started beside the account's creation at the start: the request waits for the account rather
    // than going out with none and being turned away.
    WaitUntil account = wait_until(
        [this] { return store_->get(keys::V0018) != 0 || (creation_tried_ && !creating_.running()); });
    co_await account;
    post(request(), AnswerOf::Other);
}

void CONECT_BD::ACTUALIZAR_DATOS() {
    // Each pause calls this again; the running handle is what keeps a second loop from starting.
    if (ranking_.running() || !store_) return;
    ranking_ = start_sequence(ranking_loop());
}

Sequence CONECT_BD::ranking_loop() {
    int failures = 0;
    for (;;) {
        if (online()) {
            auto p = post(user_rank_request(*store_, link_->settings().pasw), AnswerOf::RankUpload);
            co_await Answered{&p->done};
            // A request that was not sent says nothing about the server, so it leaves the failure
            // count as it was.
            if (p->sent) failures = p->ok ? 0 : failures + 1;
        }
        double period = store_->get(keys::V0034);
        // Written as a negated comparison so that NaN, too, falls back to the minimum. After the
        // clamp a stored 1 gives 2 seconds and 1000 gives 300.
        if (!(period >= 1)) period = kRankPeriodMin;
        period = std::clamp(period, kRankPeriodMin, kRankPeriodMax);
        // Backoff can only lengthen the period: with a period of 10, one failure still waits 10
        // seconds, while five failures wait at least 32.
        if (failures > 0) period = std::max(period, backoff(failures));
        co_await wait(period);
    }
}

void CONECT_BD::TEST_RAKE() {
    if (stats_.running() || !store_) return;
    stats_ = start_sequence(stats_loop());
}

Sequence CONECT_BD::stats_loop() {
    for (;;) {
        // Waiting comes first, so the continue below cannot spin without suspending while offline.
        co_await wait(kStatsPeriod);
        if (!online()) continue;
        auto p =
            post(test_debug_request(*store_, link_->settings().pasw), AnswerOf::Other, /*dispatch=*/false);
        co_await Answered{&p->done};
    }
}

void CONECT_BD::INTENT(std::int32_t tier, std::int32_t tipo, std::int64_t valor) {
    if (!store_) return;
    post(intent_request(*store_, link_ ? link_->settings().pasw : "", MARKET, tier, tipo, valor),
         AnswerOf::Other);
}

bool CONECT_BD::COMPRADO(std::int32_t tier, std::int32_t tipo, std::int64_t valor,
                         const std::string& transaction, const std::string& product) {
    if (!store_) return false;
    if (!valid_transaction_id(transaction)) {
        log_line("CONECT_BD: purchase report refused: not a valid transaction id");
        return false;
    }
    PurchaseOutbox outbox(*store_);
    // A repeat of a transaction still in the queue reports success without a second sound, a
    // second addition to the paid total or a second entry.
    if (outbox.contains(transaction)) return true;
    (hooks ? *hooks : no_hooks()).play_purchase_sound();
    // The paid total counts a purchase once, however often its report is sent.
    store_->add_saturating(keys::V0040, tier);
    outbox.add({tier, tipo, valor, transaction, product});
    outbox_kick_ = true;
    return true;
}

Sequence CONECT_BD::outbox_loop() {
    int failures = 0;
    for (;;) {
        const std::vector<Purchase> queued =
            store_ ? PurchaseOutbox(*store_).entries() : std::vector<Purchase>{};
        // Cleared right after the queue is read, with no suspension in between. A purchase added
        // while the reports below are awaited sets it again and cuts the next wait short.
        outbox_kick_ = false;
        bool all_acknowledged = true;
        if (online()) {
            for (const Purchase& p : queued) {
                auto r = post(purchase_request(*store_, link_->settings().pasw, MARKET, p),
                              AnswerOf::PurchaseReport);
                co_await Answered{&r->done};
                // The queue itself tells whether a report was acknowledged: the dispatcher's
                // callback removes the entry, so one still present needs another try, even if an
                // answer came.
                if (PurchaseOutbox(*store_).contains(p.transaction)) all_acknowledged = false;
            }
        } else {
            // Offline with reports queued counts as a failure and lengthens the wait; an empty
            // queue keeps the idle poll of 5 seconds.
            all_acknowledged = queued.empty();
        }
        failures = all_acknowledged ? 0 : failures + 1;
        const double delay = failures > 0 ? backoff(failures) : kOutboxIdlePoll;
        // A new purchase is reported at once rather than at the end of the wait.
        for (double t = 0; t < delay && !outbox_kick_; t += 0.25) co_await wait(0.25);
    }
}

bool CONECT_BD::CARGAR_VALIDATOR(const std::string& code) {
    if (!valid_coupon_code(code)) {
        log_line("CONECT_BD: coupon code refused: it must be 1 to 32 of A-Z, 0-9 and -");
        return false;
    }
    if (!store_) return false;
    // Each try gets its own id: should the request reach the server twice (a kept connection that died
    // before the answer is sent again by the transport), the second gets the first one's answer.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string attempt;
    for (int i = 0; i < 16; ++i) attempt += kHex[world().random().range_int(0, 16)];
    post(coupon_request(*store_, link_ ? link_->settings().pasw : "", code, attempt), AnswerOf::Other);
    // True means the code was accepted for sending; the post may still have been turned away,
    // offline or without an account.
    return true;
}

void CONECT_BD::CREAR_CUENTA_FACE(const FacebookProfile& who) {
    if (store_)
        post(facebook_link_request(*store_, link_ ? link_->settings().pasw : "", who), AnswerOf::Other);
}

void CONECT_BD::CERRAR_CUENTA_FACE() {
    if (store_) post(facebook_unlink_request(*store_, link_ ? link_->settings().pasw : ""), AnswerOf::Other);
}

void CONECT_BD::AVISO_SHARE(const std::string& post_text) {
    if (!store_) return;
    // Only the post's id-sized head: the share result may carry far more than the server needs.
    post(share_request(*store_, link_ ? link_->settings().pasw : "", cut_text(post_text, kMaxSharePost)),
         AnswerOf::Other);
}

void CONECT_BD::recibir_code(int MODO, int VALOR) {
    (hooks ? *hooks : no_hooks()).open_coupon_result(MODO, VALOR);
}

bool CONECT_BD::link_facebook(const SocialProfile& who) {
    if (!store_) return false;
    CREAR_CUENTA_FACE({who.id, who.name, who.email});
    // Repeats the posting method's own conditions, so true means that the request went out, not
    // that the server agreed to the link.
    return online() && store_->get(keys::V0018) != 0;
}

bool CONECT_BD::unlink_facebook() {
    if (!store_) return false;
    CERRAR_CUENTA_FACE();
    return online() && store_->get(keys::V0018) != 0;
}

void CONECT_BD::report_share(const std::string& post_id) {
    AVISO_SHARE(post_id);
}

bool CONECT_BD::send_gifts(const std::vector<std::string>& friend_ids) {
    if (!store_) return false;
    // Returns at once with whether the request left; the server's answer is handled later by the
    // dispatcher.
    return post(gift_send_request(*store_, pasw(), friend_ids), AnswerOf::Other)->sent;
}

bool CONECT_BD::fetch_gifts() {
    if (!store_) return false;
    return post(gift_inbox_request(*store_, pasw()), AnswerOf::Other)->sent;
}

}  // namespace zel
