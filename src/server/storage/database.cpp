/*
 * Holds the backend-independent half of storage: converting column values, running transactions
 * with retries, and choosing a backend from a URL. The Row getters all go through at(), so a
 * column past the end throws there. run_transaction() sends writes through the virtual run_write()
 * and runs reads itself, starting over on RetryableError. open_database() opens SQLite directly,
 * but reaches PostgreSQL only through the opener installed beforehand.
 */
#include "server/storage/database.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

#include "server/storage/sqlite_database.h"

namespace zel::server {
namespace {

std::mutex& opener_mutex() {
    static std::mutex m;
    return m;
}

DatabaseOpener& postgresql_opener() {
    static DatabaseOpener opener;
    return opener;
}

// Transactions that lost a race to each other would meet again after the same pause, so each waits a
// random part of a window that doubles with every try.
std::chrono::microseconds retry_pause(int attempt) {
    // One generator per thread, so drawing a pause needs no lock.
    thread_local std::minstd_rand random(std::random_device{}());
    // The first retry waits 0 to 4000 microseconds (2000 << 1), the seventh and last up to 256000.
    std::uniform_int_distribution<std::int64_t> pick(0, std::int64_t{2000} << attempt);
    return std::chrono::microseconds(pick(random));
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

const Value& Row::at(std::size_t column) const {
    if (column >= values_.size()) {
        throw DatabaseError("column " + std::to_string(column) + " asked of a row of " +
                            std::to_string(values_.size()));
    }
    return values_[column];
}

bool Row::is_null(std::size_t column) const {
    return std::holds_alternative<std::monostate>(at(column));
}

std::int64_t Row::int_at(std::size_t column) const {
    const Value& v = at(column);
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) {
        // The bound stays just under 2^63 (about 9.22e18), since casting a double outside the
        // 64-bit range is undefined. 5.0 reads as 5, while 5.5, NaN and infinities throw.
        if (std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 9.2e18)
            return static_cast<std::int64_t>(*d);
        throw DatabaseError("column " + std::to_string(column) + " holds a fraction, read as an integer");
    }
    if (auto* s = std::get_if<std::string>(&v)) {
        std::int64_t out = 0;
        auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
        // The whole text must be consumed, so "12x" throws, and so does "5.0", although a real 5.0
        // is accepted above.
        if (ec == std::errc() && end == s->data() + s->size()) return out;
        throw DatabaseError("column " + std::to_string(column) + " holds \"" + s->substr(0, 40) +
                            "\", read as an integer");
    }
    // Only null gets this far.
    return 0;
}

double Row::real_at(std::size_t column) const {
    const Value& v = at(column);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto* s = std::get_if<std::string>(&v)) {
        double out = 0;
        auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
        if (ec == std::errc() && end == s->data() + s->size()) return out;
        throw DatabaseError("column " + std::to_string(column) + " holds \"" + s->substr(0, 40) +
                            "\", read as a number");
    }
    return 0;
}

std::string Row::text_at(std::size_t column) const {
    const Value& v = at(column);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        // The shortest form of a double that reads back to the same value takes at most 24
        // characters, so it fits.
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    return {};
}

std::optional<std::int64_t> Row::optional_int_at(std::size_t column) const {
    if (is_null(column)) return std::nullopt;
    return int_at(column);
}

void Database::run_write(const std::function<void(Transaction&)>& body) {
    auto tx = begin(TransactionMode::ReadWrite);
    // If `body` throws, commit() is skipped and destroying `tx` rolls its changes back.
    body(*tx);
    tx->commit();
}

void run_transaction(Database& db, TransactionMode mode, const std::function<void(Transaction&)>& body) {
    constexpr int attempts = 8;
    for (int attempt = 1;; ++attempt) {
        try {
            if (mode == TransactionMode::ReadWrite) {
                db.run_write(body);
                return;
            }
            auto tx = db.begin(mode);
            body(*tx);
            tx->commit();
            return;
        } catch (const RetryableError&) {
            // The eighth failure goes to the caller. Other errors are not caught here and end the
            // loop at once. The `tx` of a failed read is already destroyed by now, so it is not
            // held open during the pause.
            if (attempt >= attempts) throw;
            std::this_thread::sleep_for(retry_pause(attempt));
        }
    }
}

void set_postgresql_opener(DatabaseOpener opener) {
    std::lock_guard<std::mutex> lock(opener_mutex());
    postgresql_opener() = std::move(opener);
}

std::unique_ptr<Database> open_database(const std::string& url, std::string* error) {
    if (starts_with(url, "sqlite:")) {
        std::string path = url.substr(7);
        // "sqlite:///abs/path" and "sqlite://rel" read as the path after the slashes' authority part.
        if (starts_with(path, "//")) path = path.substr(2);
        return open_sqlite_database(path, error);
    }
    if (starts_with(url, "postgresql://") || starts_with(url, "postgres://")) {
        DatabaseOpener opener;
        {
            // The opener is copied out so that the lock is not held while it connects.
            std::lock_guard<std::mutex> lock(opener_mutex());
            opener = postgresql_opener();
        }
        if (!opener) {
            if (error) *error = "PostgreSQL storage is not built into this program";
            return nullptr;
        }
        return opener(url, error);
    }
    if (error) *error = "unknown database URL (want sqlite:PATH or postgresql://...)";
    return nullptr;
}

}  // namespace zel::server
