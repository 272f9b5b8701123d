/*
 * Plays many players against one or more servers through libcurl and measures how long their
 * uploads take. create_accounts gives each player a server, an id and a token; run_uploads then
 * sends uploads with those, so it has to come second. Both deal the players out to threads, and
 * each thread drives its own Worker in a loop that posts requests and pumps transfers, with
 * answers handled in a callback on that same thread. The players vector is shared without a lock
 * because a thread touches only the players of its own share; failures and tallies have one slot
 * per thread and are read after the join.
 */
#include "player_load.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <queue>
#include <random>
#include <thread>

#include "protocol/answer.h"
#include "protocol/endpoints.h"
#include "protocol/form.h"
#include "protocol/requests.h"

namespace zel::load {
namespace {

// Write callback for libcurl, which may deliver one answer in several pieces, hence the append.
// Returning any other count than the bytes received would make libcurl abort the transfer.
std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One request under way. libcurl holds raw pointers to this object and to its strings, so it lives
// on the heap behind a unique_ptr and keeps its address while running_ grows or is reordered.
struct Transfer {
    CURL* easy = nullptr;
    std::size_t player = 0;
    // When the request should have gone out, which can be earlier than when it was posted; latency
    // counts from here.
    Clock::time_point due;
    // CURLOPT_POSTFIELDS does not copy the data, so the body must stay here unchanged until the
    // transfer is over.
    std::string body;
    std::string answer;
    curl_slist* headers = nullptr;
};

// How a transfer ended. The status stays 0 when no HTTP answer came, so callers look at the code
// first.
struct Outcome {
    CURLcode code = CURLE_OK;
    long status = 0;
};

// One libcurl multi handle and the easy handles it reuses; the multi handle keeps up to `connections`
// connections to each server alive between requests and queues what does not fit.
class Worker {
public:
    // Keeps a reference to the options, which must outlive the worker.
    explicit Worker(const LoadOptions& options) : options_(options) {
        multi_ = curl_multi_init();
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(options.connections));
        // Room for the full number of connections to each server: with 8 connections and 2
        // servers, 16 stay open. A smaller cache would close some between requests, and later
        // latencies would include new handshakes.
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS,
                          static_cast<long>(options.connections * static_cast<int>(options.urls.size())));
    }
    // Transfers can still be running here, as when create_accounts stops at a failure. finish
    // takes them off the multi handle and moves their easy handles to idle_, so the loop below
    // frees every one before the multi handle goes.
    ~Worker() {
        while (!running_.empty()) finish(running_.back().get());
        for (CURL* e : idle_) curl_easy_cleanup(e);
        curl_multi_cleanup(multi_);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    std::size_t running() const { return running_.size(); }

    // Queues one POST and returns at once; the data moves in later pump calls. The Transfer is
    // filled before libcurl is given pointers into it. An empty token sends no token header.
    void post(std::size_t player, Clock::time_point due, const std::string& url, std::string body,
              const std::string& token) {
        auto t = std::make_unique<Transfer>();
        t->player = player;
        t->due = due;
        t->body = std::move(body);
        t->easy = take_easy();
        if (!token.empty()) {
            std::string header = std::string(protocol::kTokenHeader) + ": " + token;
            t->headers = curl_slist_append(nullptr, header.c_str());
        }
        // A header name without a value removes that header. Otherwise libcurl may announce a
        // larger body with "Expect: 100-continue" and wait for the server's go-ahead, which would
        // add to the latency.
        t->headers = curl_slist_append(t->headers, "Expect:");
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->body.size()));
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keep_body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->answer);
        // Lets pump get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi_, e);
        running_.push_back(std::move(t));
    }

    // Moves the transfers along, waiting at most `wait_ms` for something to happen, and hands each
    // finished one to `done`.
    template <typename Done>
    void pump(int wait_ms, Done&& done) {
        int still = 0;
        curl_multi_perform(multi_, &still);
        int messages = 0;
        bool any = false;
        while (CURLMsg* m = curl_multi_info_read(multi_, &messages)) {
            if (m->msg != CURLMSG_DONE) continue;
            any = true;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
            Outcome o;
            o.code = m->data.result;
            curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &o.status);
            // The callback runs before finish, so the Transfer is valid only during the call. It
            // may post again from inside: running_ can reallocate then, but t points at the
            // Transfer itself and not at a slot of the vector.
            done(*t, o);
            finish(t);
        }
        // Waits only when nothing finished, so the caller can act on results at once. The poll
        // returns early on socket activity, and the next call's curl_multi_perform does the work
        // for it.
        if (!any && wait_ms > 0) curl_multi_poll(multi_, nullptr, 0, wait_ms, nullptr);
    }

