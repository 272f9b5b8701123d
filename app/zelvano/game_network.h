// Which game server a run talks to, and the pieces that make the link: by default the game's own server
// started inside the process on 127.0.0.1 with its database beside the player's profile, so a fresh
// machine has an account, a tournament, coupons and messages at once; or a remote server; or none (the
// game plays, and what needs the server waits).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/server_link.h"

namespace zel {

namespace net {
class HttpClient;
}
namespace server {
class EmbeddedServer;
}
class HttpServerTransport;

class GameNetwork {
public:
    explicit GameNetwork(ServerLink& link);
    ~GameNetwork();
    GameNetwork(const GameNetwork&) = delete;
    GameNetwork& operator=(const GameNetwork&) = delete;

    // Each returns an empty text on success, else why not (the link is then offline). A secret left empty
    // is made up for the embedded server; it is never logged or shown.
    std::string use_embedded(const std::filesystem::path& database, std::string pasw = {});
    std::string use_remote(const std::string& url, std::string pasw);
    void use_offline();
    // A PEM file of authorities trusted for the server instead of the system's (a test's own, a
    // private deployment's); empty: the system's. Taken by the next use_*.
    void trust_authorities(std::string ca_file) { ca_file_ = std::move(ca_file); }

    // "embedded http://127.0.0.1:PORT/", "remote URL" or "offline".
    std::string describe() const;
    // An operator command on the embedded server, answered in one line.
    std::string admin(const std::vector<std::string>& args);
    bool embedded() const { return server_ != nullptr; }

private:
    void connect(const std::string& url, std::string pasw);
    ServerLink& link_;
    std::unique_ptr<server::EmbeddedServer> server_;
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<HttpServerTransport> transport_;
    std::string remote_url_;
    std::string ca_file_;
};

// A shared secret of 32 letters and digits from the system's random source.
std::string make_server_secret();

// A base address the client can post to: http:// or https://, ending in "/" (added when missing).
// Empty when `url` is not one.
std::string normal_server_url(const std::string& url);

}  // namespace zel
