#include <atomic>
#include <chrono>
#include <thread>

#include "server_fixture.h"

namespace zel::server::testing {
namespace {

class RankingTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A stopped clock makes every second of these tests exact.
        ASSERT_EQ(admin({"clock", "freeze", "2026-12-25T10:00:00Z"}), "clock 2026-12-25T10:00:00Z frozen");
        ASSERT_EQ(admin({"tournament", "add", "Xmas", "1", "2026-12-25T10:00:00Z", "3600", "0",
                         "1:5000,2:2000,3-4:500"}),
                  "tournament 1");
    }
};

TEST_F(RankingTest, AnUploadNumberTakesPointsOnceAndARepeatAnswersTheSameAmount) {
    Account a = create_account(server());
    Json first = upload(server(), a, "12.5", 1);
    EXPECT_EQ(first["RESTAR"], "12.5");
    EXPECT_EQ(first["PUNTOS"], "12.5");
    // The answer was lost: the game sends the same number again with the same points.
    Json repeat = upload(server(), a, "12.5", 1);
    EXPECT_EQ(repeat["RESTAR"], "12.5");
    EXPECT_EQ(repeat["PUNTOS"], "12.5");
    Json same_number = upload(server(), a, "3", 1);
    EXPECT_EQ(same_number["RESTAR"], "12.5");
    EXPECT_EQ(same_number["PUNTOS"], "12.5");
    Json next = upload(server(), a, "3", 2);
    EXPECT_EQ(next["RESTAR"], "3");
    EXPECT_EQ(next["PUNTOS"], "15.5");
    Json stale = upload(server(), a, "3", 1);
    EXPECT_EQ(stale["RESTAR"], "0");
    EXPECT_EQ(stale["PUNTOS"], "15.5");
}

TEST_F(RankingTest, PointsClaimedAreNeverNegativeNorBeyondWhatTheTimeAllows) {
    Account a = create_account(server());
    struct Case {
        const char* claimed;
        const char* taken;
    };
    for (Case c :
         {Case{"-50", "0"}, Case{"nan", "0"}, Case{"inf", "0"}, Case{"1e400", "0"}, Case{"abc", "0"}}) {
        Json answer = upload(server(), a, c.claimed, 0);
        EXPECT_EQ(answer["RESTAR"], c.taken) << c.claimed;
        EXPECT_EQ(answer["ESTASOUT"], "1") << c.claimed;
    }
    // Right after an upload a claim gets one second's worth of points; ten seconds later ten seconds'.
    Json soon = upload(server(), a, "1e12", 0);
    EXPECT_EQ(soon["RESTAR"], "20000");
    admin({"clock", "advance", "10"});
    Json later = upload(server(), a, "1e12", 0);
    EXPECT_EQ(later["RESTAR"], "200000");
    EXPECT_EQ(later["PUNTOS"], "220000");
}

TEST_F(RankingTest, StandingsShowTheTwoNeighboursAndThePrizeAtEachPlace) {
    std::vector<Account> players;
    for (const char* points : {"40", "30", "20", "10", "2"}) {
        players.push_back(create_account(server()));
        upload(server(), players.back(), points, 1);
    }
    struct Case {
        std::size_t player;
        int yo;
        const char* pos;
        double rank1_pos, rank2_pos;
        const char* premio;
    };
    for (Case c : {Case{0, 0, "1", 2, 3, "5000"}, Case{1, 1, "2", 1, 3, "2000"}, Case{2, 1, "3", 2, 4, "500"},
                   Case{3, 2, "4", 2, 3, "500"}}) {
        Json answer = upload(server(), players[c.player], "0", 2);
        EXPECT_EQ(answer["YOSOY"], c.yo) << c.player;
        EXPECT_EQ(answer["POS"], c.pos) << c.player;
        EXPECT_EQ(answer["RANK1_4"], c.rank1_pos) << c.player;
        EXPECT_EQ(answer["RANK2_4"], c.rank2_pos) << c.player;
        EXPECT_EQ(answer["PREMIO"], c.premio) << c.player;
        EXPECT_EQ(answer["ESTASOUT"], "0");
        EXPECT_EQ(answer["PLAYER"], "5");
        EXPECT_EQ(answer["PREMIOS"], "4");
        EXPECT_EQ(answer["PREMIOSMAX"], "5000");
    }
    // Under the threshold of 5 points a player is outside the ranking.
    Json out = upload(server(), players[4], "0", 2);
    EXPECT_EQ(out["ESTASOUT"], "1");
    EXPECT_FALSE(out.contains("YOSOY"));
    // Lines of players without Facebook carry the number the game builds a name from.
    Json top = upload(server(), players[0], "0", 3);
    EXPECT_EQ(top["RANK1_2_I"], std::to_string(players[1].id));
    EXPECT_EQ(top["RANK1_3"], "30");
    EXPECT_EQ(top["RANK1_5"], "2000");
}

