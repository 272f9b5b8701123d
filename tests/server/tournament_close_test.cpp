#include <thread>

#include "server_fixture.h"

namespace zel::server::testing {
namespace {

// Two servers on one database file stand for two processes behind one front: when a run ends, both
// see it at once and try to close it; its places are paid exactly once.
TEST(TournamentClose, TwoServersOnOneFilePayARunOnce) {
    std::string path = temp_database("two_servers");
    auto one = start_server(path);
    auto two = start_server(path);
    ASSERT_TRUE(one && two);
    one->admin({"clock", "freeze", "2026-12-25T10:00:00Z"});
    one->admin({"tournament", "add", "Race", "1", "now", "600", "600", "1:900,2:400,3-5:100"});
    std::vector<Account> players;
    for (int i = 0; i < 6; ++i) {
        players.push_back(create_account(i % 2 ? *one : *two));
        upload(i % 2 ? *two : *one, players.back(), std::to_string(10 * (i + 1)), 1);
    }
    EXPECT_EQ(two->admin({"clock", "advance", "601"}), "clock 2026-12-25T10:10:01Z frozen");

    std::atomic<std::int64_t> paid{0};
    std::atomic<int> prizes{0};
    std::vector<std::thread> threads;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            threads.emplace_back([&, i, round] {
                EmbeddedServer& s = (i + static_cast<std::size_t>(round)) % 2 ? *one : *two;
                Json answer = upload(s, players[i], "0", 2 + round);
                if (answer.contains("HASGANADO")) {
                    paid += std::stoll(answer["HASGANADO"].get<std::string>());
                    ++prizes;
                }
            });
        }
        threads.emplace_back([&, round] { (round ? one : two)->admin({"tournament", "close"}); });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(prizes.load(), 5);
    EXPECT_EQ(paid.load(), 900 + 400 + 100 * 3);
    EXPECT_EQ(one->admin({"tournament", "close"}), "closed 0 runs, 0 prizes");
}

}  // namespace
}  // namespace zel::server::testing
