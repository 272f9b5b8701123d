// Each request's endpoint and its fields in the order the server reads them, our additions last.
#include "protocol/requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/endpoints.h"

namespace zel::protocol {
namespace {

// Builds requests from sample values and compares their endpoints and field names, in order, with
// written-out lists. This helper reduces a form to its names, keeping order and repeats, so a
// swapped, missing or extra field fails the comparison. Values are checked separately through
// form.get.
std::vector<std::string> names(const Form& f) {
    std::vector<std::string> out;
    for (const auto& [n, v] : f.fields()) out.push_back(n);
    return out;
}

using Names = std::vector<std::string>;

TEST(Requests, FieldsComeInTheServersOrder) {
    // One purchase feeds both tier_log_intent and tier_log. Transaction and product are filled in,
    // so the intent's shorter field list shows that it leaves them out even when they are known.
    // VALOR is above 2147483647 on purpose, to catch a 32-bit cut.
    PurchaseValues buy{.id_user = 9,
                       .pasw = "P",
                       .market = "GPLAY",
                       .tier = 100,
                       .tipo = 1,
                       .valor = 3'000'000'000,
                       .transaction = "GPA.1",
                       .product = "pack100"};
    // Linking and unlinking share the endpoint kUserFace; the leading DELETE field is what sets an
    // unlink apart.
    const struct {
        Request r;
        std::string_view endpoint;
        Names fields;
    } cases[] = {
        {user_ini({.coins = 5, .id_user = 0, .pasw = "P", .onesignal = "abcdef", .install = "00ff"}),
         kUserIni,
         {"COINS", "ID_USER", "PASW", "ID_ONESIGNAL", "INSTALL"}},
        {user_paid(9, "P"), kUserPaid, {"ID_USER", "PASW"}},
        {new_data({.msg_id = 3, .pasw = "P", .id_user = 9, .fre_maq = 2}),
         kNewData,
         {"MSG_ID", "PASW", "ID_USER", "FRE_MAQ"}},
        {user_rank(
             {.id_user = 9, .coins = 1, .nivel = 2, .exp = 3.5f, .win_xp = 0.1f, .pasw = "P", .seq = 4}),
         kUserRank,
         {"ID_USER", "COINS", "NIVEL", "EXP", "WIN_XP", "PASW", "SEQ"}},
        {tier_log_intent(buy), kTierLogIntent, {"ID_USER", "PASW", "MARKET", "TIER", "TIPO", "VALOR"}},
        {tier_log(buy),
         kTierLog,
         {"ID_USER", "PASW", "MARKET", "TIER", "TIPO", "VALOR", "TRANSACTION", "PRODUCT"}},
        {validator_code("ABC", "P", 9), kValidatorCode, {"CODE", "PASW", "ID_USER"}},
        {facebook_link(
             {.id_user = 9, .id_facebook = "1", .name_facebook = "N", .email_facebook = "e", .pasw = "P"}),
         kUserFace,
         {"ID_USER", "ID_FACEBOOK", "NAME_FACEBOOK", "EMAIL_FACEBOOK", "PASW"}},
        {facebook_unlink(9, "P"), kUserFace, {"DELETE", "ID_USER", "PASW"}},
        {share_facebook(9, "P", "post"), kShareFacebook, {"ID_USER", "PASW", "POST"}},
        {gift_send(9, {"a", "b"}, "P"), kGiftSend, {"ID_USER", "IDS", "PASW"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endpoint));
        EXPECT_EQ(c.r.endpoint, c.endpoint);
        EXPECT_EQ(names(c.r.form), c.fields);
    }
    // The table compares names only, so the values with a special form are read here: an amount
    // beyond 32 bits, the fixed OK, and the ids joined by commas.
    EXPECT_EQ(tier_log(buy).form.get("VALOR"), "3000000000");
    EXPECT_EQ(facebook_unlink(9, "P").form.get("DELETE"), "OK");
    EXPECT_EQ(gift_send(9, {"a", "b"}, "P").form.get("IDS"), "a,b");
}

TEST(Requests, StatisticsUploadHasTwentyOneFieldsInPairs) {
    TestDebugValues v{.id_user = 4, .version = 1.25f, .pasw = "P"};
    // Values differ by index so that a shifted or swapped slot shows. Arrays count from 0 and
    // field names from 1: SPIN3 is spins[2] = 20, and MAQ9 is maq[8] = 8.5.
    for (int i = 0; i < 9; ++i) {
        v.spins[static_cast<std::size_t>(i)] = i * 10;
        v.maq[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    }
    const Request r = test_debug(v);
    EXPECT_EQ(r.endpoint, kTestDebug);
    // Three leading fields plus nine SPIN and MAQ pairs make 21. The pairs alternate; nine SPIN
    // fields followed by nine MAQ fields would fail.
    Names expected{"ID_USER", "VERSION", "PASW"};
    for (int i = 1; i <= 9; ++i) {
        expected.push_back("SPIN" + std::to_string(i));
        expected.push_back("MAQ" + std::to_string(i));
    }
    EXPECT_EQ(names(r.form), expected);
    EXPECT_EQ(r.form.get("VERSION"), "1.25");
    EXPECT_EQ(r.form.get("SPIN3"), "20");
    EXPECT_EQ(r.form.get("MAQ9"), "8.5");
}

TEST(Requests, PushIdShorterThanFiveCharactersIsSentAsNull) {
    const struct {
        const char* id;
        // Four and five characters sit on either side of the limit. The text NULL has four itself,
        // so it comes out unchanged.
        const char* sent;
    } cases[] = {{"", "NULL"}, {"abcd", "NULL"}, {"NULL", "NULL"}, {"abcde", "abcde"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(user_ini({.onesignal = c.id}).form.get("ID_ONESIGNAL"), c.sent);
    }
}

}  // namespace
}  // namespace zel::protocol