private:
    CURL* take_easy() {
        CURL* e = nullptr;
        if (!idle_.empty()) {
            e = idle_.back();
            idle_.pop_back();
            // Clears the options of the last request, among them pointers into a Transfer that is
            // gone by now. This is why the settings below are made again for each request.
            curl_easy_reset(e);
        } else {
            e = curl_easy_init();
        }
        // Keeps libcurl from using signals for timeouts, which does not work with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
        // A request without an answer ends after 15 seconds with an error code. This also lets the
        // last wait in run_uploads come to an end when a server stays silent.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 15000L);
        if (!options_.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.ca_file.c_str());
        return e;
    }

    // Takes the handle off the multi handle before it becomes idle, since it may be reused by the
    // next post. The Transfer is destroyed here, so t must not be used afterwards.
    void finish(Transfer* t) {
        curl_multi_remove_handle(multi_, t->easy);
        idle_.push_back(t->easy);
        curl_slist_free_all(t->headers);
        auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& p) { return p.get() == t; });
        if (it != running_.end()) {
            // Swapping with the last entry avoids shifting the rest; the order of running_ carries
            // no meaning.
            std::swap(*it, running_.back());
            running_.pop_back();
        }
    }

    const LoadOptions& options_;
    CURLM* multi_ = nullptr;
    std::vector<CURL*> idle_;
    std::vector<std::unique_ptr<Transfer>> running_;
};

std::string random_hex(std::mt19937_64& rng, int digits) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < digits; ++i) s.push_back(hex[rng() % 16]);
    return s;
}

// Deals player numbers out in turn: 5 players on 2 threads give {0, 2, 4} and {1, 3}. Shares
// differ by one player at most and can be empty. The thread count is the divisor, so it must be at
// least 1.
std::vector<std::vector<std::size_t>> share_out(std::size_t players, int threads) {
    std::vector<std::vector<std::size_t>> shares(static_cast<std::size_t>(threads));
    for (std::size_t i = 0; i < players; ++i) shares[i % shares.size()].push_back(i);
    return shares;
}

std::optional<protocol::Json> json_object(const std::string& body) {
    protocol::AnswerParse parsed = protocol::parse_answer(body);
    if (!parsed.value || !parsed.value->is_object()) return std::nullopt;
    return parsed.value;
}

// Takes a JSON integer or a number written as text. Anything else, including text that std::stoll
// cannot read or that is too large, becomes 0, which create_accounts treats as a failed account.
std::int64_t integer_of(const protocol::Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_string()) {
        try {
            return std::stoll(v.get<std::string>());
        } catch (...) {
        }
    }
    return 0;
}

}  // namespace

