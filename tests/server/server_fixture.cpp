// The fixture's pieces that talk HTTP: kept out of the header so the endpoint tests do not each compile
// the HTTP library.
#include "server_fixture.h"

#include <httplib.h>

namespace zel::server::testing {

std::unique_ptr<EmbeddedServer> start_server(const std::string& path) {
    EmbeddedServerOptions options;
    options.database = path;
    options.pasw = kPasw;
    options.threads = 8;
    std::string error;
    auto server = EmbeddedServer::start(options, &error);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The caller gets a
    // null pointer on failure and must check it before use.
    EXPECT_TRUE(server) << error;
    return server;
}

HttpAnswer post_to(EmbeddedServer& server, const std::string& endpoint, const std::string& body,
                   const std::string& token) {
    // Each call makes its own client, so test threads can post at once without sharing a
    // connection.
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("X-Zelvano-Token", token);
    auto result = client.Post(("/" + endpoint).c_str(), headers, body, "application/x-www-form-urlencoded");
    // No HTTP status is negative, so -1 tells a failed connection or a timeout from a refusal by
    // the server.
    if (!result) return {-1, ""};
    return {result->status, result->body};
}

Account create_account(EmbeddedServer& server, const std::string& install) {
    Fields fields = {{"COINS", "1000"}, {"ID_USER", "0"}, {"PASW", kPasw}, {"ID_ONESIGNAL", "NULL"}};
    if (!install.empty()) fields.emplace_back("INSTALL", install);
    HttpAnswer answer = post_to(server, "user_ini.php", encode_form(fields));
    Json json = answer.json();
    EXPECT_EQ(answer.status, 200) << answer.body;
    // A body that is not JSON parses to a discarded value instead of throwing; it ends here as an
    // account with id 0 and no token.
    if (!json.is_object() || !json.contains("ID_USER")) return {};
    return {json["ID_USER"].get<std::int64_t>(), json["TOKEN"].get<std::string>()};
}

}  // namespace zel::server::testing
