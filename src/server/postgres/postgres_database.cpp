#include "server/postgres/postgres_database.h"

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <pqxx/pqxx>
#include <unordered_map>
#include <vector>

#include "server/postgres/postgres_values.h"
#include "server/postgres/sql_placeholders.h"

namespace zel::server {
namespace {

constexpr std::size_t max_prepared_per_connection = 512;

// The first line of a libpq message: the rest repeats the statement, which may hold a player's data.
std::string first_line(const char* what) {
    std::string s(what);
    std::size_t nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
}

bool is_plain_statement(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
        word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i]))));
        ++i;
    }
    return word == "SELECT" || word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "WITH" ||
           word == "VALUES";
}

struct Prepared {
    std::string name;  // empty: sent as it is (schema changes and other statements that cannot be prepared)
    std::string sql;
    int parameters = 0;
};

class Connection {
public:
    explicit Connection(const std::string& url) : conn_(url) {
        // Notices ("already exists, skipping") are for a person at a prompt, not for the server's log.
        conn_.set_variable("client_min_messages", "warning");
    }

    pqxx::connection& raw() { return conn_; }
    bool usable() const { return !broken_ && conn_.is_open(); }
    void mark_broken() { broken_ = true; }

    const Prepared& prepared(std::string_view sql) {
        auto found = statements_.find(std::string(sql));
        if (found != statements_.end()) return found->second;
        NumberedSql numbered = number_placeholders(sql);
        Prepared p;
        p.sql = std::move(numbered.sql);
        p.parameters = numbered.parameters;
        if (is_plain_statement(sql) && statements_.size() < max_prepared_per_connection) {
            p.name = "zs" + std::to_string(statements_.size());
            conn_.prepare(p.name, p.sql);
        }
        return statements_.emplace(std::string(sql), std::move(p)).first->second;
    }

private:
    pqxx::connection conn_;
    bool broken_ = false;
    std::unordered_map<std::string, Prepared> statements_;
};

class Pool {
public:
    Pool(std::string url, PostgresOptions options) : url_(std::move(url)), options_(options) {
        if (options_.pool_size < 1) options_.pool_size = 1;
    }

    std::unique_ptr<Connection> take() {
        std::unique_lock<std::mutex> lock(mutex_);
        bool free = cv_.wait_for(lock, std::chrono::milliseconds(options_.acquire_timeout_ms),
                                 [&] { return !idle_.empty() || open_ < options_.pool_size; });
        if (!free) {
            throw DatabaseError("all " + std::to_string(options_.pool_size) +
                                " database connections stayed busy for " +
                                std::to_string(options_.acquire_timeout_ms) + " ms");
        }
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        ++open_;
        lock.unlock();
        try {
            return std::make_unique<Connection>(url_);
        } catch (const std::exception& e) {
            lock.lock();
            --open_;
            cv_.notify_one();
            throw DatabaseError("cannot connect to " + redact_database_url(url_) + ": " +
                                first_line(e.what()));
        }
    }

    void give_back(std::unique_ptr<Connection> c) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (c && c->usable()) {
            idle_.push_back(std::move(c));
        } else {
            --open_;
        }
        cv_.notify_one();
    }

    // Keeps a first connection for the pool (opened by the caller to check the URL).
    void adopt(std::unique_ptr<Connection> c) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++open_;
        idle_.push_back(std::move(c));
    }

    const std::string& url() const { return url_; }

private:
    std::string url_;
    PostgresOptions options_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0;
};

using SnapshotWrite = pqxx::transaction<pqxx::repeatable_read, pqxx::read_write>;
using SerializableWrite = pqxx::transaction<pqxx::serializable, pqxx::read_write>;
using SnapshotRead = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;

class PgTransaction : public Transaction {
public:
    PgTransaction(std::shared_ptr<Pool> pool, TransactionMode mode, bool serializable)
        : pool_(std::move(pool)) {
        connection_ = pool_->take();
        try {
            if (mode == TransactionMode::ReadOnly) {
                tx_ = std::make_unique<SnapshotRead>(connection_->raw());
            } else if (serializable) {
                tx_ = std::make_unique<SerializableWrite>(connection_->raw());
            } else {
                tx_ = std::make_unique<SnapshotWrite>(connection_->raw());
            }
        } catch (...) {
            fail();
        }
    }

    ~PgTransaction() override { finish(); }

    Rows exec(std::string_view sql, const std::vector<Value>& params) override {
        if (!tx_) throw DatabaseError("the transaction is already finished");
        try {
            const Prepared& p = connection_->prepared(sql);
            if (p.parameters != static_cast<int>(params.size())) {
                throw DatabaseError("statement wants " + std::to_string(p.parameters) + " parameters, got " +
                                    std::to_string(params.size()));
            }
            std::vector<std::optional<std::string>> texts;
            texts.reserve(params.size());
            for (const Value& v : params) texts.push_back(parameter_text(v));
            std::vector<const char*> args;
            args.reserve(texts.size());
            for (const auto& t : texts) args.push_back(t ? t->c_str() : nullptr);
            pqxx::result r;
            if (!p.name.empty()) {
                r = tx_->exec_prepared(p.name, pqxx::prepare::make_dynamic_params(args));
            } else if (!args.empty()) {
                r = tx_->exec_params(p.sql, pqxx::prepare::make_dynamic_params(args));
            } else {
                r = tx_->exec(p.sql);
            }
            changes_ = static_cast<std::int64_t>(r.affected_rows());
            return rows_of(r);
        } catch (...) {
            fail();
        }
    }

