// The client's requests: the wire format's builders filled from the player's store.
#include "client/requests.h"

#include <algorithm>

#include "protocol/number_text.h"
#include "protocol/requests.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

std::int32_t id_user(const PrefStore& store) {
    return store.get(keys::V0018);
}

// The account's creation carries no credential: it is what hands one out.
ServerRequest with_token(const PrefStore& store, protocol::Request r, bool token = true) {
    // The endpoint is copied into a string the request owns, since the post may outlive this call.
    // An empty token means the transport sends no credential header.
    return {std::string(r.endpoint), r.form.fields(), token ? store.get(keys::TOKEN_USER) : std::string()};
}

// The part that an intent and a finished purchase share. The transaction and product keep their
// defaults here; purchase_request fills them in afterwards.
protocol::PurchaseValues purchase_values(const PrefStore& store, std::string_view pasw,
                                         std::string_view market, std::int32_t tier, std::int32_t tipo,
                                         std::int64_t valor) {
    protocol::PurchaseValues v;
    v.id_user = id_user(store);
    v.pasw = std::string(pasw);
    v.market = std::string(market);
    v.tier = tier;
    v.tipo = tipo;
    v.valor = valor;
    return v;
}

}  // namespace

// Upload numbers start at 1: a stored 0 or negative value reads as 1, while 7 stays 7. This only
// reads the number, so uploads built before it changes in the store carry the same one.
std::int32_t rank_seq(const PrefStore& store) {
    const std::int32_t s = store.get(keys::RANK_SEQ);
    return s < 1 ? 1 : s;
}

// Passes false to with_token, so no credential goes out even if one is stored. The shared secret
// is a form field and is sent regardless.
ServerRequest user_ini_request(const PrefStore& store, std::string_view pasw) {
    protocol::UserIniValues v;
    v.coins = read_balance(store);
    v.id_user = id_user(store);
    v.pasw = std::string(pasw);
    v.onesignal = store.get(keys::ONESIGNAL);
    v.install = store.get(keys::INSTALL_ID);
    return with_token(store, protocol::user_ini(v), false);
}

ServerRequest userpaid_request(const PrefStore& store, std::string_view pasw) {
    return with_token(store, protocol::user_paid(id_user(store), pasw));
}

// The store is read when the request is built, so one built before an earlier answer is applied
// still reports the old values.
ServerRequest newdata_request(const PrefStore& store, std::string_view pasw) {
    protocol::NewDataValues v;
    v.msg_id = store.get(keys::V0025);
    v.pasw = std::string(pasw);
    v.id_user = id_user(store);
    v.fre_maq = store.get(keys::FRE_MAQ);
    return with_token(store, protocol::new_data(v));
}

// The balance goes through read_balance because it is not kept as a plain number, and the upload
// number through rank_seq so that it is at least 1.
ServerRequest user_rank_request(const PrefStore& store, std::string_view pasw) {
    protocol::UserRankValues v;
    v.id_user = id_user(store);
    v.coins = read_balance(store);
    v.nivel = store.get(keys::V003);
    v.exp = store.get(keys::V002);
    v.win_xp = store.get(keys::V0026);
    v.pasw = std::string(pasw);
    v.seq = rank_seq(store);
    return with_token(store, protocol::user_rank(v));
}

ServerRequest test_debug_request(const PrefStore& store, std::string_view pasw) {
    protocol::TestDebugValues v;
    v.id_user = id_user(store);
    v.version = store.get(keys::V0036);
    v.pasw = std::string(pasw);
    // One index serves four arrays but only kSpinCounts sets the limit, so kMachineWins, spins and
    // maq need at least as many elements. Extend them together.
    for (std::size_t i = 0; i < keys::kSpinCounts.size(); ++i) {
        v.spins[i] = store.get(keys::kSpinCounts[i]);
        v.maq[i] = store.get(keys::kMachineWins[i]);
    }
    return with_token(store, protocol::test_debug(v));
}

ServerRequest intent_request(const PrefStore& store, std::string_view pasw, std::string_view market,
                             std::int32_t tier, std::int32_t tipo, std::int64_t valor) {
    return with_token(store,
                      protocol::tier_log_intent(purchase_values(store, pasw, market, tier, tipo, valor)));
}

// Tier, tipo, valor, transaction and product come from the report, so a queued purchase is sent
// again with the same details after a restart. The user id and credential are read from the store
// at each build and may differ between two sends.
ServerRequest purchase_request(const PrefStore& store, std::string_view pasw, std::string_view market,
                               const Purchase& p) {
    protocol::PurchaseValues v = purchase_values(store, pasw, market, p.tier, p.tipo, p.valor);
    v.transaction = p.transaction;
    v.product = p.product;
    return with_token(store, protocol::tier_log(v));
}

// The code and the secret are both string views and the builder takes the code first; swapping
// them would still compile. To repeat a try, pass the same attempt again, as a new one makes it a
// different try.
ServerRequest coupon_request(const PrefStore& store, std::string_view pasw, std::string_view code,
                             std::string_view attempt) {
    return with_token(store, protocol::validator_code(code, pasw, id_user(store), attempt));
}

// The profile comes from the caller and is only sent, not stored; the user id is what ties it to
// this account.
ServerRequest facebook_link_request(const PrefStore& store, std::string_view pasw,
                                    const FacebookProfile& who) {
    protocol::FacebookLinkValues v;
    v.id_user = id_user(store);
    v.id_facebook = who.id;
    v.name_facebook = who.name;
    v.email_facebook = who.email;
    v.pasw = std::string(pasw);
    return with_token(store, protocol::facebook_link(v));
}

ServerRequest facebook_unlink_request(const PrefStore& store, std::string_view pasw) {
    return with_token(store, protocol::facebook_unlink(id_user(store), pasw));
}

ServerRequest share_request(const PrefStore& store, std::string_view pasw, std::string_view post) {
    return with_token(store, protocol::share_facebook(id_user(store), pasw, post));
}

// Claim and attempt should be those of a WaitingClaim, passed on unchanged. A fresh attempt for a
// claim already sent would look like another try, which the server may answer without paying.
ServerRequest push_claim_request(const PrefStore& store, std::string_view pasw, std::string_view claim,
                                 std::string_view attempt) {
    return with_token(store, protocol::push_claim(id_user(store), pasw, claim, attempt));
}

ServerRequest push_id_request(const PrefStore& store, std::string_view pasw) {
    return with_token(store, protocol::push_id(id_user(store), pasw, store.get(keys::ONESIGNAL)));
}

// The friend ids go to the builder as given, with no check here for an empty list or repeated ids.
ServerRequest gift_send_request(const PrefStore& store, std::string_view pasw,
                                const std::vector<std::string>& friend_ids) {
    return with_token(store, protocol::gift_send(id_user(store), friend_ids, pasw));
}

ServerRequest gift_inbox_request(const PrefStore& store, std::string_view pasw) {
    // A negative stored id is sent as 0, while 42 is sent as 42. apply_gifts moves the id on, so
    // the next inbox request starts after the gifts already taken in.
    return with_token(store,
                      protocol::gift_inbox(id_user(store), pasw, std::max(0, store.get(keys::GIFT_LAST_ID))));
}

}  // namespace zel