// Another server process on the same database: its own player's points and the head counts are exact
// at once, and the players of this server show in its standings once it reads them again.
TEST_F(RankingTest, AnotherServerOnTheSameDatabaseSeesTheOthersPlayersAfterItsRefresh) {
    EmbeddedServerOptions options;
    options.database = database_url(path_);
    options.pasw = kPasw;
    options.standings_refresh = std::chrono::milliseconds(50);
    std::string error;
    auto other = EmbeddedServer::start(options, &error);
    ASSERT_TRUE(other) << error;

    Account here = create_account(server());
    Account there = create_account(*other);
    upload(server(), here, "40", 1);
    Json second = upload(*other, there, "30", 1);
    EXPECT_EQ(second["POS"], "2");
    EXPECT_EQ(second["RANK1_2_I"], std::to_string(here.id));
    EXPECT_EQ(second["RANK1_3"], "40");

    Account leader = create_account(server());
    EXPECT_EQ(upload(server(), leader, "50", 1)["POS"], "1");
    Json counted = upload(*other, there, "1", 2);
    EXPECT_EQ(counted["PLAYER"], "3");
    EXPECT_EQ(counted["PUNTOS"], "31");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Json later = upload(*other, there, "0", 3);
    EXPECT_EQ(later["POS"], "3");
    EXPECT_EQ(later["RANK1_4"], 1);
    EXPECT_EQ(later["RANK1_3"], "50");
    EXPECT_EQ(later["RANK2_4"], 2);
}

// The same upload sent again while the first is still being served (a game that timed out and tried
// again), through two servers on one database: the points are taken once, every copy answers what was
// taken, and the run counts each player once.
TEST_F(RankingTest, CopiesOfAnUploadRacingThroughTwoServersTakeThePointsOnce) {
    auto other = start_server(path_);
    ASSERT_TRUE(other);
    std::vector<Account> players;
    for (int i = 0; i < 6; ++i) players.push_back(create_account(server()));
    constexpr int copies = 8;
    std::vector<std::string> taken(players.size() * copies);
    std::vector<std::thread> threads;
    std::atomic<int> waiting{static_cast<int>(taken.size())};
    for (std::size_t i = 0; i < taken.size(); ++i) {
        threads.emplace_back([&, i] {
            EmbeddedServer& s = i % 2 ? *other : server();
            // All at once, so the copies of one upload overlap.
            --waiting;
            while (waiting.load() > 0) std::this_thread::yield();
            Json answer = upload(s, players[i / copies], "7", 1);
            taken[i] = answer.value("RESTAR", "?");
        });
    }
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], "7") << "copy " << i;
    for (std::size_t p = 0; p < players.size(); ++p) {
        Json next = upload(p % 2 ? *other : server(), players[p], "1", 2);
        EXPECT_EQ(next["PUNTOS"], "8") << "player " << p;
        EXPECT_EQ(next["PLAYER"], "6") << "player " << p;
    }
}

TEST_F(RankingTest, TheClockPastTheEndShowsTheFinishAndDeliversThePrizeOnce) {
    Account winner = create_account(server());
    Account second = create_account(server());
    upload(server(), winner, "50", 1);
    Json running = upload(server(), second, "20", 1);
    EXPECT_EQ(running["TORNEO"], "3600");
    EXPECT_LT(key_position(running.dump(), "NAME_TORNEO"), key_position(running.dump(), "RANKOK"));

    admin({"clock", "advance", "3700"});
    Json ended = upload(server(), winner, "8", 2);
    EXPECT_EQ(ended["TORNEO"], "-100");
    EXPECT_EQ(ended["RESTAR"], "0");  // nothing is running to take points into
    EXPECT_EQ(ended["HASGANADO"], "5000");
    EXPECT_EQ(ended["HASGANADOPOS"], "1");
    std::string text = ended.dump();
    EXPECT_LT(key_position(text, "HASGANADO"), key_position(text, "HASGANADOPOS"));
    EXPECT_FALSE(upload(server(), winner, "0", 3).contains("HASGANADO"));
    EXPECT_EQ(upload(server(), second, "0", 2)["HASGANADO"], "2000");
    EXPECT_EQ(admin({"tournament", "close"}), "closed 0 runs, 0 prizes");
}

TEST_F(RankingTest, RepeatingRunsKeepTheirScoresApart) {
    admin({"tournament", "add", "Hourly", "2", "2026-12-25T12:00:00Z", "1800", "3600", "1:100"});
    admin({"clock", "set", "2026-12-25T12:10:00Z"});
    Account a = create_account(server());
    Json first = upload(server(), a, "10", 1);
    EXPECT_EQ(first["NAME_TORNEO"], "Hourly");
    EXPECT_EQ(first["PUNTOS"], "20");  // the multiplier counts the points twice
    admin({"clock", "set", "2026-12-25T13:05:00Z"});
    Json next = upload(server(), a, "3", 2);
    EXPECT_EQ(next["PUNTOS"], "6");
    EXPECT_EQ(next["HASGANADO"], "100");
}

TEST_F(RankingTest, MaintenanceClosesTheRankingAndTakesNothing) {
    Account a = create_account(server());
    EXPECT_EQ(admin({"maintenance", "on"}), "maintenance on");
    Json closed = upload(server(), a, "9", 1);
    EXPECT_EQ(closed["acceso"], false);
    EXPECT_EQ(closed["TIME_SERVER"], 15);
    EXPECT_FALSE(closed.contains("RESTAR"));
    admin({"maintenance", "off"});
    Json open = upload(server(), a, "9", 1);
    EXPECT_EQ(open["acceso"], true);
    EXPECT_EQ(open["RESTAR"], "9");
}

}  // namespace
}  // namespace zel::server::testing
