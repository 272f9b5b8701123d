// The SQLite profile file: opening and checking it, moving a damaged one aside, loading the rows, and
// saving the changes through the change log (or straight into the file when the log cannot be used).
//
// Table prefs(key BLOB primary key, type TEXT, value). Keys and strings are stored as blobs so any bytes
// survive; ints, longs and bools as integers; floats as their 32-bit pattern in an integer, because a
// REAL column would turn a NaN into NULL.
#include "platform/store/sqlite_pref_backend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/log.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 250;
constexpr int kMaxBadRowLines = 20;
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal", "-changes", "-changes2"};
constexpr const char* kChangeLogSuffixes[] = {"-changes", "-changes2"};

bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A key or text as it can go into a log line: control and non-ASCII bytes escaped, long texts cut.
std::string printable(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    if (s.size() > kMax) out += "...";
    return out;
}

std::string_view tag_of(PrefType t) {
    return type_name(t);
}

std::optional<PrefType> type_from_tag(std::string_view tag) {
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::Long, PrefType::String, PrefType::Bool}) {
        if (tag == tag_of(t)) return t;
    }
    return std::nullopt;
}

std::string_view column_bytes(sqlite3_stmt* st, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
    const auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, col));
    return p == nullptr ? std::string_view() : std::string_view(p, n);
}

std::string_view sql_type_name(int t) {
    switch (t) {
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        default:
            return "null";
    }
}

