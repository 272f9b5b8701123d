/*
 * Owns the chain from the game to its server: an optional embedded server, an HTTP client, and the
 * transport the session's link posts through. Switching servers tears the old chain down with
 * use_offline and builds the new one with connect, so an embedded server and a remote address are
 * not held together. The link keeps a plain pointer to the transport, which is why it is cleared
 * before the transport goes.
 */
#include "app/zelvano/game_network.h"

#include <random>

#include "client/http_server_transport.h"
#include "engine/log.h"
#include "platform/net/curl_http_client.h"
#include "server/embedded_server.h"

namespace zel {

std::string make_server_secret() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::string s;
    // sizeof counts the terminating zero, so 63 - 1 leaves indexes 0 to 61.
    for (int i = 0; i < 32; ++i) s += kChars[rd() % (sizeof kChars - 1)];
    return s;
}

std::string normal_server_url(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return {};
    const std::size_t host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/') return {};
    // The cast keeps bytes above 127 from comparing as negative numbers and being refused as
    // control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\') return {};
    return url.back() == '/' ? url : url + "/";
}

GameNetwork::GameNetwork(ServerLink& link) : link_(link) {}

GameNetwork::~GameNetwork() {
    // The link must not keep a transport that is about to go.
    link_.set_server({}, nullptr);
}

// Expects the old chain to be gone already, as both callers ensure through use_offline. The
// transport refers to the client, so the client is made first, and the link is set last, once both
// exist.
void GameNetwork::connect(const std::string& url, std::string pasw) {
    net::CurlOptions o;
    o.ca_file = ca_file_;
    http_ = std::make_unique<net::CurlHttpClient>(o);
    transport_ = std::make_unique<HttpServerTransport>(*http_, url);
    link_.set_server({url, std::move(pasw)}, transport_.get());
}

// Takes the chain apart from the user's end: link, transport, client, then server. The authorities
// file is kept for the next connection.
void GameNetwork::use_offline() {
    link_.set_server({}, nullptr);
    transport_.reset();
    http_.reset();
    server_.reset();
    remote_url_.clear();
}

std::string GameNetwork::use_embedded(const std::filesystem::path& database, std::string pasw) {
    use_offline();
    if (pasw.empty()) pasw = make_server_secret();
    server::EmbeddedServerOptions o;
    o.database = database.string();
    // Server and client get the same secret; this copy is taken before pasw is moved into connect.
    o.pasw = pasw;
    o.threads = 2;
    o.log = [](std::string_view line) { log_line("game server: " + std::string(line)); };
    std::string error;
    server_ = server::EmbeddedServer::start(o, &error);
    if (!server_) return "the game server did not start: " + error;
    // The address is asked of the running server, so it must have started first.
    connect(server_->base_url(), std::move(pasw));
    return {};
}

std::string GameNetwork::use_remote(const std::string& url, std::string pasw) {
    const std::string base = normal_server_url(url);
    if (base.empty()) return "not a server address (http:// or https://): " + url.substr(0, 200);
    use_offline();
    remote_url_ = base;
    connect(base, std::move(pasw));
    return {};
}

std::string GameNetwork::describe() const {
    if (server_) return "embedded " + server_->base_url();
    if (!remote_url_.empty()) return "remote " + remote_url_;
    return "offline";
}

std::string GameNetwork::admin(const std::vector<std::string>& args) {
    if (!server_) return "error: server admin: only the embedded server takes operator commands";
    return server_->admin(args);
}

}  // namespace zel
