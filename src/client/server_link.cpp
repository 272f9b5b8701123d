// Posting through the session's server link, with its counts.
#include "client/server_link.h"

namespace zel {

// The sent, answered and failed counts run on across a change of server.
void ServerLink::set_server(ServerSettings settings, ServerTransport* transport) {
    settings_ = std::move(settings);
    transport_ = transport;
}

std::uint64_t ServerLink::post(ServerRequest request, ServerTransport::Done done) {
    if (!transport_) return 0;
    ++counts_.sent;
    // The reply is counted before it is handed on, so done sees counts that include it. The
    // callback captures this, so the link must stay in place while posts are pending.
    return transport_->post(std::move(request), [this, done = std::move(done)](const ServerReply& r) {
        if (r.ok) {
            ++counts_.answered;
        } else {
            ++counts_.failed;
        }
        if (done) done(r);
    });
}

// Zero is what post() returns offline, so cancelling it does nothing.
void ServerLink::cancel(std::uint64_t id) {
    if (transport_ && id != 0) transport_->cancel(id);
}

void ServerLink::pump() {
    if (transport_) transport_->pump();
}

LinkCounts ServerLink::counts() const {
    LinkCounts c = counts_;
    c.in_flight = transport_ ? transport_->in_flight() : 0;
    return c;
}

}  // namespace zel
