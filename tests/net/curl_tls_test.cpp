// TLS with verification always on: our own authority is trusted when given, and a certificate for another
// host name or from an unknown authority is a failure to connect.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/loopback_server.h"
#include "net/pump.h"
#include "net/test_certificates.h"
#include "platform/net/curl_http_client.h"

namespace zel::net {
namespace {

TEST(CurlTls, VerifiesThePeerAndItsHostName) {
    const auto certs = test::make_test_certificates("localhost");
    {
        test::LoopbackServer server(
            std::make_unique<httplib::SSLServer>(certs.server_cert.c_str(), certs.server_key.c_str()));
        // The certificate is issued for localhost. The second case reaches the same server by its
        // address, so only the name is wrong; the third keeps the right name but does not supply
        // our authority. Each failing case thus has a single cause.
        const struct {
            const char* what;
            std::string ca_file;
            const char* host;
            bool ok;
        } cases[] = {
            {"our authority, right name", certs.ca_file, "localhost", true},
            {"our authority, another name", certs.ca_file, "127.0.0.1", false},
            {"the system's authorities only", "", "localhost", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            CurlOptions options;
            options.ca_file = c.ca_file;
            // A new client for each case, because the authority is an option given at
            // construction, and so that no connection accepted in the first case can carry a later
            // request.
            CurlHttpClient client(options);
            std::vector<Response> got;
            protocol::Form f;
            f.add("PASW", "p");
            client.post(server.url("/echo", "https", c.host), f, {},
                        [&](Response r) { got.push_back(std::move(r)); });
            ASSERT_TRUE(test::pump_until(client, [&] { return !got.empty(); }));
            EXPECT_EQ(got[0].ok, c.ok) << got[0].error;
            if (c.ok) {
                EXPECT_EQ(got[0].body.substr(0, 6), "PASW=p");
            } else {
                // A rejected certificate counts as a failure to connect: the handshake fails
                // before any HTTP answer exists.
                EXPECT_EQ(got[0].failure, Failure::connect) << got[0].error;
            }
        }
    }
    // The inner scope has already destroyed the server, so its certificate files are no longer in
    // use when they are removed.
    test::remove_test_certificates(certs);
}

}  // namespace
}  // namespace zel::net
