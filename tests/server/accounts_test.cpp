/*
 * Checks how the server tells accounts apart: the shared PASW secret, the account id and the token
 * handed out at creation must agree before a request is served. Most tests create accounts through
 * the fixture's server, post forms to it, and read the result from the HTTP status, the JSON
 * answer or the operator's "account show" line. The restart test instead starts its own server
 * twice on one database path, since it has to outlive a server instance.
 */
#include "server_fixture.h"

namespace zel::server::testing {
namespace {

using AccountsTest = ServerTest;

TEST_F(AccountsTest, EveryRequestButCreationNeedsTheSecretAndTheAccountsToken) {
    Account alice = create_account(server());
    Account bob = create_account(server());
    // The id is needed by the rest of the test, so a failed creation stops here. Later checks also
    // rely on Alice and Bob being different accounts.
    ASSERT_GT(alice.id, 0);
    ASSERT_NE(alice.id, bob.id);
    EXPECT_EQ(alice.token.size(), 64u);

    // One valid form is reused below, so the token is the only thing that differs between these
    // answers.
    std::string body = form_for(alice, {});
    EXPECT_EQ(post_to(server(), "v2_userpaid.php", body, alice.token).status, 200);
    EXPECT_EQ(post_to(server(), "v2_userpaid.php", body).status, 401);             // no token
    EXPECT_EQ(post_to(server(), "v2_userpaid.php", body, bob.token).status, 401);  // someone else's
    // This token has the right length of 64, so it is refused for its value and not for its shape.
    EXPECT_EQ(post_to(server(), "v2_userpaid.php", body, std::string(64, 'a')).status, 401);
    EXPECT_EQ(
        post_to(server(), "v2_userpaid.php", encode_form({{"ID_USER", "0"}, {"PASW", kPasw}}), alice.token)
            .status,
        401);
    // A wrong PASW gives 403 even with the right token, while a bad token or id gives 401.
    std::string wrong_secret = encode_form({{"ID_USER", std::to_string(alice.id)}, {"PASW", "nope"}});
    EXPECT_EQ(post_to(server(), "v2_userpaid.php", wrong_secret, alice.token).status, 403);
    // Creation needs no token, but it still needs the secret: this form has no PASW.
    EXPECT_EQ(post_to(server(), "user_ini.php", encode_form({{"COINS", "5"}, {"ID_USER", "0"}})).status, 403);
    EXPECT_EQ(post_to(server(), "no_such.php", body, alice.token).status, 404);
}

TEST_F(AccountsTest, OneInstallKeepsItsAccountAndOverlappingCreationsLeaveEveryTokenValid) {
    const std::string install = "0123456789abcdef0123456789ABCDEF";
    Account first = create_account(server(), install);
    Account second = create_account(server(), install);
    // The same install id leads back to the same account, but each creation hands out a fresh
    // token, and the earlier one must stay valid.
    EXPECT_EQ(first.id, second.id);
    EXPECT_NE(first.token, second.token);
    // The game keeps whichever answer came first; that token still works.
    EXPECT_EQ(post_to(server(), "v2_userpaid.php", form_for(first, {}), first.token).status, 200);
    EXPECT_EQ(post_to(server(), "v2_userpaid.php", form_for(second, {}), second.token).status, 200);

    // Claiming an id without its token gets a new account, never the claimed one.
    HttpAnswer claim =
        post_to(server(), "user_ini.php",
                encode_form({{"COINS", "1"}, {"ID_USER", std::to_string(first.id)}, {"PASW", kPasw}}));
    // The claim is not answered with an error, so the refusal shows only in the id that comes
    // back.
    EXPECT_NE(claim.json()["ID_USER"].get<std::int64_t>(), first.id);
    // With the token it is the same account again.
    HttpAnswer again = post_to(
        server(), "user_ini.php",
        encode_form({{"COINS", "1"}, {"ID_USER", std::to_string(first.id)}, {"PASW", kPasw}}), first.token);
    EXPECT_EQ(again.json()["ID_USER"].get<std::int64_t>(), first.id);
    // TOKEN comes right after ID_USER.
    EXPECT_LT(key_position(again.body, "ID_USER"), key_position(again.body, "TOKEN"));
    EXPECT_LT(key_position(again.body, "TOKEN"), key_position(again.body, "INFO_BD"));
}

TEST(ServerRestart, AccountsAndTokensOutliveTheProcessOnTheSameFile) {
    std::string path = temp_database("restart");
    Account alice;
    {
        // The inner scope ends the first server before the second one opens the same path, so what
        // is read later must come from the file.
        auto server = start_server(path);
        ASSERT_TRUE(server);
        alice = create_account(*server);
        post_as(*server, alice, "v2_user_rank.php", {{"COINS", "4321"}, {"NIVEL", "7"}, {"EXP", "2"}});
    }
    auto server = start_server(path);
    ASSERT_TRUE(server);
    EXPECT_EQ(post_to(*server, "v2_userpaid.php", form_for(alice, {}), alice.token).status, 200);
    // Searching with rfind from position 0 matches only at the start, so this is a prefix test.
    // Alice is the first account in a new database, hence id 1.
    EXPECT_EQ(
        server->admin({"account", "show", std::to_string(alice.id)}).rfind("account 1 coins 4321 level 7", 0),
        0u);
}

TEST_F(AccountsTest, FacebookIdsAreCheckedAndBelongToOneAccount) {
    Account alice = create_account(server());
    Account bob = create_account(server());
    post_as(server(), alice, "user_face2.php", {{"ID_FACEBOOK", "10001"}, {"NAME_FACEBOOK", "Alice"}});
    // Bob sends an id Alice already holds, then one that is not a number. Neither is stored, so
    // his line still shows "facebook -" and Alice keeps 10001.
    post_as(server(), bob, "user_face2.php", {{"ID_FACEBOOK", "10001"}, {"NAME_FACEBOOK", "Bob"}});
    post_as(server(), bob, "user_face2.php", {{"ID_FACEBOOK", "1/../x"}, {"NAME_FACEBOOK", "Bob"}});
    EXPECT_NE(admin({"account", "show", std::to_string(alice.id)}).find("facebook 10001"), std::string::npos);
    EXPECT_NE(admin({"account", "show", std::to_string(bob.id)}).find("facebook -"), std::string::npos);
    // DELETE unlinks the Facebook id, and the account line goes back to "-".
    post_as(server(), alice, "user_face2.php", {{"DELETE", "OK"}});
    EXPECT_NE(admin({"account", "show", std::to_string(alice.id)}).find("facebook -"), std::string::npos);
}

}  // namespace
}  // namespace zel::server::testing
