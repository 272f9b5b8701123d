#include "server/storage/sqlite_database.h"

#include "server/storage/doorbells.h"
#include "server/storage/sqlite_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zel::server {
namespace {

bool retryable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void fail(sqlite3* db, int rc, std::string_view doing) {
    std::string why = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (retryable(rc)) throw RetryableError(why);
    throw DatabaseError(why);
}

// One open connection with its prepared statements, used by one transaction at a time.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        if (db_) sqlite3_close_v2(db_);
    }

    bool open(const std::string& path, const SqliteOptions& options, std::string* error) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            if (error)
                *error = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
            return false;
        }
        sqlite3_busy_timeout(db_, options.busy_timeout_ms);
        sqlite3_extended_result_codes(db_, 1);
        try {
            // Reading the journal mode also proves the file is a database.
            plain("PRAGMA journal_mode=WAL");
            plain("PRAGMA synchronous=NORMAL");
            // The log is copied back into the file (two syncs) once it holds this many pages. The game's
            // writes touch the same few hundred pages over and over, so a long log costs hardly more to
            // copy than a short one, and copying it ten times less often takes most syncs off the writes.
            // The writer of a server hands the copy to a thread of its own (and turns this off).
            plain(("PRAGMA wal_autocheckpoint=" + std::to_string(options.checkpoint_pages)).c_str());
            // Every player's rows are read and written every few seconds: a cache that holds them all
            // keeps the writer from reading pages back from the file.
            plain(("PRAGMA cache_size=-" + std::to_string(options.cache_kib)).c_str());
            plain("PRAGMA foreign_keys=ON");
        } catch (const DatabaseError& e) {
            if (error) *error = path + ": " + e.what();
            return false;
        }
        return true;
    }

    void plain(const char* sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string why = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
            sqlite3_free(message);
            if (retryable(rc)) throw RetryableError(why);
            throw DatabaseError(why);
        }
    }

    // A statement of its own that returns no rows (BEGIN, SAVEPOINT, COMMIT ...), prepared once: the
    // writer runs a few of these per write, and parsing them each time cost more than running them.
    void control(std::string_view sql) {
        sqlite3_stmt* stmt = prepared(sql);
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail(db_, rc, sql);
    }

    Rows exec(std::string_view sql, const std::vector<Value>& params, std::int64_t& changes) {
        sqlite3_stmt* stmt = prepared(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size())) {
            throw DatabaseError("statement wants " + std::to_string(sqlite3_bind_parameter_count(stmt)) +
                                " parameters, given " + std::to_string(params.size()) + ": " +
                                std::string(sql));
        }
        for (std::size_t i = 0; i < params.size(); ++i) bind(stmt, static_cast<int>(i) + 1, params[i]);
        Rows rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(stmt);
                fail(db_, rc, sql);
            }
            int columns = sqlite3_column_count(stmt);
            std::vector<Value> values;
            values.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) values.push_back(column(stmt, c));
            rows.emplace_back(std::move(values));
        }
        sqlite3_reset(stmt);
        changes = sqlite3_changes64(db_);
        return rows;
    }

    bool in_transaction() const { return db_ && !sqlite3_get_autocommit(db_); }
    sqlite3* handle() const { return db_; }

private:
    sqlite3_stmt* prepared(std::string_view sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        std::string key(sql);
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &stmt, &tail);
        if (rc != SQLITE_OK) fail(db_, rc, key);
        if (!stmt) throw DatabaseError("empty statement");
        if (tail && *tail) {
            std::string_view rest(tail);
            if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
                sqlite3_finalize(stmt);
                throw DatabaseError("one statement per exec: " + key);
            }
        }
        statements_.emplace(std::move(key), stmt);
        return stmt;
    }

    static void bind(sqlite3_stmt* stmt, int index, const Value& value) {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(value)) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (auto* i = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(stmt, index, *i);
        } else if (auto* d = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(stmt, index, *d);
        } else {
            const auto& s = std::get<std::string>(value);
            rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) fail(sqlite3_db_handle(stmt), rc, "binding a parameter");
    }

    static Value column(sqlite3_stmt* stmt, int c) {
        switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                return static_cast<std::int64_t>(sqlite3_column_int64(stmt, c));
            case SQLITE_FLOAT:
                return sqlite3_column_double(stmt, c);
            case SQLITE_NULL:
                return Value{};
            default: {
                const auto* text = sqlite3_column_text(stmt, c);
                int bytes = sqlite3_column_bytes(stmt, c);
                return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
            }
        }
    }

    // Looked up by the caller's text as it stands, without copying it into a key first.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

