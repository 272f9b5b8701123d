// The fuzzer's way into the answer dispatcher.
#include "client/answer_fuzz_entry.h"

#include "client/answer_dispatcher.h"
#include "engine/world.h"
#include "state/pref_store.h"
#include "tournament/torneo_ranking.h"

namespace zel {

// Sends the same bytes through one dispatcher five times, once for each kind of request. The store
// and the panel are kept between passes, so each pass meets what the earlier ones left.
int fuzz_answer(std::string_view answer, ClientHooks* hooks) {
    ClientHooks none;
    PrefStore store;
    World world;
    world.set_service(&store);
    TORNEO_RANKING& panel = world.create("TORNEO").add<TORNEO_RANKING>();
    AnswerDispatcher d(store, hooks ? *hooks : none);
    d.set_panel(&panel);
    d.set_purchase_ack([](const std::string&) {});
    d.set_push_claim([](const std::string&, std::int64_t, std::int64_t, bool) {});
    int refused = 0;
    for (AnswerOf from : {AnswerOf::AccountCreation, AnswerOf::RankUpload, AnswerOf::PurchaseReport,
                          AnswerOf::PushClaim, AnswerOf::Other}) {
        d.dispatch(answer, from);
        // Added up inside the loop because dispatch clears the outcome at each start.
        refused += d.outcome().keys_refused;
    }
    return refused;
}

}  // namespace zel
