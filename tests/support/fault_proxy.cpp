/*
 * Accepts loopback connections on one thread and gives each its own worker, which reads a framed
 * request, picks a rule for it, logs it, and then forwards, alters or withholds the exchange. The
 * rule queues, the event log and the worker list are shared between threads and guarded by mu_.
 * Waits for incoming data also watch a wake pipe, so destruction can end them: it sets the stop
 * flag, writes to the pipe, and joins the acceptor before the workers. Tests queue their rules
 * first and read the events afterwards or while a request is held.
 */
#include "support/fault_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace zel::test {

namespace {

// Upper bound on one poll in the workers, after which they look at stopping_ again.
constexpr int kSliceMs = 20;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads from a socket in short slices so that the proxy's stop is never waited out.
class Reader {
public:
    // Borrows both descriptors and the flag: it closes nothing, and all three must outlive it.
    Reader(int fd, int wake_fd, const std::atomic<bool>& stopping)
        : fd_(fd), wake_(wake_fd), stopping_(stopping) {}

    // Appends what arrives within one slice; false when the peer closed or the proxy stops.
    bool more() {
        while (!stopping_) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
            const int n = ::poll(p, 2, kSliceMs);
            if (n < 0) return false;
            // The wake byte is not read by anyone, so the pipe stays readable and a single write
            // ends the waits of all threads.
            if (p[1].revents) return false;
            if (p[0].revents == 0) continue;
            char buf[16384];
            const ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
            if (got <= 0) return false;
            buf_.append(buf, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    }

    // Waits until at least n bytes are buffered. More may have arrived, and the surplus stays for
    // the next message on the connection.
    bool fill(std::size_t n) {
        while (buf_.size() < n)
            if (!more()) return false;
        return true;
    }

    // One line ending in CRLF, without it.
    bool line(std::string& out) {
        std::size_t at;
        while ((at = buf_.find("\r\n")) == std::string::npos)
            if (!more()) return false;
        // The line stays in the buffer; the caller removes it with take(size + 2), which also
        // gives it the CRLF to relay.
        out = buf_.substr(0, at);
        return true;
    }

    std::string take(std::size_t n) {
        std::string out = buf_.substr(0, n);
        buf_.erase(0, n);
        return out;
    }

    std::string take_all() { return take(buf_.size()); }
    const std::string& buffered() const { return buf_; }

private:
    int fd_;
    int wake_;
    const std::atomic<bool>& stopping_;
    std::string buf_;
};

struct Message {
    std::string bytes;  // as read, headers and body
    std::string first_line;
    bool close_after = false;
};

// Reads one HTTP message (request or answer) with its body.
bool read_message(Reader& r, Message& m, bool is_answer) {
    std::size_t end;
    // Headers may arrive in several pieces, so the search is repeated over the whole buffer after
    // each read.
    while ((end = r.buffered().find("\r\n\r\n")) == std::string::npos)
        if (!r.more()) return false;
    std::string head = r.take(end + 4);
    m.first_line = head.substr(0, head.find("\r\n"));
    // Header names are case-insensitive, so matching uses a lowered copy while the original bytes
    // are the ones relayed.
    const std::string lowered = lower(head);
    long length = -1;
    bool chunked = false;
    // The leading CRLF ties the match to the start of a header line, and 17 is the length of the
    // searched text. A length of -1 means no such header, which differs from an explicit 0.
    if (auto at = lowered.find("\r\ncontent-length:"); at != std::string::npos)
        length = std::strtol(lowered.c_str() + at + 17, nullptr, 10);
    if (lowered.find("\r\ntransfer-encoding: chunked") != std::string::npos) chunked = true;
    m.close_after = lowered.find("\r\nconnection: close") != std::string::npos;
    m.bytes = head;
    if (chunked) {
        for (;;) {
            std::string size_line;
            if (!r.line(size_line)) return false;
            // The size is hexadecimal and parsing stops at the first other character, so "1a;x"
            // gives 26 and the step below then takes 28 bytes, data plus CRLF.
            const long size = std::strtol(size_line.c_str(), nullptr, 16);
            m.bytes += r.take(size_line.size() + 2);
            if (size == 0) {
                // Trailers end with an empty line.
                for (;;) {
                    std::string t;
                    if (!r.line(t)) return false;
                    m.bytes += r.take(t.size() + 2);
                    if (t.empty()) return true;
                }
            }
            if (!r.fill(static_cast<std::size_t>(size) + 2)) return false;
            m.bytes += r.take(static_cast<std::size_t>(size) + 2);
        }
    }
    if (length >= 0) {
        if (!r.fill(static_cast<std::size_t>(length))) return false;
        m.bytes += r.take(static_cast<std::size_t>(length));
        return true;
    }
    // A request without a length or chunking has no body, so only an answer may be read to the end
    // of the connection; a 204 has none either, and waiting for one would stall a keep-alive
    // connection.
    if (is_answer && m.first_line.find(" 204 ") == std::string::npos) {
        // No length: the answer runs to the end of the connection.
        while (r.more()) {
        }
        m.bytes += r.take_all();
        // The end of the connection marked the end of the body, so the client can only see that
        // end if its side is closed too.
        m.close_after = true;
    }
    return true;
}

// Loops because send may accept only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of a SIGPIPE that would end the test process; the error just stops
// the sending.
void send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// Returns a connected socket that the caller must close, or -1.
int connect_loopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Only arms the reset: with linger on and a zero timeout, the later close at the end of serve
// sends RST instead of an orderly FIN.
void close_with_reset(int fd) {
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

}  // namespace

const char* proxy_fault_name(ProxyFault f) {
    switch (f) {
        case ProxyFault::pass:
            return "pass";
        case ProxyFault::drop:
            return "drop";
        case ProxyFault::lose_answer:
            return "lose_answer";
        case ProxyFault::delay:
            return "delay";
        case ProxyFault::truncate:
            return "truncate";
        case ProxyFault::garbage:
            return "garbage";
        case ProxyFault::http_500:
            return "http_500";
        case ProxyFault::reset:
            return "reset";
    }
    return "?";
}

FaultProxy::FaultProxy(int upstream_port) : upstream_port_(upstream_port) {
    if (::pipe(wake_) != 0) throw std::runtime_error("fault proxy: no pipe");
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the system choose a free port; getsockname then overwrites the address with the
    // real one.
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_fd_, 64) != 0)
        throw std::runtime_error("fault proxy: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, since the loop uses the pipe and the listening socket set up above.
    acceptor_ = std::thread([this] { accept_loop(); });
}

FaultProxy::~FaultProxy() {
    // The flag is set before the wake byte, so a thread roused by the pipe already finds it true.
    stopping_ = true;
    const char c = 'x';
    (void)!::write(wake_[1], &c, 1);
    // Once the acceptor is gone no worker can be added, so the list taken below is complete.
    acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mu_);
        // Swapped out so that the joins happen without mu_; workers lock it themselves, and
        // joining while holding it would deadlock.
        workers.swap(workers_);
    }
    for (auto& w : workers) w.join();
    ::close(listen_fd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string FaultProxy::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void FaultProxy::set_default(ProxyRule rule) {
    std::lock_guard lock(mu_);
    default_ = rule;
}

void FaultProxy::fault_next_requests(ProxyRule rule, int count) {
    std::lock_guard lock(mu_);
    // An empty suffix matches any path. Each entry serves one request, so a count of 3 queues
    // three.
    for (int i = 0; i < count; ++i) request_rules_.push_back({"", rule});
}

void FaultProxy::fault_next_requests_to(std::string path_suffix, ProxyRule rule, int count) {
    std::lock_guard lock(mu_);
    for (int i = 0; i < count; ++i) request_rules_.push_back({path_suffix, rule});
}

void FaultProxy::fault_next_connection(ProxyRule rule) {
    std::lock_guard lock(mu_);
    connection_rules_.push_back(rule);
}

std::vector<ProxyEvent> FaultProxy::events() const {
    std::lock_guard lock(mu_);
    return events_;
}

void FaultProxy::accept_loop() {
    while (!stopping_) {
        pollfd p[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // No timeout here: between connections only the wake pipe can end this wait.
        if (::poll(p, 2, -1) < 0 || p[1].revents) return;
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const int index = connections_++;
        std::lock_guard lock(mu_);
        workers_.emplace_back([this, fd, index] { serve(fd, index); });
    }
}

ProxyRule FaultProxy::rule_for(const std::optional<ProxyRule>& connection_rule,
                               const std::string& request_line) {
    std::lock_guard lock(mu_);
    // A connection rule wins outright and leaves the queued request rules unused for later
    // connections.
    if (connection_rule) return *connection_rule;
    // "POST /base/user_ini.php?x HTTP/1.1" -> "/base/user_ini.php"
    const std::size_t start = request_line.find(' ') + 1;
    std::string path = request_line.substr(start, request_line.find(' ', start) - start);
    path = path.substr(0, path.find('?'));
    // The first matching entry is used up and the ones passed over keep their place. With "a.php"
    // then an empty suffix queued, a request for /b.php takes the second and leaves the first.
    for (auto it = request_rules_.begin(); it != request_rules_.end(); ++it) {
        const std::string& suffix = it->path_suffix;
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // Copied before the erase, which invalidates the iterator.
            const ProxyRule r = it->rule;
            request_rules_.erase(it);
            return r;
        }
    }
    return default_;
}

// Runs on its own worker thread and owns the client socket until the close at the end.
void FaultProxy::serve(int client, int index) {
    std::optional<ProxyRule> connection_rule;
    {
        std::lock_guard lock(mu_);
        if (!connection_rules_.empty()) {
            connection_rule = connection_rules_.front();
            connection_rules_.pop_front();
        }
    }
    Reader from_client(client, wake_[0], stopping_);
    int upstream = -1;
    // Holds a value exactly while upstream is an open socket, so bytes buffered from one server
    // connection cannot leak into the next.
    std::optional<Reader> from_server;
    bool open = true;
    while (open && !stopping_) {
        Message request;
        if (!read_message(from_client, request, false)) break;
        const ProxyRule rule = rule_for(connection_rule, request.first_line);
        // Recorded on arrival, so a test sees a delayed request while it is held.
        std::size_t event_at = 0;
        {
            std::lock_guard lock(mu_);
            ProxyEvent e;
            e.connection = index;
            e.request = requests_++;
            e.fault = rule.fault;
            e.request_line = request.first_line;
            // An index, not a reference, because other workers may append and reallocate events_
            // while this request is in progress.
            event_at = events_.size();
            events_.push_back(std::move(e));
        }

        // Forwards the request and reads the whole answer; empty when the server gave none.
        auto forward = [&]() -> std::optional<Message> {
            // The server connection is opened on the first forwarded request and reused, so faults
            // that do not forward never touch the server.
            if (upstream < 0) {
                upstream = connect_loopback(upstream_port_);
                if (upstream < 0) return std::nullopt;
                from_server.emplace(upstream, wake_[0], stopping_);
            }
            send_all(upstream, request.bytes);
            {
                std::lock_guard lock(mu_);
                // Set before the answer is awaited, so the event shows it even when no answer
                // comes back.
                events_[event_at].reached_server = true;
            }
            Message answer;
            if (!read_message(*from_server, answer, true)) return std::nullopt;
            if (answer.close_after) {
                ::close(upstream);
                upstream = -1;
                from_server.reset();
            }
            return answer;
        };

        switch (rule.fault) {
            case ProxyFault::delay: {
                const auto until =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(rule.delay_ms);
                while (!stopping_ && std::chrono::steady_clock::now() < until) {
                    // Sleeps in slices on the wake pipe, so stopping cuts a long delay short.
                    pollfd p{wake_[0], POLLIN, 0};
                    ::poll(&p, 1, kSliceMs);
                }
                [[fallthrough]];
            }
            case ProxyFault::pass: {
                auto answer = forward();
                if (!answer) {
                    open = false;
                    break;
                }
                send_all(client, answer->bytes);
                if (answer->close_after || request.close_after) open = false;
                break;
            }
            case ProxyFault::drop:
                open = false;
                break;
            case ProxyFault::lose_answer:
                // Waits for the whole answer before closing, so the server has finished answering
                // when the client sees the loss.
                forward();
                open = false;
                break;
            case ProxyFault::truncate: {
                auto answer = forward();
                // The half is counted over headers and body together, rounded down: 101 bytes
                // relay 50.
                if (answer) send_all(client, answer->bytes.substr(0, answer->bytes.size() / 2));
                open = false;
                break;
            }
            case ProxyFault::garbage:
                send_all(client, "\x16\x03\x01 not an answer \xff\xfe\r\n\r\n{\"ID_USER\":99}");
                open = false;
                break;
            case ProxyFault::http_500: {
                const std::string body = R"({"ID_USER":99,"HOY":"2026-12-25T09:00:00Z"})";
                // The length matches the body and open stays true, so the client can send its next
                // request on the same connection.
                send_all(client,
                         "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\n"
                         "Content-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body);
                break;
            }
            case ProxyFault::reset:
                close_with_reset(client);
                open = false;
                break;
        }
    }
    if (upstream >= 0) ::close(upstream);
    ::close(client);
}

}  // namespace zel::test
