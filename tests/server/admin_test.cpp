/*
 * Runs operator commands through the fixture's admin call and compares the text they answer with.
 * Refused commands are tried first, then a game request and the accepted commands show that
 * nothing was left behind by them. The clock test is one sequence in which each step starts from
 * the time the previous one left.
 */
#include "server/admin.h"

#include "server_fixture.h"

namespace zel::server::testing {
namespace {

using AdminTest = ServerTest;

TEST_F(AdminTest, EveryCommandAnswersOneLineAndABadOneChangesNothing) {
    Account a = create_account(server());
    const std::string id = std::to_string(a.id);
    // Only the start of the answer is compared, so the rest of an error message can be reworded
    // without breaking the table.
    struct Case {
        std::vector<std::string> args;
        std::string answer_starts;
    };
    // Each entry breaks one thing in a command, such as a multiplier of 0, the prize table
    // "1:5,1:6" that names place 1 twice, or a list that ends before the repeat argument. The last
    // two are valid commands on empty lists, and they also show that the refused tournaments and
    // coupons above them were not stored.
    std::vector<Case> cases = {
        {{}, "error: missing command"},
        {{"fly"}, "error: unknown command"},
        {{"clock", "set", "yesterday"}, "error: time"},
        {{"clock", "advance", "x"}, "error: seconds"},
        {{"tournament", "add", "T", "0", "now", "60", "0", "1:5"}, "error: multiplier"},
        {{"tournament", "add", "T", "1", "now", "60", "0", "1:5,1:6"}, "error: prize table"},
        {{"tournament", "add", "T", "1", "now", "60"}, "error: missing repeat"},
        {{"coupon", "add", "A B", "2", "5", "+60", "1"}, "error: a code is"},
        {{"coupon", "add", "X", "7", "5", "+60", "1"}, "error: kind"},
        {{"maintenance", "maybe"}, "error: want on or off"},
        {{"restore", "set", id, "V1000-1"}, "error: entry"},
        {{"restore", "set", "999", "V1000-1-int"}, "error: no account 999"},
        {{"symbols", "set", "2", "M1=1-2"}, "error: table of M1"},
        {{"symbols", "set", "2", "Q1=1"}, "error: \"Q1=1\""},
        {{"account", "show", "999"}, "error: no account"},
        {{"message", "add", "all", "1", "Title"}, "error: missing body"},
        {{"tournament", "list"}, "no tournaments"},
        {{"coupon", "list"}, "no coupons"},
    };
    for (const Case& c : cases) {
        std::string answer = admin(c.args);
        EXPECT_EQ(answer.rfind(c.answer_starts, 0), 0u) << answer;
        // An answer has to stay on one line, errors included.
        EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
    }
    // Nothing of the refused commands was kept.
    Json news = post_as(server(), a, "v5_newdata.php", {{"MSG_ID", "0"}, {"FRE_MAQ", "0"}});
    // A symbol table, restore or message kept from a refused command would appear as one of these
    // keys.
    EXPECT_FALSE(news.contains("DATA_RENEW") || news.contains("MSG_ID") || news.contains("FRE_MAQ"));
    EXPECT_EQ(news["acceso"], true);

    // Codes are stored in upper case: "dup" becomes DUP, so the next command collides with it
    // although its kind and amount differ.
    EXPECT_EQ(admin({"coupon", "add", "dup", "2", "5", "+60", "1"}), "coupon DUP");
    EXPECT_EQ(admin({"coupon", "add", "DUP", "3", "9", "+60", "1"}), "error: coupon DUP exists already");
    // The number 1 also shows that the refused tournaments used up no id. The fixed start time
    // makes the listing below independent of the current time.
    EXPECT_EQ(admin({"tournament", "add", "Daily", "2", "2026-12-25T10:00:00Z", "3600", "86400", "1:5000"}),
              "tournament 1");
    EXPECT_EQ(
        admin({"tournament", "list"}).rfind("1 Daily x2 from 2026-12-25T10:00:00Z for 3600s every 86400s", 0),
        0u);
    EXPECT_NE(admin_help().find("restore set ACCOUNT TEXT"), std::string::npos);
}

TEST_F(AdminTest, TheClockMovesFreezesAndRunsOn) {
    EXPECT_EQ(admin({"clock", "freeze", "2026-12-25T10:00:00Z"}), "clock 2026-12-25T10:00:00Z frozen");
    // Advancing a frozen clock moves it by exactly 3600 seconds and leaves it frozen, so the plain
    // "clock" query after it reads the same time.
    EXPECT_EQ(admin({"clock", "advance", "3600"}), "clock 2026-12-25T11:00:00Z frozen");
    EXPECT_EQ(admin({"clock"}), "clock 2026-12-25T11:00:00Z frozen");
    // Running resumes from the frozen moment and does not jump to the real time; only the "frozen"
    // mark goes away.
    std::string running = admin({"clock", "run"});
    EXPECT_EQ(running, "clock 2026-12-25T11:00:00Z");
    // The clock is running now, so the expected prefix stops before the last digit of the seconds:
    // 00 to 09 all match.
    EXPECT_EQ(admin({"clock", "set", "2030-01-01T00:00:00Z"}).rfind("clock 2030-01-01T00:00:0", 0), 0u);
}

}  // namespace
}  // namespace zel::server::testing
