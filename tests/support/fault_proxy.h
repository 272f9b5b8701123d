// A TCP proxy on loopback between an HTTP client and a server that misbehaves on demand, for tests of
// what a client does when the network fails: per request (in arrival order, whatever the connection)
// or for every request of the next connection accepted. Requests and answers are framed by their
// headers (Content-Length or chunked), so keep-alive connections carry several requests.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zel::test {

enum class ProxyFault {
    pass,         // forward the request, relay the answer
    drop,         // close the connection without an answer; the server never sees the request
    lose_answer,  // forward the request, let the server answer, close without relaying it
    delay,        // hold the request for delay_ms, then forward and relay (the client has usually given up)
    truncate,     // forward, relay only the first half of the answer's bytes, close
    garbage,      // answer with bytes that are not HTTP, close; the server never sees the request
    http_500,     // answer 500 with a JSON body that looks like a real answer; the server never sees it
    reset,        // reset the connection (RST); the server never sees the request
};

const char* proxy_fault_name(ProxyFault f);

struct ProxyRule {
    ProxyFault fault = ProxyFault::pass;
    int delay_ms = 0;  // for delay
};

struct ProxyEvent {
    int connection = 0;  // 0, 1, ... in accept order
    int request = 0;     // 0, 1, ... in arrival order over all connections
    ProxyFault fault = ProxyFault::pass;
    std::string request_line;  // "POST /user_ini.php HTTP/1.1"
    bool reached_server = false;
};

class FaultProxy {
public:
    // Listens on 127.0.0.1 on a port of the system's choosing and forwards to 127.0.0.1:upstream_port.
    explicit FaultProxy(int upstream_port);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string base_url() const;

    void set_default(ProxyRule rule);
    // The next `count` requests, over any connection, meet `rule`.
    void fault_next_requests(ProxyRule rule, int count = 1);
    // The next `count` requests whose path ends with `path_suffix` ("user_ini.php") meet `rule`; others
    // pass by. Rules for paths and for any request are used in the order they were given.
    void fault_next_requests_to(std::string path_suffix, ProxyRule rule, int count = 1);
    // Every request of the next connection accepted meets `rule`.
    void fault_next_connection(ProxyRule rule);

    std::vector<ProxyEvent> events() const;
    int connections_accepted() const { return connections_.load(); }

private:
    void accept_loop();
    void serve(int client_fd, int index);
    ProxyRule rule_for(const std::optional<ProxyRule>& connection_rule, const std::string& request_line);

    int upstream_port_;
    int listen_fd_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};  // a pipe that ends every wait when the proxy stops
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    int requests_ = 0;

    mutable std::mutex mu_;
    ProxyRule default_;
    struct RequestRule {
        std::string path_suffix;  // empty: any request
        ProxyRule rule;
    };
    std::deque<RequestRule> request_rules_;
    std::deque<ProxyRule> connection_rules_;
    std::vector<ProxyEvent> events_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace zel::test
