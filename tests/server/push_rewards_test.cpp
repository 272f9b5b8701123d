// Push rewards and push ids on the server: a claim pays once, to its own account only; the same try sent
// again gets its answer back, any other try hears it was paid; an account made without a push id gets
// one later.
#include <atomic>
#include <thread>

#include "server_fixture.h"

namespace zel::server::testing {
namespace {

using PushRewardsTest = ServerTest;

// The claim id from "push claim ID for account N payload ...".
std::string claim_id(const std::string& made) {
    const std::string head = "push claim ";
    if (made.rfind(head, 0) != 0) return {};
    return made.substr(head.size(), made.find(' ', head.size()) - head.size());
}

Json ask(EmbeddedServer& server, const Account& a, const std::string& claim, const std::string& attempt) {
    Fields f = {{"CLAIM", claim}};
    if (!attempt.empty()) f.emplace_back("ATTEMPT", attempt);
    return post_as(server, a, "push_claim.php", f);
}

TEST_F(PushRewardsTest, AClaimPaysOnceToItsOwnAccount) {
    Account a = create_account(server());
    Account b = create_account(server());
    const std::string made = admin({"push", "reward", std::to_string(a.id), "5000", "2"});
    const std::string id = claim_id(made);
    ASSERT_EQ(id.size(), 32u) << made;
    EXPECT_NE(made.find("payload CLAIM=" + id + " ADDCASH=5000 ADDTICKET=2"), std::string::npos) << made;

    // Another account, an unknown id and a malformed one learn nothing; the claim stays open.
    for (const std::string& other :
         {std::string("0123456789abcdef0123456789abcdef"), std::string("x&ID_USER=1")}) {
        Json j = ask(server(), a, other, "a1");
        EXPECT_FALSE(j.contains("PUSH_CLAIM_OK") || j.contains("PUSH_CLAIM_SEEN") || j.contains("PUSH_CASH"))
            << other;
    }
    Json foreign = ask(server(), b, id, "b1");
    EXPECT_FALSE(foreign.contains("PUSH_CLAIM_OK") || foreign.contains("PUSH_CASH")) << foreign.dump();
    EXPECT_NE(admin({"push", "list", std::to_string(a.id)}).find(id + " cash 5000 tickets 2 open"),
              std::string::npos);

    HttpAnswer first =
        post_to(server(), "push_claim.php", form_for(a, {{"CLAIM", id}, {"ATTEMPT", "a1"}}), a.token);
    Json paid = first.json();
    EXPECT_EQ(paid["PUSH_CASH"], 5000);
    EXPECT_EQ(paid["PUSH_TICKETS"], 2);
    EXPECT_EQ(paid["PUSH_CLAIM_OK"], id);
    // The amounts come before the mark that pays them.
    EXPECT_LT(key_position(first.body, "PUSH_TICKETS"), key_position(first.body, "PUSH_CLAIM_OK"));

    // The same try again (its answer was lost) gets the same answer; any other try is told it was paid.
    EXPECT_EQ(ask(server(), a, id, "a1")["PUSH_CLAIM_OK"], id);
    for (const char* attempt : {"a2", "", "not-hex"}) {
        Json again = ask(server(), a, id, attempt);
        EXPECT_FALSE(again.contains("PUSH_CLAIM_OK")) << attempt;
        EXPECT_EQ(again["PUSH_CLAIM_SEEN"], id) << attempt;
        EXPECT_EQ(again["PUSH_CASH"], 5000) << attempt;
    }
    // The uppercase form of the id is the same claim.
    std::string upper = id;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ask(server(), a, upper, "a3")["PUSH_CLAIM_SEEN"], id);
    EXPECT_NE(admin({"push", "list", std::to_string(a.id)}).find(id + " cash 5000 tickets 2 paid "),
              std::string::npos);
}

TEST_F(PushRewardsTest, TriesAtTheSameMomentArePaidOnce) {
    Account a = create_account(server());
    const std::string id = claim_id(admin({"push", "reward", std::to_string(a.id), "100", "0"}));
    std::atomic<int> paid{0}, seen{0};
    std::vector<std::thread> tries;
    for (int t = 0; t < 8; ++t) {
        tries.emplace_back([&, t] {
            Json j = ask(server(), a, id, "a" + std::to_string(t));
            if (j.contains("PUSH_CLAIM_OK")) ++paid;
            if (j.contains("PUSH_CLAIM_SEEN")) ++seen;
        });
    }
    for (std::thread& t : tries) t.join();
    EXPECT_EQ(paid.load(), 1);
    EXPECT_EQ(seen.load(), 7);
}

TEST_F(PushRewardsTest, ABadRewardCommandMakesNoClaim) {
    Account a = create_account(server());
    const std::string id = std::to_string(a.id);
    struct Case {
        std::vector<std::string> args;
        const char* answer_starts;
    };
    const Case cases[] = {
        {{"push", "reward", "999", "10", "0"}, "error: no account 999"},
        {{"push", "reward", id, "0", "0"}, "error: a reward of no coins"},
        {{"push", "reward", id, "-5", "0"}, "error: coins"},
        {{"push", "reward", id, "5", "1001"}, "error: wheel tickets"},
        {{"push", "reward", id, "5"}, "error: missing wheel tickets"},
        {{"push", "send"}, "error: push reward"},
    };
    for (const Case& c : cases) EXPECT_EQ(admin(c.args).rfind(c.answer_starts, 0), 0u) << admin(c.args);
    EXPECT_EQ(admin({"push", "list", id}), "no push claims");
    EXPECT_EQ(claim_id(admin({"push", "reward", id, "0", "3"})).size(), 32u) << "tickets alone are a reward";
}

TEST_F(PushRewardsTest, APushIdReachesAnAccountMadeWithoutOne) {
    Account a = create_account(server());  // made with "NULL"
    const std::string id = std::to_string(a.id);
    EXPECT_NE(admin({"account", "show", id}).find(" push -"), std::string::npos);
    // What is not a push id changes nothing; the answer says what the server holds.
    EXPECT_EQ(post_as(server(), a, "push_id.php", {{"ID_ONESIGNAL", "NULL"}})["PUSH_ID"], "");
    EXPECT_EQ(post_as(server(), a, "push_id.php", {{"ID_ONESIGNAL", "ab"}})["PUSH_ID"], "");
    Json set =
        post_as(server(), a, "push_id.php", {{"ID_ONESIGNAL", "5f0c1d2e-aaaa-4bbb-8ccc-0123456789ab"}});
    EXPECT_EQ(set["PUSH_ID"], "5f0c1d2e-aaaa-4bbb-8ccc-0123456789ab");
    EXPECT_NE(admin({"account", "show", id}).find(" push 5f0c1d2e-aaaa-4bbb-8ccc-0123456789ab"),
              std::string::npos);
    // An account made with a push id says so, so the game need not send it again.
    HttpAnswer made = post_to(
        server(), "user_ini.php",
        encode_form(
            {{"COINS", "0"}, {"ID_USER", "0"}, {"PASW", kPasw}, {"ID_ONESIGNAL", "device-at-creation"}}));
    EXPECT_EQ(made.json()["PUSH_ID"], "device-at-creation") << made.body;
    // Without the account's token nothing is taken.
    HttpAnswer stranger =
        post_to(server(), "push_id.php", form_for(a, {{"ID_ONESIGNAL", "intruder-id"}}), "");
    EXPECT_EQ(stranger.status, 401);
    EXPECT_NE(admin({"account", "show", id}).find(" push 5f0c1d2e"), std::string::npos);
}

}  // namespace
}  // namespace zel::server::testing
