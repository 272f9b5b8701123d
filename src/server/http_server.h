// The game server on HTTP: every endpoint as POST /NAME on one listening socket, served by a fixed pool
// of worker threads. A worker is held for as long as a client keeps its connection alive, so idle
// connections are let go quickly and their number per connection is bounded.
#pragma once

#include <memory>
#include <string>

#include "server/game_service.h"

namespace zel::server {

struct HttpOptions {
    std::string listen = "127.0.0.1";
    int port = 0;  // 0: any free port
    int threads = 16;
    int keep_alive_seconds = 2;
    int keep_alive_requests = 100;
    int read_timeout_seconds = 5;
    int write_timeout_seconds = 5;
    std::size_t max_body_bytes = 64 * 1024;
    // How much lower than the process's other threads the workers are scheduled (a nice increment, 0 to
    // 19, on systems that set it per thread). A server whose writes all pass through one thread keeps that
    // thread fed first when the cores are short, since everything the workers do waits on it anyway.
    int worker_nice = 0;
};

class HttpServer {
public:
    // Binds the socket; null with the reason when it cannot. Requests queue until run() or start().
    static std::unique_ptr<HttpServer> bind(GameService& service, const HttpOptions& options,
                                            std::string* error);
    ~HttpServer();

    int port() const;
    std::string base_url() const;  // "http://ADDR:PORT/"
    void run();                    // serves on this thread until stop()
    void start();                  // serves on a thread of its own
    void stop();                   // from any thread; waits for start()'s thread

private:
    struct Impl;
    explicit HttpServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel::server
