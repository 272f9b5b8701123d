// The game server's cost per request, without HTTP: the ranking upload (the request every playing game
// sends every few seconds) against a running tournament with many players, and account creation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "protocol/form.h"
#include "server/admin.h"
#include "server/game_service.h"
#include "server/schema.h"
#include "server/storage/database.h"

namespace {

using namespace zel::server;

// The fixture hands this text to the service as its option and sends it as PASW in every form, so
// the two sides match.
constexpr const char* kPasw = "bench-secret";

// What a client keeps between requests: the id and token from its creation answer, and the last
// sequence number it sent.
struct Player {
    std::int64_t id = 0;
    std::string token;
    std::int64_t seq = 0;
};

// A service on its own SQLite file, with one tournament added before the first account is created.
// The service is built on *db, so the database has to outlive it.
struct Fixture {
    std::string path;
    std::unique_ptr<Database> db;
    std::unique_ptr<GameService> service;
    std::vector<Player> players;

    explicit Fixture(int count) {
        // The process id in the name keeps two runs at the same time off each other's file.
        path = (std::filesystem::temp_directory_path() /
                ("zelvano_server_bench_" + std::to_string(getpid()) + ".db"))
                   .string();
        // SQLite may keep -wal and -shm files beside the database, so all three go and each
        // fixture starts empty.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        std::string error;
        db = open_database("sqlite:" + path, &error);
        migrate(*db, server_migrations());
        run_admin(*db, {"tournament", "add", "Bench", "1", "now", "86400", "0", "1:5000,2:2000,3-100:100"});
        ServiceOptions options;
        options.pasw = kPasw;
        service = std::make_unique<GameService>(*db, options);
        for (int i = 0; i < count; ++i) players.push_back(create());
    }
    ~Fixture() {
        // The service goes before the database it refers to, and the database is closed before its
        // files are removed.
        service.reset();
        db.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }

    Player create() {
        zel::protocol::Form form;
        form.add("COINS", "1000").add("ID_USER", "0").add("PASW", kPasw).add("ID_ONESIGNAL", "NULL");
        Reply reply = service->handle("user_ini.php", zel::protocol::encode_form(form), "");
        auto json = nlohmann::json::parse(reply.body);
        // seq isn't in the braces, so it stays 0 and the first upload sends 1.
        return {json["ID_USER"].get<std::int64_t>(), json["TOKEN"].get<std::string>()};
    }

    // Takes the player by reference because the raised seq must last: each upload sends a number
    // one higher than his previous one.
    Reply upload(Player& p, int points) {
        zel::protocol::Form form;
        form.add("ID_USER", std::to_string(p.id))
            .add("COINS", "1000")
            .add("NIVEL", "3")
            .add("EXP", "1.5")
            .add("WIN_XP", std::to_string(points))
            .add("PASW", kPasw)
            .add("SEQ", std::to_string(++p.seq));
        return service->handle("v2_user_rank.php", zel::protocol::encode_form(form), p.token);
    }
};

void BM_RankingUpload(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    // Before timing, each player uploads once with 5 to 504 points: player 499 sends 504 and
    // player 500 starts again at 5.
    for (std::size_t i = 0; i < f.players.size(); ++i) f.upload(f.players[i], static_cast<int>(5 + i % 500));
    std::size_t next = 0;
    for (auto _ : state) {
        Reply r = f.upload(f.players[next], 3);
        benchmark::DoNotOptimize(r.body.data());
        // Players take turns, so with 100 of them the 101st timed upload is player 0's again, with
        // SEQ 3.
        next = (next + 1) % f.players.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RankingUpload)->Arg(100)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AccountCreation(benchmark::State& state) {
    Fixture f(0);
    // The time includes encoding the form and parsing the JSON answer, as create() does both.
    for (auto _ : state) benchmark::DoNotOptimize(f.create().id);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AccountCreation)->Unit(benchmark::kMicrosecond);

}  // namespace