bool create_accounts(const LoadOptions& options, std::vector<Player>& players, std::string* error) {
    // The fixed seed gives the same install values on every run with the same number of players.
    std::mt19937_64 rng(20261225);
    players.assign(static_cast<std::size_t>(options.players), Player{});
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].base_url = options.urls[i % options.urls.size()];
        players[i].install = random_hex(rng, 32);
    }
    auto shares = share_out(players.size(), options.threads);
    std::vector<std::string> failures(shares.size());
    std::vector<std::thread> threads;
    for (std::size_t s = 0; s < shares.size(); ++s) {
        threads.emplace_back([&, s] {
            Worker worker(options);
            const auto& mine = shares[s];
            std::size_t next = 0;
            // Twice what the connections can carry, so the next requests already wait inside
            // libcurl when one is freed: 8 connections and 2 servers give 32. The rest of the
            // share is held back until there is room.
            const std::size_t window =
                static_cast<std::size_t>(options.connections) * options.urls.size() * 2;
            // A failure ends the loop for this thread only; the others carry on with their shares.
            while ((next < mine.size() || worker.running() > 0) && failures[s].empty()) {
                while (next < mine.size() && worker.running() < window) {
                    Player& p = players[mine[next]];
                    protocol::UserIniValues v;
                    v.coins = p.coins;
                    v.pasw = options.pasw;
                    v.onesignal = "NULL";
                    v.install = p.install;
                    protocol::Request r = protocol::user_ini(v);
                    worker.post(mine[next], Clock::now(), p.base_url + std::string(r.endpoint),
                                protocol::encode_form(r.form), "");
                    ++next;
                }
                worker.pump(10, [&](Transfer& t, const Outcome& o) {
                    Player& p = players[t.player];
                    auto answer =
                        o.code == CURLE_OK && o.status == 200 ? json_object(t.answer) : std::nullopt;
                    if (answer && answer->contains("ID_USER") && answer->contains("TOKEN")) {
                        p.id_user = static_cast<std::int32_t>(integer_of((*answer)["ID_USER"]));
                        p.token = (*answer)["TOKEN"].is_string() ? (*answer)["TOKEN"].get<std::string>() : "";
                    }
                    // Looks at the stored fields and not at the answer, so a transport error, a
                    // bad status, a missing key, an id of 0 and a token that is not text all end
                    // up here.
                    if (p.id_user == 0 || p.token.empty()) {
                        failures[s] = p.base_url + ": account creation failed (" +
                                      (o.code != CURLE_OK ? std::string(curl_easy_strerror(o.code))
                                                          : "HTTP " + std::to_string(o.status) + " " +
                                                                t.answer.substr(0, 120)) +
                                      ")";
                    }
                });
            }
        });
    }
    for (auto& t : threads) t.join();
    // Reports the failure of the lowest thread number, which need not be the one that happened
    // first.
    for (const auto& f : failures) {
        if (!f.empty()) {
            if (error) *error = f;
            return false;
        }
    }
    return true;
}