class SqliteDatabase;

// One queued writer's view of the shared batch transaction: its statements run behind a savepoint the
// batch opens for it, and a failed statement ends its turn as a failed transaction would.
class BatchedTransaction final : public Transaction {
public:
    explicit BatchedTransaction(Connection& connection) : connection_(connection) {}

    Rows exec(std::string_view sql, const std::vector<Value>& params) override {
        if (finished_) throw DatabaseError("transaction already finished");
        try {
            return connection_.exec(sql, params, changes_);
        } catch (const DatabaseError&) {
            finished_ = true;
            failed_ = true;
            throw;
        }
    }
    std::int64_t changes() const override { return changes_; }
    void commit() override {
        if (finished_) throw DatabaseError("transaction already finished");
        finished_ = true;
    }
    void rollback() override {
        if (!finished_) failed_ = true;
        finished_ = true;
    }
    bool failed() const { return failed_; }

private:
    Connection& connection_;
    std::int64_t changes_ = 0;
    bool finished_ = false;
    bool failed_ = false;  // its work is to be undone
};

class SqliteTransaction final : public Transaction {
public:
    SqliteTransaction(SqliteDatabase& owner, std::unique_ptr<Connection> connection,
                      std::unique_lock<std::mutex> writer_lock, bool read_only)
        : owner_(owner),
          connection_(std::move(connection)),
          writer_lock_(std::move(writer_lock)),
          read_only_(read_only) {}
    ~SqliteTransaction() override;

    Rows exec(std::string_view sql, const std::vector<Value>& params) override {
        if (!connection_) throw DatabaseError("transaction already finished");
        try {
            return connection_->exec(sql, params, changes_);
        } catch (const DatabaseError&) {
            finish(false);
            throw;
        }
    }
    std::int64_t changes() const override { return changes_; }
    void commit() override {
        if (!connection_) throw DatabaseError("transaction already finished");
        try {
            connection_->control("COMMIT");
        } catch (const DatabaseError&) {
            finish(false);
            throw;
        }
        finish(true);
    }
    void rollback() override {
        if (connection_) finish(false);
    }

private:
    void finish(bool committed);

    SqliteDatabase& owner_;
    std::unique_ptr<Connection> connection_;
    std::unique_lock<std::mutex> writer_lock_;
    bool read_only_;
    std::int64_t changes_ = 0;
};

class SqliteDatabase final : public Database {
public:
    SqliteDatabase(std::string path, SqliteOptions options) : path_(std::move(path)), options_(options) {}

    bool start(std::string* error) {
        writer_ = std::make_unique<Connection>();
        if (!writer_->open(path_, options_, error)) return false;
        if (options_.checkpoint_thread && writer_->handle()) {
            checkpointer_ = SqliteCheckpointer::start(path_, options_.checkpoint_pages, error);
            if (!checkpointer_) return false;
            checkpointer_->watch(writer_->handle());
        }
        return true;
    }

    Dialect dialect() const override { return Dialect::Sqlite; }
    std::string describe() const override { return "sqlite:" + path_; }

    ~SqliteDatabase() override {
        {
            std::lock_guard<std::mutex> lock(queue_mutex_);
            stopping_ = true;
        }
        queue_wake_.notify_all();
        if (writer_thread_.joinable()) writer_thread_.join();
    }

