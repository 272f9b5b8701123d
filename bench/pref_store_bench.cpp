// Cost of the player store: a set saved at once to the SQLite profile (through its change log), the
// sets of one frame saved together at its end (what the game does), and a get from memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/store/sqlite_pref_backend.h"
#include "slots/rules/default_weight_tables.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace {

namespace fs = std::filesystem;

constexpr zel::IntKey kSpins3 = zel::keys::kSpinCounts[2];

// A fresh profile file holding about as many keys as a real player's, removed afterwards.
class BenchFile {
public:
    BenchFile() : path_(fs::temp_directory_path() / ("zelvano-bench-" + std::to_string(getpid()) + ".db")) {
        remove_all();
    }
    ~BenchFile() { remove_all(); }
    const fs::path& path() const { return path_; }

private:
    void remove_all() {
        std::error_code ec;
        for (const char* s : {"", "-wal", "-shm"}) fs::remove(fs::path(path_.string() + s), ec);
    }
    fs::path path_;
};

void fill_like_a_player(zel::PrefStore& store) {
    for (int i = 0; i < 150; ++i) store.set_int("KEY" + std::to_string(i), i);
    for (int m = 1; m <= 9; ++m) store.set(*zel::keys::weight_table(m), zel::default_weight_table(m));
    store.set(zel::keys::V1000, "123456789012");
}

void BM_SetIntSqlite(benchmark::State& state) {
    BenchFile file;
    zel::PrefStore store = zel::open_pref_store(file.path());
    fill_like_a_player(store);
    std::int32_t i = 0;
    for (auto _ : state) store.set(kSpins3, ++i);  // a new value each time, so every set is written
}
BENCHMARK(BM_SetIntSqlite);

// A frame that changes `range(0)` counters, then its end-of-frame commit; "per_set" is the time of one
// changed set with its share of the commit. One set per frame is the worst case.
void BM_SetIntSqliteFrame(benchmark::State& state) {
    BenchFile file;
    zel::PrefStore store = zel::open_pref_store(file.path());
    fill_like_a_player(store);
    const auto sets = static_cast<std::size_t>(state.range(0));
    std::int32_t i = 0;
    // The slowest frame's commit: whatever the frame's thread had to wait for (the file system, once
    // the profile's own work is on other threads).
    double worst = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        store.begin_batch();
        for (std::size_t k = 0; k < sets; ++k) store.set(zel::keys::kSpinCounts[k], ++i);
        store.commit();
        worst = std::max(
            worst,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["worst_us"] = benchmark::Counter(worst);
    state.counters["per_set"] =
        benchmark::Counter(static_cast<double>(sets),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetIntSqliteFrame)->Arg(1)->Arg(3)->Arg(9);

void BM_SetStringSqlite(benchmark::State& state) {
    BenchFile file;
    zel::PrefStore store = zel::open_pref_store(file.path());
    fill_like_a_player(store);
    std::int64_t coins = 5'000'000'000;
    for (auto _ : state) store.set(zel::keys::V1000, std::to_string(++coins));
}
BENCHMARK(BM_SetStringSqlite);

void BM_SetLongStringSqlite(benchmark::State& state) {
    BenchFile file;
    zel::PrefStore store = zel::open_pref_store(file.path());
    fill_like_a_player(store);
    std::string table(zel::default_weight_table(8));
    char c = 0;
    for (auto _ : state) {
        table.back() = static_cast<char>('0' + (++c % 10));
        store.set(zel::keys::kWeightTables[7], table);
    }
}
BENCHMARK(BM_SetLongStringSqlite);

void BM_SetSameIntSqlite(benchmark::State& state) {
    BenchFile file;
    zel::PrefStore store = zel::open_pref_store(file.path());
    fill_like_a_player(store);
    for (auto _ : state) store.set(kSpins3, 7);  // unchanged: no disk write
}
BENCHMARK(BM_SetSameIntSqlite);

void BM_SetIntMemory(benchmark::State& state) {
    zel::PrefStore store;
    fill_like_a_player(store);
    std::int32_t i = 0;
    for (auto _ : state) store.set(kSpins3, ++i);
}
BENCHMARK(BM_SetIntMemory);

void BM_GetInt(benchmark::State& state) {
    BenchFile file;
    zel::PrefStore store = zel::open_pref_store(file.path());
    fill_like_a_player(store);
    store.set(kSpins3, 42);
    for (auto _ : state) benchmark::DoNotOptimize(store.get(kSpins3));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    BenchFile file;
    zel::PrefStore store = zel::open_pref_store(file.path());
    fill_like_a_player(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.get(zel::keys::V1000));
}
BENCHMARK(BM_GetString);

void BM_OpenStore(benchmark::State& state) {
    BenchFile file;
    {
        zel::PrefStore store = zel::open_pref_store(file.path());
        fill_like_a_player(store);
    }
    for (auto _ : state) {
        zel::PrefStore store = zel::open_pref_store(file.path());
        benchmark::DoNotOptimize(store.size());
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

}  // namespace