// The value of one row, or nothing when its stored form does not fit its type tag.
std::optional<PrefValue> decode_value(PrefType type, sqlite3_stmt* st, int col) {
    const int sql_type = sqlite3_column_type(st, col);
    if (type == PrefType::String) {
        if (sql_type != SQLITE_BLOB && sql_type != SQLITE_TEXT) return std::nullopt;
        return PrefValue(std::in_place_type<std::string>, column_bytes(st, col));
    }
    if (sql_type != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t n = sqlite3_column_int64(st, col);
    switch (type) {
        case PrefType::Int:
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                break;
            return PrefValue(static_cast<std::int32_t>(n));
        case PrefType::Float:
            if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) break;
            return PrefValue(std::bit_cast<float>(static_cast<std::uint32_t>(n)));
        case PrefType::Long:
            return PrefValue(n);
        case PrefType::Bool:
            if (n != 0 && n != 1) break;
            return PrefValue(n == 1);
        case PrefType::String:
            break;
    }
    return std::nullopt;
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool exists_quietly(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its journal companions to the first "<path>.broken-<n>" no earlier copy uses.
// A companion left behind would be read into the new empty file, so failing to move one fails it all.
std::optional<fs::path> move_aside(const fs::path& path, std::string& why) {
    for (int n = 1;; ++n) {
        const fs::path target = with_suffix(path, ".broken-" + std::to_string(n));
        bool taken = exists_quietly(target);
        for (const char* c : kCompanions) taken = taken || exists_quietly(with_suffix(target, c));
        if (taken) continue;

        std::error_code ec;
        if (exists_quietly(path)) {
            fs::rename(path, target, ec);
            if (ec) {
                why = "cannot rename it: " + ec.message();
                return std::nullopt;
            }
        }
        for (const char* c : kCompanions) {
            const fs::path companion = with_suffix(path, c);
            if (!exists_quietly(companion)) continue;
            fs::rename(companion, with_suffix(target, c), ec);
            if (ec) {
                why = "cannot rename " + companion.string() + ": " + ec.message();
                return std::nullopt;
            }
        }
        return target;
    }
}

// True for a missing or empty file (a new store) and for one that starts like a database.
bool has_database_header(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) return true;  // missing, or unreadable: opening it says more
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

}  // namespace

SqlitePrefBackend::SqlitePrefBackend(fs::path path) : path_(std::move(path)) {}

SqlitePrefBackend::~SqlitePrefBackend() {
    close();
}

void SqlitePrefBackend::close() {
    applier_.reset();  // applies what the log still holds first
    log_start_.reset();
    checkpointer_.reset();  // its copy in progress finishes first
    for (sqlite3_stmt** st : {&upsert_, &delete_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefBackend::Attempt SqlitePrefBackend::failed(int rc, std::string_view doing) const {
    std::string why(doing);
    why += ": ";
    why += db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {is_damage(rc) ? Outcome::Damaged : Outcome::Unusable, std::move(why)};
}

std::unique_ptr<SqlitePrefBackend> SqlitePrefBackend::open(const fs::path& path) {
    std::unique_ptr<SqlitePrefBackend> b(new SqlitePrefBackend(path));
    Attempt a = b->attach();
    if (a.outcome == Outcome::Ready) {
        b->start_checkpointer();
        b->start_applier();
        return b;
    }
    // Closing normally would fold the journal into the damaged file; the copy should stay as found.
    if (b->db_ != nullptr) sqlite3_db_config(b->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    b->close();
    const std::string where = path.string();
    if (a.outcome == Outcome::Unusable) {
        log_line("pref store: cannot use " + where + " (" + a.why + "); keeping values in memory only");
        return nullptr;
    }

    std::string move_error;
    const std::optional<fs::path> aside = move_aside(path, move_error);
    if (!aside) {
        log_line("pref store: " + where + " is damaged (" + a.why + ") and " + move_error +
                 "; left it in place and keeping values in memory only");
        return nullptr;
    }
    log_line("pref store: " + where + " is damaged (" + a.why + "); moved it to " + aside->string() +
             " and started an empty store");

    b.reset(new SqlitePrefBackend(path));
    a = b->attach();
    if (a.outcome == Outcome::Ready) {
        b->start_checkpointer();
        b->start_applier();
        return b;
    }
    b->close();
    log_line("pref store: cannot create a new " + where + " (" + a.why + "); keeping values in memory only");
    return nullptr;
}

SqlitePrefBackend::Attempt SqlitePrefBackend::attach() {
    // SQLite takes a file shorter than one page for an empty database and would write over it.
    if (!has_database_header(path_)) return {Outcome::Damaged, "not an SQLite database file"};

    // A new profile is the player's alone. Made here owner-only, since SQLite would make it readable by
    // all; SQLite gives its -wal and -shm companions the mode of the file. An existing file keeps its mode.
    if (const int fd = ::open(path_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);

    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // The check reads every page before anything is written, so a damaged file is never touched.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "checking");
    std::string problem;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const std::string_view line = column_bytes(st, 0);
        if (line != "ok" && problem.empty()) problem = printable(line);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failed(rc, "checking");
    if (!problem.empty()) return {Outcome::Damaged, "check failed: " + problem};

    bool needs_table = false;
    Attempt a = check_schema(needs_table);
    if (a.outcome != Outcome::Ready) return a;

    // WAL with synchronous=NORMAL: a commit is in the log file once the statement returns, which is
    // enough against a killed process; power loss may take the last commits, never the file. The copy
    // of the log into the file (every 1000 pages of log, about 1000 commits) waits for two disk syncs,
    // so it runs on a thread of its own (WalCheckpointer) rather than in whichever frame fills the log.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "setting the journal");
    if (needs_table) {
        rc = sqlite3_exec(
            db_, "CREATE TABLE prefs(key BLOB NOT NULL PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID",
            nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "creating the table");
    }
    a = read_rows();
    if (a.outcome != Outcome::Ready) return a;

    rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "preparing");
    rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                            nullptr);
    if (rc != SQLITE_OK) return failed(rc, "preparing");
    for (auto [sql, out] : {std::pair{"BEGIN", &begin_}, {"COMMIT", &commit_}, {"ROLLBACK", &rollback_}}) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "preparing");
    }
    open_change_log();
    return {Outcome::Ready, {}};
}

void SqlitePrefBackend::start_checkpointer() {
    std::string why;
    checkpointer_ = WalCheckpointer::start(path_, kCheckpointPages, why);
    if (!checkpointer_) {
        log_line("pref store: cannot open a second connection to " + path_.string() + " (" + why +
                 "); the log is copied into the file on the game's thread");
        return;
    }
    // Replaces SQLite's own automatic copy, which would run on this thread.
    sqlite3_wal_hook(db_, &SqlitePrefBackend::on_log_commit, this);
}

int SqlitePrefBackend::on_log_commit(void* self, sqlite3* db, const char* name, int pages) {
    auto* b = static_cast<SqlitePrefBackend*>(self);
    // The thread has fallen far behind (a burst of commits): copy here rather than let the log grow.
    if (b->checkpointer_->note_log_size(pages))
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqlitePrefBackend::report_checkpoint_failure() {
    if (!checkpointer_) return;
    const int rc = checkpointer_->last_failure();
    if (rc == 0 || rc == reported_checkpoint_failure_) return;
    reported_checkpoint_failure_ = rc;
    // Nothing is lost: every commit stays in the log, which is read with the file.
    log_line("pref store: could not copy the log of " + path_.string() + " into the file: " +
             sqlite3_errstr(rc) + " (code " + std::to_string(rc) + "); the log grows until a copy succeeds");
}

SqlitePrefBackend::Attempt SqlitePrefBackend::check_schema(bool& needs_table) {
    sqlite3_stmt* st = nullptr;
    // Anything besides our one table (another table, a view, a trigger that would run on our writes)
    // means the file is not ours.
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'",
                                -1, &st, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "reading the schema");
    bool has_prefs = false;
    std::string other;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const std::string_view type = column_bytes(st, 0);
        const std::string_view name = column_bytes(st, 1);
        if (type == "table" && name == "prefs") {
            has_prefs = true;
        } else if (other.empty()) {
            other = printable(type) + " \"" + printable(name) + "\"";
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failed(rc, "reading the schema");
    if (!other.empty()) return {Outcome::Damaged, "foreign schema: " + other};
    if (!has_prefs) {
        needs_table = true;
        return {Outcome::Ready, {}};
    }

    // Exactly our columns, with the key as the primary key (INSERT OR REPLACE relies on it).
    rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st,
                            nullptr);
    if (rc != SQLITE_OK) return failed(rc, "reading the schema");
    std::string columns;
    bool key_is_pk = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const std::string_view name = column_bytes(st, 0);
        if (!columns.empty()) columns += ",";
        columns += printable(name);
        if (name == "key" && sqlite3_column_int(st, 1) == 1) key_is_pk = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failed(rc, "reading the schema");
    if (columns != "key,type,value" || !key_is_pk) {
        return {Outcome::Damaged,
                "foreign schema: prefs(" + columns + ")" + (key_is_pk ? "" : " without key primary key")};
    }
    return {Outcome::Ready, {}};
}

SqlitePrefBackend::Attempt SqlitePrefBackend::read_rows() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "loading");
    int bad_rows = 0;
    const std::string where = path_.string();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int key_type = sqlite3_column_type(st, 0);
        const std::string_view key = column_bytes(st, 0);
        const std::string_view tag = column_bytes(st, 1);
        std::string problem;
        std::optional<PrefValue> value;
        if (key_type != SQLITE_BLOB) {
            // Only blob keys match what write() and erase() bind; a text key would never be replaced.
            problem = "its key is stored as " + std::string(sql_type_name(key_type));
        } else if (std::optional<PrefType> type = type_from_tag(tag); !type) {
            problem = "unknown type tag \"" + printable(tag) + "\"";
        } else if (value = decode_value(*type, st, 2); !value) {
            problem = "a " + std::string(sql_type_name(sqlite3_column_type(st, 2))) +
                      " value does not fit type " + std::string(tag);
        }
        if (problem.empty()) {
            loaded_.push_back({std::string(key), std::move(*value)});
            continue;
        }
        // The row stays in the file untouched (a later set of the key replaces it); the rest loads.
        if (++bad_rows <= kMaxBadRowLines) {
            log_line("pref store: " + where + ": skipped key \"" + printable(key) + "\": " + problem);
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        loaded_.clear();
        return failed(rc, "loading");
    }
    if (bad_rows > kMaxBadRowLines) {
        log_line("pref store: " + where + ": skipped " + std::to_string(bad_rows) + " bad rows in all");
    }
    return {Outcome::Ready, {}};
}