    // Writes queue their bodies for a thread of their own that runs them one after the other on the
    // writer connection, each behind its own savepoint and a batch of them under one commit, while the
    // callers wait to be told how theirs ended. On a busy machine this is what keeps writes flowing:
    // handing the write lock from thread to thread costs a wake-up per write, and a commit (the file's
    // locks, the log's pages) costs more than most of the game's writes.
    void run_write(const std::function<void(Transaction&)>& body) override {
        if (options_.batch_writers <= 1) return Database::run_write(body);
        QueuedWrite mine{&body, bells_.take()};
        mine.seen = mine.bell->rung.load(std::memory_order_acquire);
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(queue_mutex_);
            if (!writer_thread_.joinable()) writer_thread_ = std::thread([this] { write_queued(); });
            queue_.push_back(&mine);
            first = queue_.size() == 1;
        }
        // Told outside the lock, so the writer does not wake only to wait for it.
        if (first) queue_wake_.notify_one();
        Doorbells::wait(*mine.bell, mine.seen);
        for (Doorbell* next : mine.then_wake) {
            if (next) Doorbells::wake(*next);
        }
        bells_.give_back(mine.bell);
        if (mine.error) std::rethrow_exception(mine.error);
    }

    std::unique_ptr<Transaction> begin(TransactionMode mode) override {
        if (mode == TransactionMode::ReadWrite) {
            std::unique_lock<std::mutex> lock(writer_mutex_);
            auto connection = std::move(writer_);
            try {
                connection->control("BEGIN IMMEDIATE");
            } catch (...) {
                writer_ = std::move(connection);
                throw;
            }
            return std::make_unique<SqliteTransaction>(*this, std::move(connection), std::move(lock), false);
        }
        auto connection = take_reader();
        try {
            connection->control("BEGIN");
        } catch (...) {
            give_back(std::move(connection), true);
            throw;
        }
        return std::make_unique<SqliteTransaction>(*this, std::move(connection),
                                                   std::unique_lock<std::mutex>(), true);
    }

    void give_back(std::unique_ptr<Connection> connection, bool read_only) {
        if (!read_only) {
            writer_ = std::move(connection);  // the caller still holds writer_mutex_
            return;
        }
        std::lock_guard<std::mutex> lock(readers_mutex_);
        readers_.push_back(std::move(connection));
    }

