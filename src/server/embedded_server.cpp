/*
 * Runs the whole game server inside the calling process. start goes in a fixed order: open the
 * database, bring its schema up to date, build the service on it, then bind and start HTTP on that
 * service. A failed open, migration or bind returns null.
 */
#include "server/embedded_server.h"

#include "server/admin.h"
#include "server/schema.h"

namespace zel::server {

std::unique_ptr<EmbeddedServer> EmbeddedServer::start(const EmbeddedServerOptions& options,
                                                      std::string* error) {
    std::unique_ptr<EmbeddedServer> server(new EmbeddedServer());
    std::string url = options.database;
    // A plain path gets the "sqlite:" prefix. A slash before the first colon also marks a path, as
    // in "data/a:b", while "sqlite:x" stays as it is.
    if (url.find(':') == std::string::npos || url.find('/') < url.find(':')) url = "sqlite:" + url;
    server->db_ = open_database(url, error);
    if (!server->db_) return nullptr;
    try {
        migrate(*server->db_, server_migrations());
    } catch (const std::exception& e) {
        if (error) *error = std::string("database schema: ") + e.what();
        return nullptr;
    }
    ServiceOptions service;
    service.pasw = options.pasw;
    service.poll_seconds = options.poll_seconds;
    service.standings_refresh = options.standings_refresh;
    service.log = options.log;
    server->service_ = std::make_unique<GameService>(*server->db_, std::move(service));
    HttpOptions http;
    http.listen = "127.0.0.1";
    // Port 0 lets the system pick a free one; port() and base_url() tell which.
    http.port = 0;
    http.threads = options.threads;
    server->http_ = HttpServer::bind(*server->service_, http, error);
    if (!server->http_) return nullptr;
    server->http_->start();
    return server;
}

EmbeddedServer::~EmbeddedServer() {
    stop();
}

std::string EmbeddedServer::base_url() const {
    return http_->base_url();
}
int EmbeddedServer::port() const {
    return http_->port();
}

std::string EmbeddedServer::admin(const std::vector<std::string>& args) {
    return run_admin(*db_, args);
}

void EmbeddedServer::stop() {
    // http_ is still null when start gave up early and the destructor calls this.
    if (http_) http_->stop();
}

}  // namespace zel::server
