// One builder per request the game client sends: each takes the request's values and gives the
// endpoint with its form, fields in the order the server reads them, our additions at the end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/form.h"

namespace zel::protocol {

struct Request {
    std::string_view endpoint;
    Form form;
};

// Account creation. `install` is the install id kept in the profile (32 hex digits): the server answers
// the same account for the same install.
struct UserIniValues {
    std::int64_t coins = 0;
    std::int32_t id_user = 0;
    std::string pasw{};
    std::string onesignal{};  // the push id; sent as "NULL" when shorter than 5 characters
    std::string install{};
};
Request user_ini(const UserIniValues& v);

Request user_paid(std::int32_t id_user, std::string_view pasw);

struct NewDataValues {
    std::int32_t msg_id = 0;
    std::string pasw{};
    std::int32_t id_user = 0;
    std::int32_t fre_maq = 0;
};
Request new_data(const NewDataValues& v);

// Ranking upload. `seq` numbers the upload so that a repeat (the answer was lost) is taken once.
struct UserRankValues {
    std::int32_t id_user = 0;
    std::int64_t coins = 0;
    std::int32_t nivel = 0;
    float exp = 0;
    float win_xp = 0;
    std::string pasw{};
    std::int64_t seq = 1;
};
Request user_rank(const UserRankValues& v);

// Play statistics of the nine machines; always 21 fields.
struct TestDebugValues {
    std::int32_t id_user = 0;
    float version = 0;
    std::string pasw{};
    std::array<std::int32_t, 9> spins{};
    std::array<float, 9> maq{};
};
Request test_debug(const TestDebugValues& v);

struct PurchaseValues {
    std::int32_t id_user = 0;
    std::string pasw{};
    std::string market{};  // "GPLAY" or "AMAZON"
    std::int32_t tier = 0;
    std::int32_t tipo = 0;
    std::int64_t valor = 0;
    // Completed purchases only: the store's transaction id and the product bought ("pack100" ...).
    std::string transaction{};
    std::string product{};
};
Request tier_log_intent(const PurchaseValues& v);  // purchase started; transaction and product not sent
Request tier_log(const PurchaseValues& v);         // purchase confirmed by the store

// `attempt`: the game's id for this try at the code (hex), sent as "ATTEMPT" when not empty, so the server
// answers a request that reached it twice as it did the first time.
Request validator_code(std::string_view code, std::string_view pasw, std::int32_t id_user,
                       std::string_view attempt = {});

struct FacebookLinkValues {
    std::int32_t id_user = 0;
    std::string id_facebook{};
    std::string name_facebook{};
    std::string email_facebook{};
    std::string pasw{};
};
Request facebook_link(const FacebookLinkValues& v);
Request facebook_unlink(std::int32_t id_user, std::string_view pasw);

Request share_facebook(std::int32_t id_user, std::string_view pasw, std::string_view post);

// The friends' ids travel in one field, joined by ",".
Request gift_send(std::int32_t id_user, const std::vector<std::string>& ids, std::string_view pasw);
// `after`: the server id of the last gift the device took in (0 for none).
Request gift_inbox(std::int32_t id_user, std::string_view pasw, std::int64_t after);

// The reward of an opened push notification: its claim id and this try's id (hex), so a request that
// reached the server twice is answered alike.
Request push_claim(std::int32_t id_user, std::string_view pasw, std::string_view claim,
                   std::string_view attempt);
// The device's push id, for an account the server holds without one (or with an older one).
Request push_id(std::int32_t id_user, std::string_view pasw, std::string_view onesignal);

}  // namespace zel::protocol
