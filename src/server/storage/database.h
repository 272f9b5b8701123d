// The one storage interface of the game server. Every backend (SQLite here, PostgreSQL beside it) opens
// transactions that run SQL written once in the subset both speak:
//   - `?` placeholders, numbered left to right (a backend that numbers them itself rewrites them);
//   - INSERT ... ON CONFLICT (...) DO NOTHING / DO UPDATE, UPDATE ... RETURNING, INSERT ... RETURNING;
//   - a race-safe change is a conditional UPDATE (... WHERE closed = 0) whose changes() says who won.
// Where the two differ in types (the schema), the migrations are written per dialect().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zel::server {

enum class Dialect { Sqlite, Postgresql };

// A parameter or a column value. Integers are 64-bit, reals doubles, texts UTF-8.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline Value null_value() {
    return Value{};
}

// Any storage failure. The transaction it came from is finished (rolled back) and must not be used again.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure that running the whole transaction again may cure: SQLite's busy or locked, PostgreSQL's
// serialization failure or deadlock. run_transaction() retries these.
class RetryableError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// One result row. The getters convert where the meaning is unambiguous (an integer read as a real, a
// decimal text read as a number), so a backend that hands every column over as text still fits; a value
// that cannot be read as asked (a word read as an integer, a column past the end) throws DatabaseError.
class Row {
public:
    Row() = default;
    explicit Row(std::vector<Value> values) : values_(std::move(values)) {}

    std::size_t size() const { return values_.size(); }
    const Value& at(std::size_t column) const;
    bool is_null(std::size_t column) const;
    std::int64_t int_at(std::size_t column) const;                          // null reads as 0
    double real_at(std::size_t column) const;                               // null reads as 0
    std::string text_at(std::size_t column) const;                          // null reads as ""
    std::optional<std::int64_t> optional_int_at(std::size_t column) const;  // null reads as nothing

private:
    std::vector<Value> values_;
};

using Rows = std::vector<Row>;

class Transaction {
public:
    virtual ~Transaction() = default;  // a transaction neither committed nor rolled back is rolled back

    // Runs one statement with its `?` parameters bound in order; answers the rows it returned (none for
    // a statement without RETURNING or SELECT). Throws DatabaseError (or RetryableError) on failure.
    virtual Rows exec(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    // Rows inserted, updated or deleted by the last exec().
    virtual std::int64_t changes() const = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

enum class TransactionMode {
    ReadOnly,   // a consistent snapshot; writes are refused
    ReadWrite,  // takes the write lock at the start (SQLite: BEGIN IMMEDIATE), so read-then-write is safe
};

class Database {
public:
    virtual ~Database() = default;
    virtual Dialect dialect() const = 0;
    // Thread-safe: any number of threads may hold transactions at once; the backend decides how many
    // really run together (SQLite runs one writer at a time).
    virtual std::unique_ptr<Transaction> begin(TransactionMode mode) = 0;
    // Runs `body` in a write transaction and commits it, once (run_transaction() retries around it). A
    // backend may run `body` on another thread, or in one transaction with other callers' bodies, each
    // behind a savepoint of its own; either way it returns once the outcome is committed, and throws
    // what `body` threw or why the commit failed. `body` must not begin another write.
    virtual void run_write(const std::function<void(Transaction&)>& body);
    // What to show an operator: "sqlite:/path/file.db", "postgresql://host/db" (never a password).
    virtual std::string describe() const = 0;
};

// Runs `body` in a transaction of `mode` and commits it; on RetryableError starts again, a few times with
// a short pause, before letting the error through. `body` may run more than once, so it must not change
// anything outside the database before it returns.
void run_transaction(Database& db, TransactionMode mode, const std::function<void(Transaction&)>& body);

// Opens a database from a URL: "sqlite:PATH" (a file, created when missing) or "postgresql://..." /
// "postgres://...". Answers null with a one-line reason in *error when it cannot.
std::unique_ptr<Database> open_database(const std::string& url, std::string* error);

// The PostgreSQL backend lives in its own library; a program that links it installs its opener here
// (before open_database is called). Without one, a postgresql URL is answered "not built".
using DatabaseOpener = std::function<std::unique_ptr<Database>(const std::string& url, std::string* error)>;
void set_postgresql_opener(DatabaseOpener opener);

}  // namespace zel::server
