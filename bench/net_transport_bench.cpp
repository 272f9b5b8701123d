// What the wire format and the transport cost a frame: building and encoding a ranking upload, reading
// and walking a ranking answer, and pump() with nothing or with requests waiting on a silent server.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/net/curl_http_client.h"
#include "protocol/answer.h"
#include "protocol/answer_value.h"
#include "protocol/requests.h"

namespace {

using namespace zel;

void BM_EncodeRankUpload(benchmark::State& state) {
    for (auto _ : state) {
        auto r = protocol::user_rank({.id_user = 123456,
                                      .coins = 98'765'432'100,
                                      .nivel = 57,
                                      .exp = 12345.678f,
                                      .win_xp = 98.25f,
                                      .pasw = "0123456789abcdefABCDEF0123456789",
                                      .seq = 4242});
        benchmark::DoNotOptimize(protocol::encode_form(r.form));
    }
}
BENCHMARK(BM_EncodeRankUpload);

const char* const kRankingAnswer =
    R"({"RANK1_1":"1029384756","RANK1_2":"Ana","RANK1_2_I":"0","RANK1_3":"120500","RANK1_4":1,"RANK1_5":"50000",)"
    R"("RANK2_1":"5647382910","RANK2_2":"Luis","RANK2_2_I":"1","RANK2_3":"98000","RANK2_4":2,"RANK2_5":"25000",)"
    R"("YOSOY":1,"PREMIO":"25000","PUNTOS":"98000.5","POS":"2","PLAYER":"314","PREMIOS":"10",)"
    R"("PREMIOSMAX":"50000","NAME_TORNEO":"Gran Torneo","TORNEO":"1800","RESTAR":"12.5","acceso":true,)"
    R"("TIME_SERVER":2,"RANKOK":1,"HOY":"2026-12-25T09:00:00Z"})";

void BM_ParseAndWalkRankingAnswer(benchmark::State& state) {
    const std::string body = kRankingAnswer;
    for (auto _ : state) {
        auto a = protocol::parse_answer(body);
        int n = 0;
        protocol::walk_answer(*a.value, [&](std::string_view, const protocol::Json& v) {
            n += protocol::read_text_int(v).value.value_or(0) != 0;
        });
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseAndWalkRankingAnswer);

// A socket that listens and never answers: the kernel completes the connection, the request waits.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 128);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd); }
};

// Per-frame cost of pump() with `range(0)` requests in flight.
void BM_PumpWithRequestsWaiting(benchmark::State& state) {
    SilentServer silent;
    net::CurlHttpClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port) + "/v2_user_rank.php";
    const auto req = protocol::user_rank({});
    for (int i = 0; i < state.range(0); ++i) client.post(url, req.form, {}, [](net::Response) {});
    for (int i = 0; i < 20; ++i) client.pump();  // connections made and requests written
    for (auto _ : state) client.pump();
    state.counters["in_flight"] = static_cast<double>(client.stats().in_flight);
}
BENCHMARK(BM_PumpWithRequestsWaiting)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
