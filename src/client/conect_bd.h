// The game-server client (on the object "GENERAL" of the slot scene and of the wheel scene). It starts
// again with every scene load: it does the once-per-run start bookkeeping, creates the player's account,
// keeps the server told of coins, level, experience and tournament points, reports purchases through a
// stored outbox, validates coupons, links and unlinks Facebook, reports shares and uploads the machine
// statistics, asks the server for the rewards of opened push notifications and gives it the device's
// push id when the account was made without one. Every request is a timed sequence that never waits for the
// network inside a frame; answers go through the answer dispatcher. Whatever number of times the game is
// paused, there is one ranking loop, one statistics loop and one account creation at a time.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/answer_dispatcher.h"
#include "client/client_hooks.h"
#include "client/purchase_outbox.h"
#include "client/requests.h"
#include "engine/component.h"
#include "engine/random.h"
#include "services/social_server.h"
#include "tournament/torneo_ranking.h"

namespace zel {

class ServerLink;
class PrefStore;

// Bounds of the ranking upload's period, whatever the server asks for, in seconds.
inline constexpr double kRankPeriodMin = 2;
inline constexpr double kRankPeriodMax = 300;
// Longest wait after failed uploads or reports, before jitter.
inline constexpr double kRetryMax = 60;
inline constexpr double kStatsPeriod = 30;
// A coupon code the player may send: 1 to 32 of [A-Z0-9-].
bool valid_coupon_code(std::string_view code);

class CONECT_BD : public ComponentOf<CONECT_BD>, public SocialServer {
public:
    void start() override;
    void update() override;
    void on_destroy() override;

    void CARGARCOSAS();
    void CREAR_CUENTA();
    void CARGARPAID();
    void CARGAR_NUEVOSDATOS();
    // Both loops start only when not already running.
    void ACTUALIZAR_DATOS();
    void TEST_RAKE();
    void INTENT(std::int32_t tier, std::int32_t tipo, std::int64_t valor);
    // A purchase the store confirmed: counted in the paid total once per transaction and queued until the
    // server acknowledges it. False when the transaction id is not valid (nothing changed).
    bool COMPRADO(std::int32_t tier, std::int32_t tipo, std::int64_t valor, const std::string& transaction,
                  const std::string& product);
    // False, with a diagnostic line and nothing sent, for a code that is not 1 to 32 of [A-Z0-9-].
    bool CARGAR_VALIDATOR(const std::string& code);
    void CREAR_CUENTA_FACE(const FacebookProfile& who);
    void CERRAR_CUENTA_FACE();
    void AVISO_SHARE(const std::string& post);
    void recibir_code(int MODO, int VALOR);

    // The Facebook controller's requests (registered as the world's SocialServer while this lives).
    bool link_facebook(const SocialProfile& who) override;
    bool unlink_facebook() override;
    void report_share(const std::string& post_id) override;
    bool send_gifts(const std::vector<std::string>& friend_ids) override;
    bool fetch_gifts() override;
    // The application went to the background: the start requests run again (the loops are not doubled).
    void on_pause();

    AnswerDispatcher* dispatcher() { return dispatcher_ ? &*dispatcher_ : nullptr; }
    bool ranking_loop_running() const { return ranking_.running(); }
    bool stats_loop_running() const { return stats_.running(); }
    bool account_creation_running() const { return creating_.running(); }
    bool push_loop_running() const { return push_.running(); }

    // Wired by the scene.
    ClientHooks* hooks = nullptr;  // none: every call-out does nothing
    TORNEO_RANKING* TR = nullptr;  // the tournament panel; else the one on "TORNEO", if any
    std::string MARKET = "GPLAY";  // the store channel of the build

private:
    // Waits until a post has ended. A named awaiter whose predicate holds a plain pointer (the caller
    // keeps the state alive): the compiler destroys a temporary awaiter of a co_await twice, which would
    // free a captured shared pointer's state early.
    struct Answered {
        const bool* done;
        bool await_ready() const noexcept { return *done; }
        void await_suspend(std::coroutine_handle<> h) const {
            WaitUntil until{[d = done] { return *d; }};
            until.await_suspend(h);
        }
        void await_resume() const noexcept {}
    };
    struct Pending {
        bool sent = false;  // false when nothing went out (offline, or no account yet)
        bool done = false;
        bool ok = false;
    };
    // Posts and applies the answer when it comes (dispatching it as `from`, unless `dispatch` is false);
    // the returned state turns done when the transfer ended either way.
    std::shared_ptr<Pending> post(ServerRequest r, AnswerOf from, bool dispatch = true);
    Sequence cargarcosas();
    Sequence after_account(std::function<ServerRequest()> request);
    std::string pasw() const;
    Sequence crear_cuenta();
    Sequence ranking_loop();
    Sequence stats_loop();
    Sequence outbox_loop();
    // Push: the waiting reward claims and the push id (conect_bd_push.cpp).
    Sequence push_loop();
    void on_push_claim_answer(const std::string& claim, std::int64_t cash, std::int64_t tickets, bool pay);
    double backoff(int failures);
    bool online() const;

    ServerLink* link_ = nullptr;
    PrefStore* store_ = nullptr;
    std::optional<AnswerDispatcher> dispatcher_;
    std::vector<std::uint64_t> in_flight_;
    SequenceHandle creating_, ranking_, stats_, outbox_, push_;
    std::uint64_t pauses_seen_ = 0;
    bool outbox_kick_ = false;
    bool creation_tried_ = false;
    Random jitter_{0x5eed};
};

}  // namespace zel
