/*
 * Checks what the game receives when it polls v5_newdata.php: messages, offers, tournament
 * announcements, restores and symbol tables. Operator commands set up the state, and the news
 * helper then polls as one account, passing the last message id and the symbol version that the
 * game holds. What comes back depends on those two numbers, on the clock and on what was already
 * delivered. The order of keys matters as well, so several checks look at the raw body and not
 * only at the parsed JSON.
 */
#include "server_fixture.h"

namespace zel::server::testing {
namespace {

using NewdataTest = ServerTest;

// Polls once and returns the parsed answer. Pass body to get the raw text too, which key_position
// needs to compare where keys stand.
Json news(EmbeddedServer& server, const Account& a, const std::string& msg_id, const std::string& fre_maq,
          std::string* body = nullptr) {
    HttpAnswer answer = post_to(
        server, "v5_newdata.php",
        encode_form(
            {{"MSG_ID", msg_id}, {"PASW", kPasw}, {"ID_USER", std::to_string(a.id)}, {"FRE_MAQ", fre_maq}}),
        a.token);
    EXPECT_EQ(answer.status, 200);
    if (body) *body = answer.body;
    return answer.json();
}

TEST_F(NewdataTest, MessagesComeOneAtATimeInOrderAndOnlyToWhomTheyAreFor) {
    Account a = create_account(server());
    Account b = create_account(server());
    EXPECT_EQ(admin({"message", "add", "all", "1", "Hello", "Welcome to the casino"}), "message 1");
    EXPECT_EQ(admin({"message", "add", std::to_string(b.id), "2", "For B", "Only you", "YES", "NO"}),
              "message 2");
    // Message ids are shared by all accounts, so this one is number 3, and account a has a gap at
    // 2.
    admin({"message", "add", std::to_string(a.id), "1", "For A", "Second"});
    std::string body;
    Json first = news(server(), a, "0", "0", &body);
    EXPECT_EQ(first["MSG_ID"], "1");
    EXPECT_EQ(first["MSG_TITULO"], "Hello");
    EXPECT_LT(key_position(body, "MSG_ID"), key_position(body, "MSG_TIPO"));
    EXPECT_LT(key_position(body, "MSG_BOTTON2"), key_position(body, "MSG_TIPO"));
    // The game sends the last id it has, and the answer is the next higher one meant for that
    // account: after 1, account a gets 3, because 2 is for b.
    Json second = news(server(), a, "1", "0");
    EXPECT_EQ(second["MSG_ID"], "3");
    // With nothing newer than 3, the key is left out altogether.
    EXPECT_FALSE(news(server(), a, "3", "0").contains("MSG_ID"));
    Json for_b = news(server(), b, "1", "0");
    EXPECT_EQ(for_b["MSG_BOTTON1"], "YES");
    EXPECT_EQ(for_b["MSG_TIPO"], "2");
}

TEST_F(NewdataTest, OfferCouponButtonAndTournamentAnnouncements) {
    Account a = create_account(server());
    // Freezing the clock makes the minutes until the later tournament exact.
    admin({"clock", "freeze", "2026-12-25T10:00:00Z"});
    Json plain = news(server(), a, "0", "0");
    EXPECT_EQ(plain["COUPON"], "0");
    EXPECT_EQ(plain["acceso"], true);
    // Without an offer or a tournament, the keys are absent and not sent empty, whereas COUPON is
    // present even when it is "0".
    EXPECT_FALSE(plain.contains("TIPO_OFERTA") || plain.contains("TORNEO_NOW") ||
                 plain.contains("TORNEO_NEXT"));

    admin({"offer", "set", "3", "40"});
    admin({"coupon-button", "on"});
    admin({"tournament", "add", "Now", "2", "now", "3600", "0", "1:10"});
    // It starts 5400 seconds from now, and TORNEO_FECHA counts minutes: 5400 / 60 = 90.
    admin({"tournament", "add", "Later", "3", "+5400", "600", "0", "1:10"});
    std::string body;
    Json full = news(server(), a, "0", "0", &body);
    EXPECT_EQ(full["TIPO_OFERTA"], "3");
    EXPECT_EQ(full["DESCUENTO_OFERTA"], "40");
    EXPECT_EQ(full["COUPON"], "1");
    EXPECT_EQ(full["TORNEO_NOW_NAME"], "Now");
    EXPECT_EQ(full["TORNEO_NOW_MULTI"], "2");
    EXPECT_EQ(full["TORNEO_NAME"], "Later");
    EXPECT_EQ(full["TORNEO_MULTI"], "3");
    EXPECT_EQ(full["TORNEO_FECHA"], "90");
    // The values come before the keys that use them.
    EXPECT_LT(key_position(body, "TORNEO_NOW_NAME"), key_position(body, "TORNEO_NOW"));
    EXPECT_LT(key_position(body, "TORNEO_FECHA"), key_position(body, "TORNEO_NEXT"));
    EXPECT_LT(key_position(body, "DESCUENTO_OFERTA"), key_position(body, "TIPO_OFERTA"));
}

TEST_F(NewdataTest, ARestoreAndNewerSymbolTablesArriveOnceAndLast) {
    Account a = create_account(server());
    EXPECT_EQ(admin({"restore", "set", std::to_string(a.id), "V1000-25000-string#V003-12-int"}),
              "restore 1 for account " + std::to_string(a.id));
    // Publishes version 4 of the tables; the game's FRE_MAQ is compared with this number.
    EXPECT_EQ(admin({"symbols", "set", "4", "M1=10:20:30;5:6:7", "M2=1:2;3:4"}), "symbols 4");
    std::string body;
    Json first = news(server(), a, "0", "2", &body);
    EXPECT_EQ(first["FRE_MAQ"], "4");
    // Entries have the form name-value-type and are joined by "#". The game holds version 2, so
    // the tables come first, then the new version number, and the account's restore at the end.
    EXPECT_EQ(first["DATA_RENEW"],
              "M1-10:20:30;5:6:7-string#M2-1:2;3:4-string#FRE_MAQ-4-int#V1000-25000-string#V003-12-int");
    // Searching from the end finds the key at the position key_position gives, so no second copy
    // follows it.
    EXPECT_EQ(body.rfind("\"DATA_RENEW\":"), key_position(body, "DATA_RENEW"));
    EXPECT_GT(key_position(body, "DATA_RENEW"), key_position(body, "HOY"));
    // Delivered: the restore does not come again, and a game holding version 4 gets no tables.
    EXPECT_FALSE(news(server(), a, "0", "4").contains("DATA_RENEW"));
    // Version 3 is older than 4, so the tables are sent again even though the restore is used up.
    // Tables depend on the version sent, not on an earlier delivery.
    EXPECT_TRUE(news(server(), a, "0", "3").contains("DATA_RENEW"));
}

}  // namespace
}  // namespace zel::server::testing