std::vector<PrefEntry> SqlitePrefBackend::load() {
    return std::exchange(loaded_, {});
}

int SqlitePrefBackend::put_row(std::string_view key, const PrefValue& value) {
    const PrefType type = pref_type(value);
    const std::string_view tag = tag_of(type);
    sqlite3_bind_blob64(upsert_, 1, key.empty() ? "" : key.data(), key.size(), nullptr);
    sqlite3_bind_text64(upsert_, 2, tag.data(), tag.size(), nullptr, SQLITE_UTF8);
    switch (type) {
        case PrefType::Int:
            sqlite3_bind_int64(upsert_, 3, std::get<std::int32_t>(value));
            break;
        case PrefType::Float:
            sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(std::get<float>(value)));
            break;
        case PrefType::Long:
            sqlite3_bind_int64(upsert_, 3, std::get<std::int64_t>(value));
            break;
        case PrefType::String: {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_blob64(upsert_, 3, s.empty() ? "" : s.data(), s.size(), nullptr);
            break;
        }
        case PrefType::Bool:
            sqlite3_bind_int64(upsert_, 3, std::get<bool>(value) ? 1 : 0);
            break;
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc;
}

int SqlitePrefBackend::delete_row(std::string_view key) {
    sqlite3_bind_blob64(delete_, 1, key.empty() ? "" : key.data(), key.size(), nullptr);
    const int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    return rc;
}

