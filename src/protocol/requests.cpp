/*
 * Builds the game client's requests as an endpoint name plus a filled Form; nothing is encoded or
 * sent here. Fields leave in the order of the add calls, so reordering a chain changes the request
 * text. The form owns copies of the values, so the views and structs passed in may go away once a
 * builder returns. The endpoint is a view of a constant from endpoints.h and stays valid for the
 * whole run.
 */
#include "protocol/requests.h"

#include "protocol/endpoints.h"

namespace zel::protocol {

namespace {

// A four-character id such as "abcd" is replaced, while one of five characters goes out unchanged.
std::string onesignal_field(const std::string& id) {
    return id.size() < 5 ? std::string("NULL") : id;
}

// The fields shared by both purchase requests, kept in one place so that the intent and the
// confirmation begin identically.
Form purchase_form(const PurchaseValues& v) {
    Form f;
    f.add_int("ID_USER", v.id_user)
        .add("PASW", v.pasw)
        .add("MARKET", v.market)
        .add_int("TIER", v.tier)
        .add_int("TIPO", v.tipo)
        .add_int("VALOR", v.valor);
    return f;
}

}  // namespace

Request user_ini(const UserIniValues& v) {
    Form f;
    f.add_int("COINS", v.coins)
        .add_int("ID_USER", v.id_user)
        .add("PASW", v.pasw)
        .add("ID_ONESIGNAL", onesignal_field(v.onesignal))
        .add("INSTALL", v.install);
    return {kUserIni, std::move(f)};
}

Request user_paid(std::int32_t id_user, std::string_view pasw) {
    Form f;
    f.add_int("ID_USER", id_user).add("PASW", std::string(pasw));
    return {kUserPaid, std::move(f)};
}

Request new_data(const NewDataValues& v) {
    Form f;
    f.add_int("MSG_ID", v.msg_id)
        .add("PASW", v.pasw)
        .add_int("ID_USER", v.id_user)
        .add_int("FRE_MAQ", v.fre_maq);
    return {kNewData, std::move(f)};
}

// exp and win_xp pass through float_text, so a NaN or an infinity in either is sent as "0".
Request user_rank(const UserRankValues& v) {
    Form f;
    f.add_int("ID_USER", v.id_user)
        .add_int("COINS", v.coins)
        .add_int("NIVEL", v.nivel)
        .add_float("EXP", v.exp)
        .add_float("WIN_XP", v.win_xp)
        .add("PASW", v.pasw)
        .add_int("SEQ", v.seq);
    return {kUserRank, std::move(f)};
}

Request test_debug(const TestDebugValues& v) {
    Form f;
    f.add_int("ID_USER", v.id_user).add_float("VERSION", v.version).add("PASW", v.pasw);
    // Names count from 1 and come in pairs: SPIN1, MAQ1 up to SPIN9, MAQ9. With the three fields
    // above that makes 3 + 2 * 9 = 21. Both arrays have nine elements, so one index serves both.
    for (std::size_t i = 0; i < v.spins.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        f.add_int("SPIN" + n, v.spins[i]).add_float("MAQ" + n, v.maq[i]);
    }
    return {kTestDebug, std::move(f)};
}

// Ignores v.transaction and v.product even when they are set.
Request tier_log_intent(const PurchaseValues& v) {
    return {kTierLogIntent, purchase_form(v)};
}

Request tier_log(const PurchaseValues& v) {
    // The two extra fields follow the shared ones and are sent even when empty.
    Form f = purchase_form(v);
    f.add("TRANSACTION", v.transaction).add("PRODUCT", v.product);
    return {kTierLog, std::move(f)};
}

Request validator_code(std::string_view code, std::string_view pasw, std::int32_t id_user,
                       std::string_view attempt) {
    Form f;
    f.add("CODE", std::string(code)).add("PASW", std::string(pasw)).add_int("ID_USER", id_user);
    // With an empty attempt the field is left out altogether, not sent with an empty value.
    if (!attempt.empty()) f.add("ATTEMPT", std::string(attempt));
    return {kValidatorCode, std::move(f)};
}

Request facebook_link(const FacebookLinkValues& v) {
    Form f;
    f.add_int("ID_USER", v.id_user)
        .add("ID_FACEBOOK", v.id_facebook)
        .add("NAME_FACEBOOK", v.name_facebook)
        .add("EMAIL_FACEBOOK", v.email_facebook)
        .add("PASW", v.pasw);
    return {kUserFace, std::move(f)};
}

Request facebook_unlink(std::int32_t id_user, std::string_view pasw) {
    Form f;
    // Linking and unlinking go to the same endpoint; the DELETE field is what marks this form as
    // an unlink.
    f.add("DELETE", "OK").add_int("ID_USER", id_user).add("PASW", std::string(pasw));
    return {kUserFace, std::move(f)};
}

Request share_facebook(std::int32_t id_user, std::string_view pasw, std::string_view post) {
    Form f;
    f.add_int("ID_USER", id_user).add("PASW", std::string(pasw)).add("POST", std::string(post));
    return {kShareFacebook, std::move(f)};
}

Request gift_send(std::int32_t id_user, const std::vector<std::string>& ids, std::string_view pasw) {
    // Ids "5" and "7" become "5,7", which encode_form later writes as "5%2C7". An empty list still
    // sends IDS, with an empty value.
    std::string joined;
    for (const auto& id : ids) {
        if (!joined.empty()) joined.push_back(',');
        joined += id;
    }
    Form f;
    f.add_int("ID_USER", id_user).add("IDS", std::move(joined)).add("PASW", std::string(pasw));
    return {kGiftSend, std::move(f)};
}

// Unlike validator_code, this sends ATTEMPT in every case, so an empty attempt travels as an empty
// field.
Request push_claim(std::int32_t id_user, std::string_view pasw, std::string_view claim,
                   std::string_view attempt) {
    Form f;
    f.add_int("ID_USER", id_user)
        .add("PASW", std::string(pasw))
        .add("CLAIM", std::string(claim))
        .add("ATTEMPT", std::string(attempt));
    return {kPushClaim, std::move(f)};
}

Request push_id(std::int32_t id_user, std::string_view pasw, std::string_view onesignal) {
    Form f;
    // The id goes out exactly as given; the "NULL" replacement for short ids applies only in
    // user_ini.
    f.add_int("ID_USER", id_user).add("PASW", std::string(pasw)).add("ID_ONESIGNAL", std::string(onesignal));
    return {kPushId, std::move(f)};
}

// `after` is 64 bits wide and goes through add_int without narrowing, so large gift ids keep their
// full value.
Request gift_inbox(std::int32_t id_user, std::string_view pasw, std::int64_t after) {
    Form f;
    f.add_int("ID_USER", id_user).add("PASW", std::string(pasw)).add_int("AFTER", after);
    return {kGiftInbox, std::move(f)};
}

}  // namespace zel::protocol
