#include "server/http_server.h"

#include "protocol/endpoints.h"

#include <httplib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace zel::server {

namespace {

// The library's pool, its workers each lowering their own priority before their first task.
class WorkerPool final : public httplib::TaskQueue {
public:
    WorkerPool(std::size_t threads, int nice) : pool_(threads), nice_(nice) {}

    void enqueue(std::function<void()> fn) override {
        pool_.enqueue([nice = nice_, fn = std::move(fn)] {
            lower_priority(nice);
            fn();
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    static void lower_priority(int nice) {
#ifdef __linux__
        thread_local bool lowered = false;
        if (lowered || nice <= 0) return;
        lowered = true;
        // On Linux the nice value belongs to the thread; a failure leaves it as it was.
        errno = 0;
        int now = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(19, now + nice));
#else
        (void)nice;
#endif
    }

    httplib::ThreadPool pool_;
    int nice_;
};

}  // namespace

struct HttpServer::Impl {
    GameService& service;
    HttpOptions options;
    httplib::Server server;
    int port = 0;
    std::thread thread;

    Impl(GameService& s, const HttpOptions& o) : service(s), options(o) {}
};

HttpServer::HttpServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpServer::~HttpServer() {
    stop();
}

std::unique_ptr<HttpServer> HttpServer::bind(GameService& service, const HttpOptions& options,
                                             std::string* error) {
    auto impl = std::make_unique<Impl>(service, options);
    httplib::Server& svr = impl->server;
    std::size_t threads = static_cast<std::size_t>(options.threads > 0 ? options.threads : 1);
    int nice = std::clamp(options.worker_nice, 0, 19);
    svr.new_task_queue = [threads, nice] { return new WorkerPool(threads, nice); };
    svr.set_tcp_nodelay(true);
    svr.set_keep_alive_timeout(options.keep_alive_seconds);
    svr.set_keep_alive_max_count(static_cast<std::size_t>(std::max(1, options.keep_alive_requests)));
    svr.set_read_timeout(options.read_timeout_seconds, 0);
    svr.set_write_timeout(options.write_timeout_seconds, 0);
    svr.set_payload_max_length(options.max_body_bytes);
    GameService* game = &service;
    for (const std::string& name : GameService::endpoints()) {
        svr.Post("/" + name, [game, name](const httplib::Request& req, httplib::Response& res) {
            Reply reply = game->handle(name, req.body,
                                       req.get_header_value(std::string(protocol::kTokenHeader).c_str()));
            res.status = reply.status;
            res.set_content(reply.body, reply.status == 200 ? "application/json" : "text/plain");
        });
    }
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("server error", "text/plain");
    });
    // The library listens with a backlog of 5, so a burst of players connecting at once would see
    // refused handshakes retried a second later; the socket is noted here and listened on again with a
    // deep queue once bound.
    int listening_socket = -1;
    svr.set_socket_options([&listening_socket](socket_t sock) {
        httplib::default_socket_options(sock);
        listening_socket = sock;
    });
    int port = options.port == 0 ? svr.bind_to_any_port(options.listen)
                                 : (svr.bind_to_port(options.listen, options.port) ? options.port : -1);
    if (port <= 0) {
        if (error) *error = "cannot listen on " + options.listen + ":" + std::to_string(options.port);
        return nullptr;
    }
    if (listening_socket >= 0) ::listen(listening_socket, 1024);
    svr.set_socket_options(httplib::default_socket_options);
    impl->port = port;
    return std::unique_ptr<HttpServer>(new HttpServer(std::move(impl)));
}

int HttpServer::port() const {
    return impl_->port;
}

std::string HttpServer::base_url() const {
    std::string host = impl_->options.listen;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->port) + "/";
}

void HttpServer::run() {
    impl_->server.listen_after_bind();
}

void HttpServer::start() {
    if (impl_->thread.joinable()) return;
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // stop() only reaches a server that has begun listening, so do not return before it has.
    for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void HttpServer::stop() {
    if (!impl_) return;
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace zel::server