bool SqlitePrefBackend::write(std::string_view key, const PrefValue& value) {
    if (applier_) {
        if (!in_transaction_) record_.begin(next_seq_);
        record_.write(key, value);
        return in_transaction_ || append_record();
    }
    if (transaction_lost_) return false;
    const int rc = put_row(key, value);
    if (rc == SQLITE_DONE) {
        ++transaction_changes_;
        if (!in_transaction_) report_checkpoint_failure();
        return true;
    }
    report_write_failure(rc, "save \"" + printable(key) + "\"");
    note_failure_in_transaction();
    return false;
}

bool SqlitePrefBackend::erase(std::string_view key) {
    if (applier_) {
        if (!in_transaction_) record_.begin(next_seq_);
        record_.erase(key);
        return in_transaction_ || append_record();
    }
    if (transaction_lost_) return false;
    const int rc = delete_row(key);
    if (rc == SQLITE_DONE) {
        ++transaction_changes_;
        return true;
    }
    report_write_failure(rc, "delete \"" + printable(key) + "\"");
    note_failure_in_transaction();
    return false;
}

bool SqlitePrefBackend::begin() {
    if (in_transaction_) return true;
    if (applier_) {
        record_.begin(next_seq_);
        in_transaction_ = true;
        return true;
    }
    const int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) {
        report_write_failure(rc, "start saving");
        return false;
    }
    in_transaction_ = true;
    transaction_lost_ = false;
    transaction_changes_ = 0;
    return true;
}

bool SqlitePrefBackend::commit() {
    if (!in_transaction_) return true;
    in_transaction_ = false;
    if (applier_) return append_record();
    if (std::exchange(transaction_lost_, false)) return false;  // the failing change was reported
    // With synchronous=NORMAL the commit is in the log file once this returns: no disk sync per frame.
    const int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc == SQLITE_DONE) {
        report_checkpoint_failure();
        return true;
    }
    report_write_failure(rc, "save " + std::to_string(transaction_changes_) + " changes");
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return false;
}

bool SqlitePrefBackend::append_record() {
    const std::uint32_t changes = record_.changes();
    int error = 0;
    if (!applier_->append(record_.finish(), next_seq_, error)) {
        report_log_failure(error,
                           changes == 1 ? "save a change" : "save " + std::to_string(changes) + " changes");
        return false;
    }
    ++next_seq_;
    report_apply_failure();
    return true;
}

bool SqlitePrefBackend::flush() {
    if (!applier_) return true;
    const bool ok = applier_->flush();
    report_apply_failure();
    return ok;
}

