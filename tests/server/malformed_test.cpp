/*
 * Sends broken, oversized and badly typed requests and checks both the status and that the account
 * stays as it was. The first test records the operator's account line, runs a table of bad bodies
 * with a valid token, and compares the line afterwards. The second sends a body over the size cap
 * and then a normal one, to show that the server still answers.
 */
#include "server_fixture.h"

namespace zel::server::testing {
namespace {

using MalformedTest = ServerTest;

// Whatever arrives, the server answers and changes nothing the request had no right to change.
TEST_F(MalformedTest, BrokenFormsAreAnsweredWithoutChangingTheAccount) {
    // With the clock frozen before the tournament is added, its 3600 seconds cannot run out during
    // the test.
    admin({"clock", "freeze", "2026-12-25T10:00:00Z"});
    admin({"tournament", "add", "T", "1", "now", "3600", "0", "1:10"});
    Account a = create_account(server());
    post_as(server(), a, "v2_user_rank.php",
            {{"COINS", "500"}, {"NIVEL", "4"}, {"EXP", "2.5"}, {"WIN_XP", "0"}});
    // These are values the account really holds, such as 500 coins and level 4, so a bad request
    // that reset or overwrote them would show in the comparison.
    const std::string before = admin({"account", "show", std::to_string(a.id)});
    const std::string id = std::to_string(a.id);
    struct Case {
        const char* what;
        std::string endpoint;
        std::string body;
        int status;
    };
    // The expected status depends on how far a request gets. A body that cannot be parsed, like
    // "%G1" where G is no hex digit, gives 400; a missing PASW gives 403; an unusable id gives
    // 401. The empty body lacks both secret and id and gets 403, so the secret is checked first.
    // The id 99999999999999999999 does not fit in 64 bits. Once these checks pass, bad field
    // values still give 200 and are ignored.
    std::vector<Case> cases = {
        {"broken escape", "v2_user_rank.php", "ID_USER=" + id + "&PASW=" + kPasw + "&COINS=%G1", 400},
        {"field without =", "v2_user_rank.php", "ID_USER=" + id + "&PASW=" + kPasw + "&COINS", 200},
        {"too many fields", "v2_user_rank.php", form_for(a, Fields(100, {"X", "1"})), 400},
        {"no fields", "v2_user_rank.php", "", 403},
        {"no account id", "v2_user_rank.php", std::string("PASW=") + kPasw, 401},
        {"account id a word", "v2_user_rank.php", std::string("ID_USER=abc&PASW=") + kPasw, 401},
        {"account id too big", "v2_user_rank.php", std::string("ID_USER=99999999999999999999&PASW=") + kPasw,
         401},
        {"huge numbers", "v2_user_rank.php",
         form_for(
             a, {{"COINS", "99999999999999999999999"}, {"NIVEL", "-3"}, {"EXP", "nan"}, {"WIN_XP", "1e999"}}),
         200},
        {"wrong types", "v2_user_rank.php",
         form_for(a, {{"COINS", "lots"}, {"NIVEL", "4.5"}, {"EXP", "[]"}, {"WIN_XP", "{}"}, {"SEQ", "x"}}),
         200},
        {"negative sequence", "v2_user_rank.php", form_for(a, {{"WIN_XP", "9"}, {"SEQ", "-1"}}), 200},
        {"purchase out of range", "tier_log.php",
         form_for(a, {{"TIER", "1e9"}, {"TIPO", "x"}, {"VALOR", ""}, {"TRANSACTION", "T1"}}), 200},
        {"statistics of another shape", "v2_test_debug.php",
         form_for(a, {{"VERSION", "1.0"}, {"SPIN1", "-5"}, {"MAQ1", "inf"}, {"SPIN99", "1"}}), 200},
        {"news with words for numbers", "v5_newdata.php", form_for(a, {{"MSG_ID", "x"}, {"FRE_MAQ", "y"}}),
         200},
        {"non-UTF-8 name", "user_face2.php",
         form_for(a, {{"ID_FACEBOOK", "123456"}, {"NAME_FACEBOOK", "\xff\xfe\xc3"}}), 200},
    };
    for (const Case& c : cases) {
        // The body is sent as written, because a helper that encodes fields could not produce the
        // broken ones. The token is valid in each case, so a 401 comes from the id in the body.
        HttpAnswer answer = post_to(server(), c.endpoint, c.body, a.token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        if (answer.status == 200) {
            EXPECT_TRUE(answer.json().is_object()) << c.what;
        }
    }
    std::string after = admin({"account", "show", id});
    // The last case does set a Facebook id, so both lines are cut before " facebook" and only the
    // part ahead of it must be unchanged.
    EXPECT_EQ(after.substr(0, after.find(" facebook")), before.substr(0, before.find(" facebook")));
    // The purchase with TIER 1e9 had a usable transaction id, yet it must add nothing to the total
    // paid.
    EXPECT_EQ(post_as(server(), a, "v2_userpaid.php", {})["USERPAID"], 0);
    // The broken name went out replaced, and the answer was still JSON.
    EXPECT_NE(after.find("facebook 123456"), std::string::npos);
}

TEST_F(MalformedTest, ABodyOverTheCapIsRefused) {
    Account a = create_account(server());
    // The field alone is 200 * 1024 = 204800 bytes, which is enough to pass the cap.
    std::string huge = form_for(a, {{"POST", std::string(200 * 1024, 'x')}});
    HttpAnswer answer = post_to(server(), "v3_share_facebook.php", huge, a.token);
    EXPECT_EQ(answer.status, 413);
    // The same account and endpoint work again with a small body, so the refusal left nothing
    // blocked.
    EXPECT_EQ(post_as(server(), a, "v3_share_facebook.php", {{"POST", "ok"}}).contains("HOY"), true);
}

}  // namespace
}  // namespace zel::server::testing
