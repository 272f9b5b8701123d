/*
 * Plays an HTTP exchange in memory, with frames counted by pump() in place of time. Starting a
 * request records it, settles its outcome at once (a refused header, an injected fault or the
 * server function's reply) and queues that outcome with a due frame. pump() later hands over at
 * most one due completion, so a caller hears nothing until it pumps. Cancelling drops the queued
 * entry without calling its completion.
 */
#include "net/fake_http_client.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zel::net {

namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The frame counter does not reach this in practice, so a hung request stays pending until it is
// cancelled.
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

}  // namespace

FakeHttpClient::FakeHttpClient(FakeServer server) : server_(std::move(server)) {}

void FakeHttpClient::inject(std::string url_suffix, FakeFault fault, int count, int latency_frames) {
    injections_.push_back({std::move(url_suffix), fault, count, latency_frames});
}

std::vector<FakeRequest> FakeHttpClient::requests_to(std::string_view url_suffix) const {
    std::vector<FakeRequest> out;
    for (const auto& r : requests_)
        if (ends_with(r.url, url_suffix)) out.push_back(r);
    return out;
}

RequestId FakeHttpClient::post(std::string url, const protocol::Form& form, Headers headers,
                               Completion done) {
    FakeRequest req;
    req.method = "POST";
    req.url = std::move(url);
    req.form = form;
    req.headers = std::move(headers);
    req.body = protocol::encode_form(form);
    return start(std::move(req), std::move(done));
}

RequestId FakeHttpClient::get(std::string url, Headers headers, Completion done) {
    FakeRequest req;
    req.method = "GET";
    req.url = std::move(url);
    req.headers = std::move(headers);
    return start(std::move(req), std::move(done));
}

RequestId FakeHttpClient::start(FakeRequest req, Completion done) {
    req.id = next_id_++;
    ++stats_.sent;
    // Recorded before the outcome is chosen, so refused and faulted requests show up in requests()
    // too.
    requests_.push_back(req);

    // Due on the next pump unless a branch below sets another frame; a refused request keeps this
    // default.
    Pending p{req.id, frame_ + 1, {}, std::move(done)};
    p.response.id = req.id;
    auto fail = [&](Failure f, std::string why) {
        p.response.failure = f;
        p.response.error = std::move(why);
    };

    // The first injection with uses left wins, in the order they were added. Spent ones stay in
    // the list with a count of 0 and are passed over.
    const auto inj = std::find_if(injections_.begin(), injections_.end(), [&](const Injection& i) {
        return i.count > 0 && ends_with(req.url, i.suffix);
    });
    const bool bad_header = std::any_of(req.headers.begin(), req.headers.end(),
                                        [](const Header& h) { return !header_is_safe(h); });
    // Checked ahead of the injections, so a refused request neither uses one up nor reaches the
    // server function.
    if (bad_header) {
        fail(Failure::refused, "a header holds a line break or a bad name");
    } else if (inj != injections_.end()) {
        p.due = frame_ + static_cast<std::size_t>(std::max(1, inj->latency));
        --inj->count;
        switch (inj->fault) {
            case FakeFault::no_connection:
                fail(Failure::connect, "no connection (injected)");
                break;
            case FakeFault::lost_answer:
            case FakeFault::timed_out:
                // The server function runs for its side effects and its reply is dropped, so the
                // test's server state moves on although the caller sees a failure.
                if (server_) server_(req);
                fail(inj->fault == FakeFault::lost_answer ? Failure::broken : Failure::timed_out,
                     "answer lost (injected)");
                break;
            case FakeFault::hang:
                p.due = kNever;
                break;
        }
    } else {
        FakeReply reply = server_ ? server_(req) : FakeReply{404, "", 1};
        // At least one frame ahead, so no reply is delivered from inside post() or get(). Started
        // at frame 5 with a latency of 3, it is due at frame 8.
        p.due = frame_ + static_cast<std::size_t>(std::max(1, reply.latency_frames));
        p.response.status = reply.status;
        // The status is already stored, so a failed response still carries it, but its body stays
        // empty.
        if (reply.status < 200 || reply.status > 299) {
            fail(Failure::http_status, "HTTP status " + std::to_string(reply.status));
        } else if (reply.body.size() > body_cap_) {
            fail(Failure::too_large, "answer over " + std::to_string(body_cap_) + " bytes");
        } else {
            p.response.ok = true;
            p.response.body = std::move(reply.body);
        }
    }
    pending_.push_back(std::move(p));
    return req.id;
}

void FakeHttpClient::pump() {
    ++frame_;
    // The earliest due, the oldest among equals: started order breaks ties as a real network would not,
    // but a test wants to know.
    auto best = pending_.end();
    // Replies due in the same frame go out one per pump; the later ones wait for the following
    // calls.
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->due <= frame_ && (best == pending_.end() || it->due < best->due)) best = it;
    if (best == pending_.end()) return;
    // Taken out of the queue before its completion runs, because that completion may start or
    // cancel requests and so change pending_.
    Pending p = std::move(*best);
    pending_.erase(best);
    if (p.response.ok) {
        ++stats_.answered;
    } else {
        ++stats_.failed;
    }
    if (p.done) p.done(std::move(p.response));
}

void FakeHttpClient::cancel(RequestId id) {
    std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void FakeHttpClient::cancel_all() {
    pending_.clear();
}

HttpStats FakeHttpClient::stats() const {
    // Worked out from the queue when asked, so cancelled requests leave the count without any
    // bookkeeping.
    HttpStats s = stats_;
    s.in_flight = pending_.size();
    return s;
}

}  // namespace zel::net