void SqlitePrefBackend::start_applier() {
    if (!log_start_) return;
    applier_ = std::make_unique<ChangeLogApplier>(
        std::move(*log_start_),
        [this](const std::vector<ChangeRecord>& records) { return apply_records(records); });
    log_start_.reset();
}

int SqlitePrefBackend::apply_records(const std::vector<ChangeRecord>& records) {
    // Only each key's last change matters inside one transaction; a frame that rewrites a counter a
    // thousand times costs one row.
    std::unordered_map<std::string_view, const std::optional<PrefValue>*> last;
    for (const ChangeRecord& r : records) {
        for (const Change& c : r.changes) last.insert_or_assign(std::string_view(c.key), &c.value);
    }
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) return rc;
    for (const auto& [key, value] : last) {
        rc = *value ? put_row(key, **value) : delete_row(key);
        if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
        if (rc == SQLITE_DONE) return 0;
    }
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return rc;
}

void SqlitePrefBackend::report_apply_failure() {
    report_checkpoint_failure();
    const int rc = applier_ ? applier_->last_failure() : 0;
    if (rc == 0 || rc == reported_apply_failure_) return;
    reported_apply_failure_ = rc;
    const std::string why = rc < 0 ? std::string(std::strerror(-rc))
                                   : std::string(sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
    // Nothing is lost: the records stay in the change log, which is read with the file at every start.
    log_line("pref store: could not carry the change log of " + path_.string() + " into the file: " + why +
             "; the changes stay in the log and are tried again");
}

void SqlitePrefBackend::report_log_failure(int error, std::string_view what) {
    last_failure_ = std::string(std::strerror(error)) + " (errno " + std::to_string(error) + ")";
    // One line per kind of failure, as for the file itself; errno values are kept apart from SQLite's codes.
    if (!reported_failures_.insert(-error).second) return;
    log_line(
        "pref store: could not " + std::string(what) + " to the change log of " + path_.string() + ": " +
        std::strerror(error) +
        "; the game keeps the value in memory and retries, further failures of this kind are not logged");
}

void SqlitePrefBackend::open_change_log() {
    const std::array<fs::path, 2> paths = {with_suffix(path_, kChangeLogSuffixes[0]),
                                           with_suffix(path_, kChangeLogSuffixes[1])};
    std::string why;
    ChangeLogApplier::Start start;
    const ChangeLogFile::Opened opened = ChangeLogFile::open(paths[0], true, start.files[0], why);
    if (opened == ChangeLogFile::Opened::Failed) {
        log_line("pref store: cannot use the change log " + paths[0].string() + " (" + why +
                 "); every change is written to the file at once");
        return;
    }
    std::array<std::string, 2> bytes;
    std::array<ChangeLogContents, 2> contents;
    for (std::size_t i = 0; i < 2; ++i) {
        std::optional<std::string> read = ChangeLogFile::read_all(paths[i], why);
        if (!read) {
            log_line("pref store: cannot read the change log " + paths[i].string() + " (" + why +
                     "); left it in place and every change is written to the file at once");
            return;
        }
        bytes[i] = std::move(*read);
        contents[i] = read_change_records(bytes[i]);
    }
    // The file whose records are older was left behind when the other one took over.
    const auto first_seq = [&](std::size_t i) {
        return contents[i].records.empty() ? 0 : contents[i].records.front().seq;
    };
    const std::size_t newer =
        !contents[1].records.empty() && (contents[0].records.empty() || first_seq(1) > first_seq(0)) ? 1 : 0;
    const std::size_t older = 1 - newer;
    overlay(contents[older].records);
    overlay(contents[newer].records);
    // Another store of this profile owns the log: it is read, never changed.
    if (opened == ChangeLogFile::Opened::InUse) return;

    auto without_log = [&](const std::string& what) {
        log_line("pref store: " + what + "; every change is written to the file at once");
        apply_directly(contents[older].records);
        apply_directly(contents[newer].records);
    };
    if (ChangeLogFile::open(paths[1], false, start.files[1], why) != ChangeLogFile::Opened::Owned) {
        without_log("cannot use the change log " + paths[1].string() + " (" + why + ")");
        return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const ChangeLogContents& c = contents[i];
        if (c.tail == ChangeLogContents::Tail::Damaged) keep_damaged_log(paths[i], c, bytes[i].size());
        int error = 0;
        // A torn or damaged tail goes, so new records follow whole ones.
        if (c.valid_bytes != bytes[i].size() && !start.files[i]->truncate(c.valid_bytes, error)) {
            without_log("cannot cut the change log " + paths[i].string() + " (" + std::strerror(error) + ")");
            return;
        }
    }
    start.current = static_cast<int>(newer);
    if (!contents[newer].records.empty()) {
        start.current_last_seq = contents[newer].records.back().seq;
        next_seq_ = start.current_last_seq + 1;
    }
    if (!contents[older].records.empty()) {
        start.other_last_seq = contents[older].records.back().seq;
        next_seq_ = std::max(next_seq_, start.other_last_seq + 1);
    }
    start.unapplied = bytes[older].substr(0, contents[older].valid_bytes);
    start.unapplied += std::string_view(bytes[newer]).substr(0, contents[newer].valid_bytes);
    log_start_ = std::move(start);
}

void SqlitePrefBackend::keep_damaged_log(const fs::path& log_path, const ChangeLogContents& c,
                                         std::size_t size) {
    // Not what a killed write leaves: kept for a look.
    std::string copy_error;
    std::optional<fs::path> copy;
    for (int n = 1; !copy; ++n) {
        const fs::path target = with_suffix(log_path, ".broken-" + std::to_string(n));
        if (exists_quietly(target)) continue;
        std::error_code ec;
        fs::copy_file(log_path, target, ec);
        if (ec) {
            copy_error = ec.message();
            break;
        }
        copy = target;
    }
    log_line("pref store: the change log " + log_path.string() + " is damaged after " +
             std::to_string(c.records.size()) + " whole records (" + std::to_string(size - c.valid_bytes) +
             " bytes follow); " +
             (copy ? "kept a copy in " + copy->string() : "could not keep a copy (" + copy_error + ")") +
             " and dropped the rest");
}

void SqlitePrefBackend::apply_directly(const std::vector<ChangeRecord>& records) {
    if (records.empty()) return;
    const int rc = apply_records(records);
    if (rc != 0) report_write_failure(rc, "save the change log's changes");
}

void SqlitePrefBackend::overlay(const std::vector<ChangeRecord>& records) {
    if (records.empty()) return;
    std::unordered_map<std::string, PrefValue> values;
    values.reserve(loaded_.size());
    for (PrefEntry& e : loaded_) values.insert_or_assign(std::move(e.key), std::move(e.value));
    for (const ChangeRecord& r : records) {
        for (const Change& c : r.changes) {
            if (c.value) {
                values.insert_or_assign(c.key, *c.value);
            } else {
                values.erase(c.key);
            }
        }
    }
    loaded_.clear();
    for (auto& [k, v] : values) loaded_.push_back({k, std::move(v)});
}

void SqlitePrefBackend::note_failure_in_transaction() {
    if (in_transaction_ && sqlite3_get_autocommit(db_) != 0) transaction_lost_ = true;
}

void SqlitePrefBackend::report_write_failure(int rc, std::string_view what) {
    last_failure_ = std::string(sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
    // A full disk fails every write of every frame; one line per kind of failure is enough.
    if (!reported_failures_.insert(rc).second) return;
    log_line(
        "pref store: could not " + std::string(what) + " in " + path_.string() + ": " + sqlite3_errstr(rc) +
        " (code " + std::to_string(rc) +
        "); the game keeps the value in memory and retries, further failures of this kind are not logged");
}

PrefStore open_pref_store(const fs::path& path) {
    std::unique_ptr<SqlitePrefBackend> backend = SqlitePrefBackend::open(path);
    if (!backend) return PrefStore();
    return PrefStore(std::move(backend));
}

}  // namespace zel
