// Stand-ins for the client's tests: screens that write down what they were asked, and a transport whose
// posts the test answers (or fails) by hand.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/client_hooks.h"
#include "client/server_transport.h"

namespace zel::testing {

// Gives the tests two hand-driven ends of the client: hook calls turned into text lines to
// compare, and requests that stay open until the test decides their outcome. A post is copied into
// sent and queued in waiting; answer or fail moves its callback with a reply to ready, and pump
// then runs it. Nothing reaches the client at the moment of answering, so a test must step a frame
// before it checks the effect.
class RecordingHooks : public ClientHooks {
public:
    std::vector<std::string> calls;
    bool lobby = true;

    void go_CARTELES(int modo, int id) override { add("go_CARTELES", modo, id); }
    void go_TORNEO(int shown, int id) override { add("go_TORNEO", shown, id); }
    void reset_rate_page() override { calls.push_back("reset_rate_page"); }
    void set_message_text(MessageField f, const std::string& t) override {
        calls.push_back("message " + std::to_string(static_cast<int>(f)) + " " + t);
    }
    void set_message_tipo(int tipo) override { add("message_tipo", tipo); }
    void open_coupon_result(int modo, int valor) override { add("coupon", modo, valor); }
    void ofertavigente() override { calls.push_back("ofertavigente"); }
    void play_purchase_sound() override { calls.push_back("purchase_sound"); }
    void gifts_changed() override { calls.push_back("gifts_changed"); }
    bool has_lobby() const override { return lobby; }
    void M_NOW_TORNEO(int multi, const std::string& name) override {
        calls.push_back("M_NOW_TORNEO " + std::to_string(multi) + " " + name);
    }
    void M_NEXT_TORNEO(int shown, const std::string& name, int multi, int minutes) override {
        calls.push_back("M_NEXT_TORNEO " + std::to_string(shown) + " " + name + " " + std::to_string(multi) +
                        " " + std::to_string(minutes));
    }
    void COMPROBAR_FECHA() override { calls.push_back("COMPROBAR_FECHA"); }
    void show_coupon_button() override { calls.push_back("show_coupon_button"); }
    void show_restore_cover(bool shown) override { add("cover", shown ? 1 : 0); }
    void reload_slot_scene() override { calls.push_back("reload"); }

    // Matches the whole line, arguments included: "coupon 2 500" does not count a recorded "coupon
    // 2 50".
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

private:
    void add(const std::string& name, int a) { calls.push_back(name + " " + std::to_string(a)); }
    void add(const std::string& name, int a, int b) {
        calls.push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

class ManualTransport : public ServerTransport {
public:
    struct Post {
        std::uint64_t id;
        ServerRequest request;
        Done done;
    };
    std::deque<Post> waiting;                        // posted, not answered yet
    std::vector<ServerRequest> sent;                 // every post, in order
    std::deque<std::pair<Done, ServerReply>> ready;  // answered, handed over by pump

    std::uint64_t post(ServerRequest request, Done done) override {
        // Copied before the move below, so the history keeps the request after it is answered or
        // cancelled.
        sent.push_back(request);
        waiting.push_back({next_++, std::move(request), std::move(done)});
        return waiting.back().id;
    }
    void cancel(std::uint64_t id) override {
        // Withdraws a post that is still waiting. One already answered sits in ready, and pump
        // still runs its callback; the id is noted in both cases.
        std::erase_if(waiting, [id](const Post& p) { return p.id == id; });
        cancelled.push_back(id);
    }
    void pump() override {
        // One reply per call, so two answers given together take two pumps to arrive.
        if (ready.empty()) return;
        // Taken off the queue before the callback runs, because the callback may post again or
        // change the queues itself.
        auto [done, reply] = std::move(ready.front());
        ready.pop_front();
        done(reply);
    }
    std::size_t in_flight() const override { return waiting.size() + ready.size(); }

    // Answers the oldest waiting post to `endpoint` (any when empty); false when there is none.
    bool answer(const std::string& body, const std::string& endpoint = {}) {
        return finish(endpoint, {true, 200, body, {}});
    }
    bool fail(const std::string& endpoint = {}, const std::string& why = "connection refused") {
        return finish(endpoint, {false, 0, {}, why});
    }
    std::size_t waiting_for(const std::string& endpoint) const {
        std::size_t n = 0;
        for (const Post& p : waiting) n += p.request.endpoint == endpoint ? 1 : 0;
        return n;
    }
    std::size_t sent_to(const std::string& endpoint) const {
        std::size_t n = 0;
        for (const ServerRequest& r : sent) n += r.endpoint == endpoint ? 1 : 0;
        return n;
    }
    // The last post to `endpoint`; throws when there was none.
    const ServerRequest& last_to(const std::string& endpoint) const {
        // Searches from the newest post back. The reference points into the sent vector, so a
        // later post may invalidate it; read the fields before stepping more frames.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->endpoint == endpoint) return *it;
        throw std::runtime_error("no post to " + endpoint);
    }
    std::vector<std::uint64_t> cancelled;

private:
    bool finish(const std::string& endpoint, ServerReply reply) {
        // Post order makes the oldest match win. The loop returns straight after the erase, which
        // invalidates the iterator.
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (!endpoint.empty() && it->request.endpoint != endpoint) continue;
            ready.emplace_back(std::move(it->done), std::move(reply));
            waiting.erase(it);
            return true;
        }
        return false;
    }
    // Ids start at 1, so a test never sees 0 as the id of a post.
    std::uint64_t next_ = 1;
};

// The value of a form field, or "<absent>".
inline std::string field(const ServerRequest& r, const std::string& name) {
    // The first pair with the name wins. A field sent empty gives "", which stays distinct from
    // "<absent>".
    for (const auto& [k, v] : r.fields)
        if (k == name) return v;
    return "<absent>";
}

}  // namespace zel::testing
