// A small HTTP server on 127.0.0.1 for the transport's tests, on a port the system picks.
//   POST /echo         answers "<body>|<token header>|<content type>"
//   POST /status500    answers 500 with a JSON body
//   GET  /bytes?n=N    answers N bytes with a Content-Length
//   GET  /stream?n=N   answers N bytes in chunks, with no length announced
//   GET  /hold         answers "held" once release() is called
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zel::test {

// The listener runs on thread_ and httplib calls the handlers on its own worker threads, so what
// they share with the test is either atomic (hits) or guarded by mu_ (released_). The constructor
// returns only once the server is running, so a test can send requests straight away.
class LoopbackServer {
public:
    LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>()) {}
    // Takes ownership of any httplib::Server, including a TLS one, and must not be given null. The
    // routes are registered before the listening thread starts.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        auto& s = *server_;
        s.set_tcp_nodelay(true);
        // A header the request lacks leaves its field empty: body "hi" with neither header comes
        // back as "hi||".
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_content(req.body + "|" + req.get_header_value("X-Zelvano-Token") + "|" +
                                req.get_header_value("Content-Type"),
                            "text/plain");
        });
        s.Post("/status500", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 500;
            res.set_content(R"({"ID_USER":99})", "application/json");
        });
        s.Get("/bytes", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'a'),
                            "application/octet-stream");
        });
        s.Get("/stream", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            const std::size_t n = std::stoul(req.get_param_value("n"));
            // httplib calls the provider again until done(), and `sent` keeps the progress between
            // calls. For n=10000 the pieces are 4096, 4096 and 1808 bytes; for n=0 nothing is
            // written and the body ends at once.
            res.set_chunked_content_provider(
                "application/octet-stream",
                [n, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    const std::string piece(std::min<std::size_t>(4096, n - sent), 'b');
                    sent += piece.size();
                    if (!piece.empty()) sink.write(piece.data(), piece.size());
                    if (sent >= n) sink.done();
                    return true;
                });
        });
        s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            std::unique_lock lock(mu_);
            // The predicate lets a release() that came before the request count too. released_ is
            // never reset, so later holds answer immediately.
            cv_.wait(lock, [this] { return released_; });
            res.set_content("held", "text/plain");
        });
        port_ = s.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Must come before stop() and join(): a handler still waiting in /hold would keep the
        // listening thread from finishing.
        release();
        server_->stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path, const char* scheme = "http",
                    const char* host = "127.0.0.1") const {
        return std::string(scheme) + "://" + host + ":" + std::to_string(port_) + path;
    }
    void release() {
        std::lock_guard lock(mu_);
        released_ = true;
        cv_.notify_all();
    }

    // Counted on entry to a handler, so a request still waiting in /hold is already included.
    std::atomic<int> hits{0};

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
};

}  // namespace zel::test
