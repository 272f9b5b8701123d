// Building the client's requests.
#include "client/requests.h"

#include <charconv>
#include <cmath>

#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

std::string id_user(const PrefStore& store) {
    return std::to_string(store.get(keys::V0018));
}

ServerRequest request(const PrefStore& store, std::string endpoint, FormFields fields) {
    return {std::move(endpoint), std::move(fields), store.get(keys::TOKEN_USER)};
}

std::string coins(const PrefStore& store) {
    return std::to_string(read_balance(store));
}

}  // namespace

std::string float_text(float v) {
    if (!std::isfinite(v)) return "0";
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::int32_t rank_seq(const PrefStore& store) {
    const std::int32_t s = store.get(keys::RANK_SEQ);
    return s < 1 ? 1 : s;
}

ServerRequest user_ini_request(const PrefStore& store, std::string_view pasw) {
    std::string push = store.get(keys::ONESIGNAL);
    if (push.size() < 5) push = "NULL";
    // The account's creation carries no credential: it is what hands one out.
    return {"user_ini.php",
            {{"COINS", coins(store)},
             {"ID_USER", id_user(store)},
             {"PASW", std::string(pasw)},
             {"ID_ONESIGNAL", push},
             {"INSTALL", store.get(keys::INSTALL_ID)}},
            {}};
}

ServerRequest userpaid_request(const PrefStore& store, std::string_view pasw) {
    return request(store, "v2_userpaid.php", {{"ID_USER", id_user(store)}, {"PASW", std::string(pasw)}});
}

ServerRequest newdata_request(const PrefStore& store, std::string_view pasw) {
    return request(store, "v5_newdata.php",
                   {{"MSG_ID", std::to_string(store.get(keys::V0025))},
                    {"PASW", std::string(pasw)},
                    {"ID_USER", id_user(store)},
                    {"FRE_MAQ", std::to_string(store.get(keys::FRE_MAQ))}});
}

ServerRequest user_rank_request(const PrefStore& store, std::string_view pasw) {
    return request(store, "v2_user_rank.php",
                   {{"ID_USER", id_user(store)},
                    {"COINS", coins(store)},
                    {"NIVEL", std::to_string(store.get(keys::V003))},
                    {"EXP", float_text(store.get(keys::V002))},
                    {"WIN_XP", float_text(store.get(keys::V0026))},
                    {"PASW", std::string(pasw)},
                    {"SEQ", std::to_string(rank_seq(store))}});
}

ServerRequest test_debug_request(const PrefStore& store, std::string_view pasw) {
    FormFields f = {{"ID_USER", id_user(store)},
                    {"VERSION", float_text(store.get(keys::V0036))},
                    {"PASW", std::string(pasw)}};
    for (std::size_t i = 0; i < keys::kSpinCounts.size(); ++i) {
        f.emplace_back(std::string(keys::kSpinCounts[i].name()),
                       std::to_string(store.get(keys::kSpinCounts[i])));
        f.emplace_back(std::string(keys::kMachineWins[i].name()),
                       float_text(store.get(keys::kMachineWins[i])));
    }
    return request(store, "v2_test_debug.php", std::move(f));
}

ServerRequest intent_request(const PrefStore& store, std::string_view pasw, std::string_view market,
                             std::int32_t tier, std::int32_t tipo, std::int64_t valor) {
    return request(store, "tier_log_intent.php",
                   {{"ID_USER", id_user(store)},
                    {"PASW", std::string(pasw)},
                    {"MARKET", std::string(market)},
                    {"TIER", std::to_string(tier)},
                    {"TIPO", std::to_string(tipo)},
                    {"VALOR", std::to_string(valor)}});
}

ServerRequest purchase_request(const PrefStore& store, std::string_view pasw, std::string_view market,
                               const Purchase& p) {
    return request(store, "tier_log.php",
                   {{"ID_USER", id_user(store)},
                    {"PASW", std::string(pasw)},
                    {"MARKET", std::string(market)},
                    {"TIER", std::to_string(p.tier)},
                    {"TIPO", std::to_string(p.tipo)},
                    {"VALOR", std::to_string(p.valor)},
                    {"TRANSACTION", p.transaction},
                    {"PRODUCT", p.product}});
}

ServerRequest coupon_request(const PrefStore& store, std::string_view pasw, std::string_view code) {
    return request(store, "validator_code.php",
                   {{"CODE", std::string(code)}, {"PASW", std::string(pasw)}, {"ID_USER", id_user(store)}});
}

ServerRequest facebook_link_request(const PrefStore& store, std::string_view pasw, FormFields caller_fields) {
    caller_fields.emplace_back("PASW", std::string(pasw));
    return request(store, "user_face2.php", std::move(caller_fields));
}

ServerRequest facebook_unlink_request(const PrefStore& store, std::string_view pasw) {
    return request(store, "user_face2.php",
                   {{"DELETE", "OK"}, {"ID_USER", id_user(store)}, {"PASW", std::string(pasw)}});
}

ServerRequest share_request(const PrefStore& store, std::string_view pasw, std::string_view post) {
    return request(store, "v3_share_facebook.php",
                   {{"ID_USER", id_user(store)}, {"PASW", std::string(pasw)}, {"POST", std::string(post)}});
}

}  // namespace zel
