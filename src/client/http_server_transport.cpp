// Posting the client's requests over HTTP.
#include "client/http_server_transport.h"

#include "protocol/endpoints.h"
#include "protocol/form.h"

namespace zel {

// Turns a client request into a form post, moving its fields and token out of the by-value
// request, and repacks the HTTP response as the reply the caller's callback expects.
std::uint64_t HttpServerTransport::post(ServerRequest request, Done done) {
    protocol::Form form;
    for (auto& [name, value] : request.fields) form.add(std::move(name), std::move(value));
    net::Headers headers;
    // Without a token the header is left out altogether rather than sent empty.
    if (!request.token.empty())
        headers.push_back({std::string(protocol::kTokenHeader), std::move(request.token)});
    return http_.post(base_url_ + request.endpoint, form, std::move(headers),
                      [done = std::move(done)](net::Response r) {
                          ServerReply reply;
                          reply.ok = r.ok;
                          reply.status = r.status;
                          reply.body = std::move(r.body);
                          reply.error = std::move(r.error);
                          // A caller may pass an empty callback, and calling one would throw.
                          if (done) done(reply);
                      });
}

}  // namespace zel
