// The client's requests built from the player's store, through the wire format's builders (fields in the
// server's order, numbers in the C locale whatever the device culture). Every request but the account's
// creation carries the account's credential.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/server_transport.h"
#include "state/pref_store.h"

namespace zel {

struct Purchase {
    std::int32_t tier = 0;
    std::int32_t tipo = 0;
    std::int64_t valor = 0;
    std::string transaction;  // the app store's transaction id
    std::string product;      // "pack100" ...
};

// The Facebook profile an account is linked to.
struct FacebookProfile {
    std::string id, name, email;
};

ServerRequest user_ini_request(const PrefStore& store, std::string_view pasw);
ServerRequest userpaid_request(const PrefStore& store, std::string_view pasw);
ServerRequest newdata_request(const PrefStore& store, std::string_view pasw);
ServerRequest user_rank_request(const PrefStore& store, std::string_view pasw);
ServerRequest test_debug_request(const PrefStore& store, std::string_view pasw);
ServerRequest intent_request(const PrefStore& store, std::string_view pasw, std::string_view market,
                             std::int32_t tier, std::int32_t tipo, std::int64_t valor);
ServerRequest purchase_request(const PrefStore& store, std::string_view pasw, std::string_view market,
                               const Purchase& p);
// `attempt`: this try's id (hex), so a request that reaches the server twice is answered alike.
ServerRequest coupon_request(const PrefStore& store, std::string_view pasw, std::string_view code,
                             std::string_view attempt = {});
ServerRequest facebook_link_request(const PrefStore& store, std::string_view pasw,
                                    const FacebookProfile& who);
ServerRequest facebook_unlink_request(const PrefStore& store, std::string_view pasw);
ServerRequest share_request(const PrefStore& store, std::string_view pasw, std::string_view post);
ServerRequest gift_send_request(const PrefStore& store, std::string_view pasw,
                                const std::vector<std::string>& friend_ids);
// The gifts after the last one taken in ("GIFT_LAST_ID").
ServerRequest gift_inbox_request(const PrefStore& store, std::string_view pasw);

ServerRequest push_claim_request(const PrefStore& store, std::string_view pasw, std::string_view claim,
                                 std::string_view attempt);
ServerRequest push_id_request(const PrefStore& store, std::string_view pasw);

// The ranking upload's number: "RANK_SEQ", or 1 when there is none yet.
std::int32_t rank_seq(const PrefStore& store);

}  // namespace zel