Tally run_uploads(const LoadOptions& options, std::vector<Player>& players) {
    auto shares = share_out(players.size(), options.threads);
    std::vector<Tally> tallies(shares.size());
    const auto start = Clock::now();
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.interval_s));
    // Uploads due before this moment are sent like the others but not counted. With 2 s of warm-up
    // and 10 s of measuring, those due from second 2 up to, but not including, second 12 count.
    const auto measure_from =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.warmup_s));
    const auto stop = measure_from + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(options.seconds));
    std::vector<std::thread> threads;
    for (std::size_t s = 0; s < shares.size(); ++s) {
        threads.emplace_back([&, s] {
            Worker worker(options);
            Tally& tally = tallies[s];
            // Each thread has its own seed, so the threads draw different numbers and each draws
            // the same ones on every run.
            std::mt19937_64 rng(s + 1);
            using Due = std::pair<Clock::time_point, std::size_t>;
            // std::greater puts the earliest due time on top; the default order would put the
            // latest there.
            std::priority_queue<Due, std::vector<Due>, std::greater<>> schedule;
            // Indexed by the player's number in the whole vector, not by the place in the share,
            // so it has room for all players.
            std::vector<char> in_flight(players.size(), 0);
            // The due time of an upload that could not go out because the last one was unanswered;
            // the maximum time point means nothing is owed.
            std::vector<Clock::time_point> owed(players.size(), Clock::time_point::max());
            // Spread the first uploads over one interval, as players who started at different times. With
            // no interval every player starts at once and posts again as soon as he has his answer.
            const bool closed_loop = options.interval_s <= 0;
            for (std::size_t i : shares[s]) {
                // The draw gives a fraction from 0 up to just under 1: with an interval of 10 s, a
                // draw of 250000 starts the player after 2.5 s.
                auto offset = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    options.interval_s * static_cast<double>(rng() % 1000000) / 1e6));
                schedule.push({start + offset, i});
            }
            // Must only be called for a player with nothing in flight, so that a player has one
            // request open at a time and the sequence numbers go out in order.
            auto send = [&](std::size_t i, Clock::time_point due) {
                Player& p = players[i];
                protocol::UserRankValues v;
                v.id_user = p.id_user;
                v.coins = p.coins;
                v.nivel = 12;
                v.exp = 345.5f;
                v.win_xp = static_cast<float>(rng() % 2000);
                v.pasw = options.pasw;
                v.seq = p.seq;
                protocol::Request r = protocol::user_rank(v);
                in_flight[i] = 1;
                worker.post(i, due, p.base_url + std::string(r.endpoint), protocol::encode_form(r.form),
                            p.token);
            };
            while (true) {
                auto now = Clock::now();
                // After the stop time no new due times are taken up, but the loop runs on until
                // the open requests are answered or time out.
                if (now >= stop && worker.running() == 0) break;
                while (!schedule.empty() && schedule.top().first <= now) {
                    auto [due, i] = schedule.top();
                    schedule.pop();
                    if (due >= stop) continue;
                    // The next time follows from the due time and not from now, so a slow server
                    // or a late loop does not lower the rate asked for.
                    if (!closed_loop) schedule.push({due + interval, i});
                    if (in_flight[i]) {
                        if (due >= measure_from) ++tally.late_starts;
                        // Several missed times merge into one upload that keeps the earliest. With
                        // an interval of 1 s and an answer after 3.5 s, the times 1, 2 and 3 are
                        // all late starts; one upload then goes out at 3.5 with due time 1, so its
                        // latency begins with 2.5 s of waiting.
                        owed[i] = std::min(owed[i], due);
                    } else {
                        send(i, due);
                    }
                }
                int wait_ms = 5;
                if (!schedule.empty()) {
                    // Rounded up: an upload due in under a millisecond would otherwise make the loop spin
                    // (a wait of 0) until it is due, taking a core from the servers on the same machine.
                    // It goes out at most a millisecond late, and that counts in its latency.
                    auto ahead = std::chrono::ceil<std::chrono::milliseconds>(schedule.top().first - now);
                    // An upload already overdue gives a negative span, which becomes no wait at
                    // all.
                    wait_ms = static_cast<int>(std::clamp<std::int64_t>(ahead.count(), 0, 5));
                }
                worker.pump(wait_ms, [&](Transfer& t, const Outcome& o) {
                    in_flight[t.player] = 0;
                    Player& p = players[t.player];
                    // Decided by the due time, so an answer that arrives after the stop time still
                    // counts.
                    bool counted = t.due >= measure_from && t.due < stop;
                    if (o.code != CURLE_OK) {
                        if (counted) ++tally.transport_errors;
                    } else if (o.status != 200) {
                        if (counted) ++tally.http_errors;
                    } else if (!json_object(t.answer)) {
                        if (counted) ++tally.answer_errors;
                    } else {
                        // Moves on only after a good answer, during warm-up too; after an error
                        // the next upload sends the same number again.
                        ++p.seq;
                        if (counted) {
                            tally.latencies_us.push_back(
                                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t.due)
                                    .count());
                        }
                    }
                    // The next upload goes out straight from the callback, after errors as well.
                    // Its due time is now, so no waiting from before is counted.
                    if (closed_loop) {
                        auto again = Clock::now();
                        if (again < stop) send(t.player, again);
                    } else if (owed[t.player] != Clock::time_point::max()) {
                        auto due = owed[t.player];
                        // Cleared before sending, so a time missed during the new request is
                        // recorded afresh.
                        owed[t.player] = Clock::time_point::max();
                        if (due < stop) send(t.player, due);
                    }
                });
            }
        });
    }
    for (auto& t : threads) t.join();
    Tally all;
    for (const auto& t : tallies) all.add(t);
    // percentile_ms picks by position and needs the merged sample sorted.
    std::sort(all.latencies_us.begin(), all.latencies_us.end());
    return all;
}

}  // namespace zel::load
