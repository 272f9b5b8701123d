/*
 * Runs HTTP requests without blocking, on one libcurl multi handle. start() builds a Transfer and
 * puts it in running_; pump() advances them all, and finish() turns each ended one into a Response
 * queued in ready_. Requests that cannot start go straight to ready_, so success and failure reach
 * the caller the same way, from pump(). Nothing progresses or is reported unless pump() is called
 * regularly.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/log.h"
#include "protocol/endpoints.h"
#include "protocol/redact.h"

namespace zel::net {

// Held by unique_ptr so that its address stays fixed: libcurl keeps raw pointers to it and to its
// strings while the transfer runs.
struct CurlHttpClient::Transfer {
    RequestId id = 0;
    std::string method;
    std::string url;
    std::string body;  // must outlive the transfer: libcurl reads it in place
    std::string received;
    bool over_cap = false;
    std::size_t cap = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Completion done;
};

namespace {

CURLM* as_multi(void* p) {
    return static_cast<CURLM*>(p);
}

// Checked before the transfer starts, so that an unsupported protocol reported later always means a
// server that did not answer in HTTP.
bool http_url(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const char c = url[i];
            const char l = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (l != prefix[i]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

// libcurl's global set-up is not thread-safe and must happen once per process, before any handle.
void global_init_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl calls this for each piece of the body, and returning anything but the piece's size
// aborts the transfer. A body of exactly the cap still fits: with a cap of 1000 and 900 received,
// 100 more are accepted and 101 are not.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlHttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    if (t->received.size() + n > t->cap) {
        t->over_cap = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    t->received.append(data, n);
    return n;
}

// Sorts libcurl's codes into the few kinds the game tells apart. Name lookup, proxy, connection
// and TLS trouble all count as connect; codes not listed become broken. HTTP error statuses are
// not handled here, because libcurl reports those transfers as CURLE_OK.
Failure classify(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return Failure::timed_out;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return Failure::connect;
        case CURLE_FILESIZE_EXCEEDED:
            return Failure::too_large;
        case CURLE_URL_MALFORMAT:
            return Failure::refused;
        default:
            return Failure::broken;
    }
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlOptions options) : options_(std::move(options)) {
    global_init_once();
    multi_ = curl_multi_init();
    if (multi_) curl_multi_setopt(as_multi(multi_), CURLMOPT_MAXCONNECTS, options_.max_cached_connections);
    if (!multi_) log_line("http: could not set up the transfer engine; every request will fail");
}

// The easy handles must be detached and freed before the multi handle goes. Completions still
// waiting are dropped without being called.
CurlHttpClient::~CurlHttpClient() {
    cancel_all();
    if (multi_) curl_multi_cleanup(as_multi(multi_));
}

RequestId CurlHttpClient::post(std::string url, const protocol::Form& form, Headers headers,
                               Completion done) {
    // Added before start(), so it passes the same header check as the caller's own.
    headers.push_back({"Content-Type", std::string(protocol::kFormContentType)});
    return start("POST", std::move(url), protocol::encode_form(form), std::move(headers), std::move(done));
}

RequestId CurlHttpClient::get(std::string url, Headers headers, Completion done) {
    return start("GET", std::move(url), {}, std::move(headers), std::move(done));
}

// Returns an id in every case, even for a request that is refused. The completion is only queued,
// so it does not run before the caller has the id.
RequestId CurlHttpClient::start(std::string method, std::string url, std::string body, Headers headers,
                                Completion done) {
    auto t = std::make_unique<Transfer>();
    t->id = next_id_++;
    t->method = std::move(method);
    t->url = std::move(url);
    t->body = std::move(body);
    t->cap = options_.max_body_bytes;
    t->done = std::move(done);
    ++stats_.sent;
    const RequestId id = t->id;

    Response refused;
    refused.id = id;
    refused.failure = Failure::refused;
    if (!http_url(t->url)) {
        refused.error = "not an http or https address";
        deliver_later(std::move(t), std::move(refused));
        return id;
    }
    // A line break inside a header would let its value add further headers to the request, so one
    // bad header refuses the whole request.
    if (std::any_of(headers.begin(), headers.end(), [](const Header& h) { return !header_is_safe(h); })) {
        refused.error = "a header holds a line break or a bad name";
        deliver_later(std::move(t), std::move(refused));
        return id;
    }
    t->easy = multi_ ? curl_easy_init() : nullptr;
    if (!t->easy) {
        refused.error = "could not set up a transfer";
        deliver_later(std::move(t), std::move(refused));
        return id;
    }
    // Without this libcurl adds "Expect: 100-continue" to larger posts and waits for the server's go-ahead.
    t->headers = curl_slist_append(t->headers, "Expect:");
    for (const auto& h : headers)
        t->headers = curl_slist_append(t->headers, (h.name + ": " + h.value).c_str());

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    // Lets pump() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals, which do not mix well with a program that has several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.total_timeout_ms);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.ca_file.c_str());
    // Redirects are not followed: a 302 ends the transfer and is reported as an http_status
    // failure.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Stops an answer whose announced length is over the cap; on_body counts the bytes that really
    // arrive, for servers that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.max_body_bytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options_.user_agent.c_str());
    // A proxy named in the environment is used, except for this machine's own server (the embedded one,
    // a developer's, the tests').
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (t->method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy this buffer. The size is given explicitly so that it does not have
        // to look for a terminating zero.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(as_multi(multi_), e) != CURLM_OK) {
        release(*t);
        refused.error = "could not start a transfer";
        deliver_later(std::move(t), std::move(refused));
        return id;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
    // above stay valid.
    running_.emplace(id, std::move(t));
    return id;
}

// The easy handle leaves the multi handle before it is cleaned up, and the header list is freed
// last because the handle refers to it. Cleared pointers make a second call harmless, which
// happens when start() releases a transfer and deliver_later() does so again.
void CurlHttpClient::release(Transfer& t) {
    if (t.easy) {
        if (multi_) curl_multi_remove_handle(as_multi(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
}

void CurlHttpClient::deliver_later(std::unique_ptr<Transfer> t, Response r) {
    release(*t);
    ready_.push_back({std::move(r), std::move(t->done)});
}

// Everything needed from the easy handle must be read before deliver_later() at the end, which
// frees it.
void CurlHttpClient::finish(Transfer& t, int curl_code) {
    const auto code = static_cast<CURLcode>(curl_code);
    Response r;
    r.id = t.id;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    long opened = 0;
    curl_easy_getinfo(t.easy, CURLINFO_NUM_CONNECTS, &opened);
    // libcurl reports 0 for a transfer that reused a connection, so two requests over one
    // connection add 1 and then 0.
    connections_opened_ += opened;
    r.status = static_cast<int>(status);
    if (code == CURLE_OK && status >= 200 && status <= 299) {
        r.ok = true;
        // The body is handed over only on a 2xx status; other answers carry just the status and an
        // error text.
        r.body = std::move(t.received);
    } else if (t.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
        r.failure = Failure::too_large;
        r.error = "answer over " + std::to_string(options_.max_body_bytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.failure = classify(code);
        r.error = curl_easy_strerror(code);
    } else {
        r.failure = Failure::http_status;
        r.error = "HTTP status " + std::to_string(status);
    }
    if (!r.ok) {
        // Only the method, the address without query or credentials, and the reason: never the form,
        // the headers or the body, which carry the secret and the token.
        log_line("http: " + t.method + " " + protocol::redacted_url(t.url) + " failed (" +
                 std::string(failure_name(r.failure)) + "): " + r.error);
    }
    // Takes ownership out of the map before erasing, so that t still refers to a live object until
    // it is queued.
    auto it = running_.find(t.id);
    std::unique_ptr<Transfer> owned = std::move(it->second);
    running_.erase(it);
    deliver_later(std::move(owned), std::move(r));
}

void CurlHttpClient::pump() {
    if (multi_ && !running_.empty()) {
        int still_running = 0;
        curl_multi_perform(as_multi(multi_), &still_running);
        int left = 0;
        // One perform can end several transfers; all of them are moved to ready_ here, though only
        // the first in the queue is delivered below.
        while (CURLMsg* msg = curl_multi_info_read(as_multi(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            auto* t = static_cast<Transfer*>(raw);
            const CURLcode code = msg->data.result;
            if (t) finish(*t, code);  // invalidates msg
        }
    }
    if (ready_.empty()) return;
    // Taken off the queue before the completion runs, so the completion may itself post, cancel or
    // call cancel_all().
    Ready next = std::move(ready_.front());
    ready_.pop_front();
    // Counted at delivery, so a cancelled request adds to sent but to neither answered nor failed.
    if (next.response.ok) {
        ++stats_.answered;
    } else {
        ++stats_.failed;
    }
    if (next.done) next.done(std::move(next.response));
}

// Looks in both places, as the request may be running or finished and waiting. Its completion is
// not called, and an unknown id does nothing.
void CurlHttpClient::cancel(RequestId id) {
    if (auto it = running_.find(id); it != running_.end()) {
        release(*it->second);
        running_.erase(it);
    }
    std::erase_if(ready_, [id](const Ready& r) { return r.response.id == id; });
}

void CurlHttpClient::cancel_all() {
    for (auto& [id, t] : running_) release(*t);
    running_.clear();
    ready_.clear();
}

HttpStats CurlHttpClient::stats() const {
    HttpStats s = stats_;
    // Finished requests not yet delivered still count: two running and one waiting make 3.
    s.in_flight = running_.size() + ready_.size();
    return s;
}

}  // namespace zel::net