    std::int64_t changes() const override { return changes_; }

    void commit() override {
        if (!tx_) throw DatabaseError("the transaction is already finished");
        try {
            tx_->commit();
            tx_.reset();
            finish();
        } catch (...) {
            fail();
        }
    }

    void rollback() override { finish(); }

private:
    static Rows rows_of(const pqxx::result& r) {
        Rows rows;
        rows.reserve(r.size());
        const auto columns = r.columns();
        std::vector<unsigned> types(columns);
        for (pqxx::row::size_type c = 0; c < columns; ++c) types[c] = r.column_type(c);
        for (const auto& row : r) {
            std::vector<Value> values;
            values.reserve(columns);
            for (pqxx::row::size_type c = 0; c < columns; ++c) {
                const pqxx::field f = row[c];
                if (f.is_null()) {
                    values.emplace_back();
                } else {
                    values.push_back(column_value(types[c], std::string_view(f.c_str(), f.size())));
                }
            }
            rows.emplace_back(std::move(values));
        }
        return rows;
    }

    // Ends whatever is still open (rolling it back) and hands the connection back to the pool.
    void finish() noexcept {
        if (tx_) {
            try {
                tx_->abort();
            } catch (...) {
                if (connection_) connection_->mark_broken();
            }
            tx_.reset();
        }
        if (connection_) pool_->give_back(std::move(connection_));
    }

    // Ends the transaction and rethrows the exception being handled as the storage interface's kind of
    // error. A broken connection does not go back to the pool.
    [[noreturn]] void fail() {
        try {
            throw;
        } catch (const DatabaseError&) {
            finish();
            throw;
        } catch (const pqxx::in_doubt_error& e) {
            if (connection_) connection_->mark_broken();
            finish();
            throw DatabaseError(
                std::string("the connection broke while committing; the outcome is unknown: ") +
                first_line(e.what()));
        } catch (const pqxx::broken_connection& e) {
            if (connection_) connection_->mark_broken();
            finish();
            throw RetryableError(std::string("the database connection broke: ") + first_line(e.what()));
        } catch (const pqxx::transaction_rollback& e) {
            // Serialization failure or deadlock: the transaction lost a race and may run again.
            finish();
            throw RetryableError(first_line(e.what()));
        } catch (const pqxx::sql_error& e) {
            finish();
            const std::string& state = e.sqlstate();
            // Class 40 is a transaction that lost a race. A duplicate key (23505) is one too: the row that
            // took the key was committed after this transaction's snapshot, so it looked for the key and
            // did not see it; run again, it sees the row and takes the path for an existing one. A table
            // that already exists (42P07, or its row type: 42710) is the same race for CREATE ... IF NOT
            // EXISTS: two programs starting at once both found no table, and the one that lost finds it
            // when run again.
            if (state.rfind("40", 0) == 0 || state == "23505" || state == "42P07" || state == "42710")
                throw RetryableError(first_line(e.what()));
            throw DatabaseError(first_line(e.what()) + (state.empty() ? "" : " [" + state + "]"));
        } catch (const std::exception& e) {
            finish();
            throw DatabaseError(first_line(e.what()));
        }
    }

    std::shared_ptr<Pool> pool_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<pqxx::transaction_base> tx_;
    std::int64_t changes_ = 0;
};

class PgDatabase : public Database {
public:
    PgDatabase(std::shared_ptr<Pool> pool, bool serializable)
        : pool_(std::move(pool)), serializable_(serializable) {}

    Dialect dialect() const override { return Dialect::Postgresql; }
    std::unique_ptr<Transaction> begin(TransactionMode mode) override {
        return std::make_unique<PgTransaction>(pool_, mode, serializable_);
    }
    std::string describe() const override { return redact_database_url(pool_->url()); }

private:
    std::shared_ptr<Pool> pool_;
    bool serializable_ = false;
};

}  // namespace

std::string redact_database_url(const std::string& url) {
    std::string out = url;
    // postgresql://user:secret@host/...: the part between the user's ':' and the '@'.
    std::size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        std::size_t start = scheme + 3;
        std::size_t at = out.find('@', start);
        std::size_t slash = out.find('/', start);
        if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
            std::size_t colon = out.find(':', start);
            if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // ...?password=secret&...
    for (std::size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        std::size_t start = p + 9;
        std::size_t end = out.find('&', start);
        out.replace(start, (end == std::string::npos ? out.size() : end) - start, "***");
    }
    return out;
}

std::unique_ptr<Database> open_postgresql_database(const std::string& url, std::string* error,
                                                   const PostgresOptions& options) {
    auto pool = std::make_shared<Pool>(url, options);
    try {
        pool->adopt(std::make_unique<Connection>(url));
    } catch (const std::exception& e) {
        if (error) *error = "cannot connect to " + redact_database_url(url) + ": " + first_line(e.what());
        return nullptr;
    }
    return std::make_unique<PgDatabase>(std::move(pool), options.serializable_writes);
}

void install_postgresql_storage(const PostgresOptions& options) {
    set_postgresql_opener([options](const std::string& url, std::string* error) {
        return open_postgresql_database(url, error, options);
    });
}

}  // namespace zel::server
