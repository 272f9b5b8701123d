/*
 * Builds a database that stops at the first migration, puts a running tournament and three scores
 * in it, then starts a server on the same file. Starting must bring the schema up to date, and one
 * upload over HTTP then shows that the old scores are counted and ranked.
 */
#include "server/schema.h"

#include "server/storage/database.h"
#include "server_fixture.h"

namespace zel::server::testing {
namespace {

// A file written by the first schema, with a run going on, catches up and its head counts match.
TEST(ServerSchema, AnOlderFileCatchesUpWithItsRunsCounted) {
    std::string path = temp_database("schema");
    std::string error;
    {
        auto db = open_database(database_url(path), &error);
        ASSERT_TRUE(db) << error;
        ASSERT_EQ(migrate(*db, {server_migrations().front()}), 1);
        run_transaction(*db, TransactionMode::ReadWrite, [](Transaction& tx) {
            tx.exec(
                "INSERT INTO tournament (id, name, multi, start_at, duration_s, period_s, prizes, threshold) "
                "VALUES "
                "(1, 'Old', 1, 0, 4000000000, 0, '1:10', 5)");
            for (std::int64_t id = 1; id <= 3; ++id) {
                tx.exec("INSERT INTO account (id, created_at) VALUES (?, 0)", {id});
                // Account 1 gets 2 points, under the threshold of 5; accounts 2 and 3 get 50 each.
                tx.exec(
                    "INSERT INTO score (tournament_id, run_start, account_id, points, updated_at) VALUES (1, "
                    "0, ?, ?, "
                    "0)",
                    {id, id == 1 ? 2.0 : 50.0});
            }
        });
    }
    // The block above has closed its own handle by now, so the server opens the file afresh.
    auto server = start_server(path);
    ASSERT_TRUE(server);
    EXPECT_EQ(schema_version(server->database()), static_cast<int>(server_migrations().size()));
    server->admin({"clock", "freeze", "1970-01-02T00:00:00Z"});
    Account newcomer = create_account(*server);
    Json answer = upload(*server, newcomer, "30", 1);
    // The head count includes the player under the threshold, but the ranking does not: 30 points
    // stand third, behind the two with 50.
    EXPECT_EQ(answer["PLAYER"], "4");
    EXPECT_EQ(answer["POS"], "3");
    EXPECT_EQ(answer["YOSOY"], 2);
}

}  // namespace
}  // namespace zel::server::testing
