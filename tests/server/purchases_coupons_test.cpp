/*
 * Checks that money and rewards are counted once, however often or from wherever a request
 * arrives. The purchase test reports transactions through tier_log.php and reads the total back
 * from v2_userpaid.php. The coupon tests create codes by operator command and redeem them through
 * validator_code.php, where CODE_OK tells the outcome and CODE_VALOR the amount. Repeats are tried
 * one after another, with and without an attempt id, and finally from many threads at once.
 */
#include <thread>

#include "server_fixture.h"

namespace zel::server::testing {
namespace {

using PurchasesTest = ServerTest;
using CouponsTest = ServerTest;

// Builds the fields of a purchase report. An empty transaction leaves out TRANSACTION and PRODUCT
// altogether, which makes a report without proof.
Fields purchase(const std::string& transaction, const std::string& tier) {
    Fields f = {{"MARKET", "GPLAY"}, {"TIER", tier}, {"TIPO", "1"}, {"VALOR", "50000"}};
    if (!transaction.empty()) {
        f.emplace_back("TRANSACTION", transaction);
        f.emplace_back("PRODUCT", "pack" + tier);
    }
    return f;
}

TEST_F(PurchasesTest, ATransactionCountsOnceHoweverOftenItIsReported) {
    Account a = create_account(server());
    Account b = create_account(server());
    // The first report answers PURCHASE_OK, later ones PURCHASE_SEEN. Both carry the transaction
    // id, so the game can tell which report is settled.
    EXPECT_EQ(post_as(server(), a, "tier_log.php", purchase("GPA.1234-5678:0", "500"))["PURCHASE_OK"],
              "GPA.1234-5678:0");
    // The answer was lost and the game reports it again; or another account replays it.
    EXPECT_EQ(post_as(server(), a, "tier_log.php", purchase("GPA.1234-5678:0", "500"))["PURCHASE_SEEN"],
              "GPA.1234-5678:0");
    // Transaction ids are unique over all accounts, not per account, so b gains nothing by sending
    // a's.
    EXPECT_EQ(post_as(server(), b, "tier_log.php", purchase("GPA.1234-5678:0", "500"))["PURCHASE_SEEN"],
              "GPA.1234-5678:0");
    post_as(server(), a, "tier_log.php", purchase("T2", "100"));
    // Reports that prove nothing are kept for the operator but never counted.
    post_as(server(), a, "tier_log.php", purchase("", "10000"));
    post_as(server(), a, "tier_log_intent.php", purchase("", "10000"));
    // An id with spaces is not accepted as a transaction, so neither key comes back.
    Json bad = post_as(server(), a, "tier_log.php", purchase("bad id with spaces", "100"));
    EXPECT_FALSE(bad.contains("PURCHASE_OK") || bad.contains("PURCHASE_SEEN"));
    // Only the two distinct transactions count: 500 + 100 = 600. The repeats, the two reports of
    // 10000 without an id and the malformed one add nothing.
    EXPECT_EQ(post_as(server(), a, "v2_userpaid.php", {})["USERPAID"], 600);
    EXPECT_EQ(post_as(server(), b, "v2_userpaid.php", {})["USERPAID"], 0);
}

TEST_F(CouponsTest, ResultsForWrongExpiredUsedAndEachKind) {
    // Expiry is relative to the server's clock, so the clock is frozen and then moved by hand.
    admin({"clock", "freeze", "2026-12-25T10:00:00Z"});
    ASSERT_EQ(admin({"coupon", "add", "COINS500", "2", "500", "+3600", "100"}), "coupon COINS500");
    admin({"coupon", "add", "SPINS", "3", "2", "+3600", "100"});
    admin({"coupon", "add", "BOOST", "4", "30", "+3600", "100"});
    admin({"coupon", "add", "OLD", "2", "100", "+60", "100"});
    Account a = create_account(server());
    // 120 seconds is past the 60 of OLD but well inside the 3600 of the others.
    admin({"clock", "advance", "120"});
    struct Case {
        const char* code;
        std::int64_t valor;
        int ok;
    };
    // The order matters, since COINS500 can answer 5 (already used) only after "coins500" has
    // redeemed it; that pair also shows that case is ignored. An unknown code gives 0, an expired
    // one 1, and a success gives the coupon's kind, 2 to 4. "X&ID_USER=2" is encoded as one value,
    // so it is just an unknown code and does not alter the account id.
    for (Case c : {Case{"NOPE", 0, 0}, Case{"OLD", 0, 1}, Case{"coins500", 500, 2}, Case{"COINS500", 0, 5},
                   Case{"SPINS", 2, 3}, Case{"BOOST", 30, 4}, Case{"X&ID_USER=2", 0, 0}, Case{"", 0, 0}}) {
        HttpAnswer answer = post_to(
            server(), "validator_code.php",
            encode_form({{"CODE", c.code}, {"PASW", kPasw}, {"ID_USER", std::to_string(a.id)}}), a.token);
        Json json = answer.json();
        EXPECT_EQ(json["CODE_VALOR"], c.valor) << c.code;
        EXPECT_EQ(json["CODE_OK"], c.ok) << c.code;
        // The amount has to stand before the result that makes use of it, so this is checked on
        // the raw text.
        EXPECT_LT(key_position(answer.body, "CODE_VALOR"), key_position(answer.body, "CODE_OK"));
    }
}

TEST_F(CouponsTest, TheSameTrySentTwiceGetsItsFirstAnswerAndANewTryIsUsed) {
    admin({"coupon", "add", "TWICE", "2", "750", "+3600", "100"});
    Account a = create_account(server());
    Account b = create_account(server());
    // ATTEMPT names one try: the same id again means a resend, and a different one means the
    // player tries anew.
    const Fields first = {{"CODE", "TWICE"}, {"ATTEMPT", "0123456789abcdef"}};
    EXPECT_EQ(post_as(server(), a, "validator_code.php", first)["CODE_OK"], 2);
    // The transport sent the same request again: the reward is not lost to "already used".
    Json again = post_as(server(), a, "validator_code.php", first);
    EXPECT_EQ(again["CODE_OK"], 2);
    EXPECT_EQ(again["CODE_VALOR"], 750);
    // The player typing the code again, or another player replaying the first try's id.
    EXPECT_EQ(post_as(server(), a, "validator_code.php", {{"CODE", "TWICE"}, {"ATTEMPT", "ffff"}})["CODE_OK"],
              5);
    // Without an ATTEMPT the server cannot recognise a resend, so the code counts as used.
    EXPECT_EQ(post_as(server(), a, "validator_code.php", {{"CODE", "TWICE"}})["CODE_OK"], 5);
    // Attempt ids are kept apart by account: b sends the same id as a and still gets a redemption
    // of its own.
    EXPECT_EQ(post_as(server(), b, "validator_code.php", first)["CODE_OK"], 2) << "b's own first try";
    EXPECT_EQ(post_as(server(), b, "validator_code.php", {{"CODE", "TWICE"}, {"ATTEMPT", "x&y"}})["CODE_OK"],
              5);
    // Accounts a and b redeemed once each, so the resend and the refused tries took nothing from
    // the 100 uses.
    EXPECT_NE(admin({"coupon", "list"}).find("used 2/100"), std::string::npos) << "counted once each";
}

TEST_F(CouponsTest, RacingRedemptionsGiveOutNoMoreThanTheCouponsUses) {
    admin({"coupon", "add", "ONLYONE", "2", "1000", "+3600", "1"});
    admin({"coupon", "add", "THREE", "2", "1000", "+3600", "3"});
    std::vector<Account> players;
    // The players are created before the threads start, so the threads only read the vector.
    for (int i = 0; i < 8; ++i) players.push_back(create_account(server()));
    for (const char* code : {"ONLYONE", "THREE"}) {
        std::atomic<int> granted{0};
        std::vector<std::thread> threads;
        // Each player twice at once: once per account and bounded in all.
        for (int i = 0; i < 16; ++i) {
            // The index i is captured by value because the loop goes on changing it. The rest is
            // captured by reference, which holds because the threads are joined before those
            // variables go out of scope.
            threads.emplace_back([&, i] {
                // With 16 threads and i % 8, players 0 to 7 each send two requests, for example
                // threads 3 and 11 for player 3.
                Json r = post_as(server(), players[static_cast<std::size_t>(i % 8)], "validator_code.php",
                                 {{"CODE", code}});
                if (r["CODE_OK"] == 2) ++granted;
            });
        }
        for (auto& t : threads) t.join();
        // Eight players compete for 1 or 3 uses, so the limit is always reached, and the number of
        // grants must equal it exactly.
        EXPECT_EQ(granted.load(), std::string(code) == "ONLYONE" ? 1 : 3) << code;
    }
    EXPECT_NE(admin({"coupon", "list"}).find("ONLYONE kind 2 amount 1000"), std::string::npos);
    // The stored counters must agree with the grants the players saw, so no refused request used
    // up a place.
    EXPECT_NE(admin({"coupon", "list"}).find("used 1/1"), std::string::npos);
    EXPECT_NE(admin({"coupon", "list"}).find("used 3/3"), std::string::npos);
}

}  // namespace
}  // namespace zel::server::testing