private:
    // The writer wakes the first caller of a batch; each caller, woken, wakes a few more, so the writer
    // makes one wake-up call per batch rather than one per write (each costs it microseconds it has not
    // got to spare: it is the one thread every write waits for).
    static constexpr std::size_t kWakeFanOut = 8;

    struct QueuedWrite {
        QueuedWrite(const std::function<void(Transaction&)>* b, Doorbell* d) : body(b), bell(d) {}
        const std::function<void(Transaction&)>* body;
        Doorbell* bell;
        std::uint32_t seen = 0;  // the bell's count when queued
        // Set by the writer before it rings: the error, and the bells this caller wakes once woken.
        std::exception_ptr error;
        std::array<Doorbell*, kWakeFanOut> then_wake{};
    };

    // Tells each of `batch` its outcome (already in its error). The counts go first, last caller first, so
    // a caller that is woken finds the callers it wakes already told; then the writer wakes the first,
    // and caller i wakes callers i x kWakeFanOut + 1 to (i + 1) x kWakeFanOut. After marking a caller the
    // writer touches only the pool's bells, never the caller's own record.
    static void tell(const std::vector<QueuedWrite*>& batch) {
        const std::size_t n = batch.size();
        if (n == 0) return;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < kWakeFanOut; ++k) {
                std::size_t child = i * kWakeFanOut + 1 + k;
                batch[i]->then_wake[k] = child < n ? batch[child]->bell : nullptr;
            }
        }
        Doorbell* first = batch[0]->bell;
        for (std::size_t i = n; i-- > 0;) Doorbells::mark(*batch[i]->bell);
        Doorbells::wake(*first);
    }

    void write_queued() {
        std::unique_lock<std::mutex> lock(queue_mutex_);
        for (;;) {
            queue_wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, with nobody left waiting
            std::size_t n = std::min(queue_.size(), static_cast<std::size_t>(options_.batch_writers));
            std::vector<QueuedWrite*> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
            lock.unlock();
            run_batch(batch);
            tell(batch);
            lock.lock();
        }
    }

    // One transaction for all of `batch`. A body that fails is undone alone; a batch that cannot
    // commit fails every body in it with a retryable error, since none of their work is kept.
    void run_batch(const std::vector<QueuedWrite*>& batch) {
        std::unique_lock<std::mutex> writer_lock(writer_mutex_);
        try {
            writer_->control("BEGIN IMMEDIATE");
        } catch (...) {
            for (QueuedWrite* w : batch) w->error = std::current_exception();
            return;
        }
        std::size_t ran = 0;
        bool lost = false;  // SQLite ended the whole transaction itself (some errors do)
        for (; ran < batch.size() && !lost; ++ran) {
            QueuedWrite& w = *batch[ran];
            try {
                writer_->control("SAVEPOINT queued");
            } catch (...) {
                w.error = std::current_exception();
                lost = !writer_->in_transaction();
                continue;
            }
            BatchedTransaction tx(*writer_);
            try {
                (*w.body)(tx);
            } catch (...) {
                w.error = std::current_exception();
            }
            if (!writer_->in_transaction()) {
                lost = true;
                continue;
            }
            if (tx.failed() && !w.error) {
                w.error = std::make_exception_ptr(DatabaseError("transaction already finished"));
            }
            try {
                if (w.error) writer_->control("ROLLBACK TO queued");
                writer_->control("RELEASE queued");
            } catch (...) {
                if (!w.error) w.error = std::current_exception();
                lost = !writer_->in_transaction();
            }
        }
        std::string failure;
        if (lost) {
            failure = "a write in the same batch ended the transaction";
        } else {
            try {
                writer_->control("COMMIT");
            } catch (const DatabaseError& e) {
                failure = e.what();
            }
        }
        if (failure.empty()) return;
        if (writer_->in_transaction()) {
            try {
                writer_->control("ROLLBACK");
            } catch (const DatabaseError&) {
                // The next BEGIN says whether the connection still works.
            }
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!batch[i]->error || i >= ran)
                batch[i]->error = std::make_exception_ptr(RetryableError(failure));
        }
    }

    std::unique_ptr<Connection> take_reader() {
        {
            std::lock_guard<std::mutex> lock(readers_mutex_);
            if (!readers_.empty()) {
                auto connection = std::move(readers_.back());
                readers_.pop_back();
                return connection;
            }
        }
        auto connection = std::make_unique<Connection>();
        std::string error;
        if (!connection->open(path_, options_, &error)) throw DatabaseError(error);
        connection->plain("PRAGMA query_only=1");
        return connection;
    }

    std::string path_;
    SqliteOptions options_;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;  // declared before the writer, which it outlives
    std::mutex writer_mutex_;
    std::unique_ptr<Connection> writer_;
    std::mutex queue_mutex_;
    std::condition_variable queue_wake_;
    std::deque<QueuedWrite*> queue_;
    Doorbells bells_;
    bool stopping_ = false;
    std::thread writer_thread_;  // started by the first queued write
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<Connection>> readers_;
};

SqliteTransaction::~SqliteTransaction() {
    if (connection_) finish(false);
}

void SqliteTransaction::finish(bool committed) {
    if (!committed && connection_->in_transaction()) {
        try {
            connection_->control("ROLLBACK");
        } catch (const DatabaseError&) {
            // The connection is unusable only if SQLite could not roll back; the next BEGIN says so.
        }
    }
    owner_.give_back(std::move(connection_), read_only_);
    connection_.reset();
    if (writer_lock_.owns_lock()) writer_lock_.unlock();
}

}  // namespace

std::unique_ptr<Database> open_sqlite_database(const std::string& path, std::string* error,
                                               const SqliteOptions& options) {
    if (path.empty()) {
        if (error) *error = "empty database path";
        return nullptr;
    }
    auto db = std::make_unique<SqliteDatabase>(path, options);
    if (!db->start(error)) return nullptr;
    return db;
}

}  // namespace zel::server
