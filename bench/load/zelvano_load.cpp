// zelvano_load: many simulated players posting their ranking upload to running game servers, then the
// rate reached, the errors and the latency percentiles. A timed command, not a test: it measures.
//
//   zelvano_load --url http://127.0.0.1:8080/ [--url ...] [--players 10000] [--interval 2]
//                [--seconds 60] [--warmup 3] [--threads 4] [--connections 16] [--pasw TEXT] [--ca FILE]
//
// --interval 0 is the closed loop: every player posts again as soon as his answer is in, so the servers
// get all they can take with --players requests in flight, and the rate says what they can serve.
#include <curl/curl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "player_load.h"

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: zelvano_load --url BASE_URL [--url ...] [--players N] [--interval S] [--seconds S]\n"
        "                    [--warmup S] [--threads N] [--connections N] [--pasw TEXT] [--ca FILE]\n");
}

bool read_number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    zel::load::LoadOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            usage();
            return 0;
        }
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        const char* v = argv[++i];
        double n = 0;
        if (a == "--url") {
            std::string url = v;
            if (url.empty() || url.back() != '/') url += '/';
            o.urls.push_back(url);
        } else if (a == "--pasw") {
            o.pasw = v;
        } else if (a == "--ca") {
            o.ca_file = v;
        } else if (!read_number(v, n)) {
            std::fprintf(stderr, "zelvano_load: %s wants a number, not \"%s\"\n", a.c_str(), v);
            return 2;
        } else if (a == "--players") {
            o.players = static_cast<int>(n);
        } else if (a == "--interval") {
            o.interval_s = n;
        } else if (a == "--seconds") {
            o.seconds = n;
        } else if (a == "--warmup") {
            o.warmup_s = n;
        } else if (a == "--threads") {
            o.threads = static_cast<int>(n);
        } else if (a == "--connections") {
            o.connections = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "zelvano_load: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (o.urls.empty() || o.players < 1 || o.threads < 1 || o.connections < 1 || o.interval_s < 0) {
        usage();
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);

    std::vector<zel::load::Player> players;
    std::string error;
    auto t0 = std::chrono::steady_clock::now();
    if (!zel::load::create_accounts(o, players, &error)) {
        std::fprintf(stderr, "zelvano_load: %s\n", error.c_str());
        return 1;
    }
    double setup_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("accounts: %d in %.1f s (%.0f/s)\n", o.players, setup_s, o.players / setup_s);
    std::fflush(stdout);

    zel::load::Tally t = zel::load::run_uploads(o, players);
    const auto& lat = t.latencies_us;
    double answered = static_cast<double>(lat.size());
    char pace[96] = "closed loop (each again once answered)";
    if (o.interval_s > 0)
        std::snprintf(pace, sizeof pace, "every %.2f s (%.0f/s wanted)", o.interval_s,
                      o.players / o.interval_s);
    std::printf("uploads: players %d, %s, %.0f s measured over %zu server(s), %d threads x %d connections\n",
                o.players, pace, o.seconds, o.urls.size(), o.threads, o.connections);
    std::printf(
        "answered %.0f (%.0f/s), errors %lld (transport %lld, http %lld, answer %lld), late starts %lld\n",
        answered, answered / o.seconds, static_cast<long long>(t.errors()),
        static_cast<long long>(t.transport_errors), static_cast<long long>(t.http_errors),
        static_cast<long long>(t.answer_errors), static_cast<long long>(t.late_starts));
    std::printf("latency ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n",
                zel::load::percentile_ms(lat, 0.5), zel::load::percentile_ms(lat, 0.9),
                zel::load::percentile_ms(lat, 0.99), zel::load::percentile_ms(lat, 0.999),
                lat.empty() ? 0.0 : static_cast<double>(lat.back()) / 1000.0);
    // The client's own share of the machine, to tell a busy client from busy servers.
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    std::printf("client cpu s: %.1f\n",
                static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                    static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6);
    curl_global_cleanup();
    return t.errors() == 0 ? 0 : 1;
}
