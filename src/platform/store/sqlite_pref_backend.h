// Saving the player store in one SQLite file per player profile (WAL journal, synchronous=NORMAL).
//
// A change outside a transaction, or a transaction, is appended as one record to the profile's change
// log ("<profile>-changes" and "-changes2") before the call returns, so killing the process loses nothing
// that was already saved; a thread of its own applies the log to the database (ChangeLogApplier). Opening the
// profile carries whatever the log holds beyond the database into the values loaded. When the log cannot
// be used (another store has this profile open, or the file cannot be made), every change goes to the
// database at once on the calling thread instead.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/store/change_log_applier.h"
#include "platform/store/change_record.h"
#include "platform/store/wal_checkpointer.h"
#include "state/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zel {

class SqlitePrefBackend final : public PrefBackend {
public:
    // Opens or creates the profile file. A damaged file (not a database, failing its check, a foreign
    // schema) is moved aside as "<path>.broken-<n>" with its companions, never replacing an earlier
    // copy, and an empty store takes its place. Returns null, after a diagnostic line, only when no file
    // can be used at all; the file is then left untouched.
    static std::unique_ptr<SqlitePrefBackend> open(const std::filesystem::path& path);

    SqlitePrefBackend(const SqlitePrefBackend&) = delete;
    SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;
    ~SqlitePrefBackend() override;

    std::vector<PrefEntry> load() override;
    bool write(std::string_view key, const PrefValue& value) override;
    bool erase(std::string_view key) override;
    std::string last_failure() const override { return last_failure_; }
    bool begin() override;
    bool commit() override;

    const std::filesystem::path& path() const { return path_; }
    // The change log's applier (null: changes go to the database on the calling thread).
    ChangeLogApplier* change_log() const { return applier_.get(); }
    // Applies the change log to the database and empties it, waiting for both (quitting, tests, tools);
    // false when that failed (nothing is lost: the log keeps it).
    bool flush();
    // The thread that copies the log into the file (null: SQLite copies it on the writing thread).
    WalCheckpointer* checkpointer() const { return checkpointer_.get(); }

    // The log is copied into the file once it holds this many pages (about one commit each).
    static constexpr int kCheckpointPages = 1000;

private:
    enum class Outcome { Ready, Damaged, Unusable };
    struct Attempt {
        Outcome outcome;
        std::string why;
    };

    explicit SqlitePrefBackend(std::filesystem::path path);
    Attempt attach();
    Attempt check_schema(bool& needs_table);  // reads only; says whether the table must be created
    Attempt read_rows();
    // Opens the change log, moves a damaged tail aside and lays what the log holds over the loaded rows.
    void open_change_log();
    void overlay(const std::vector<ChangeRecord>& records);
    // Without a log: what it held goes into the file now.
    void apply_directly(const std::vector<ChangeRecord>& records);
    void start_applier();
    // On the applier's thread: one transaction holding the last change of each key.
    int apply_records(const std::vector<ChangeRecord>& records);
    int put_row(std::string_view key, const PrefValue& value);
    int delete_row(std::string_view key);
    bool append_record();
    void report_apply_failure();
    void report_log_failure(int error, std::string_view what);
    static void keep_damaged_log(const std::filesystem::path& log_path, const ChangeLogContents& c,
                                 std::size_t size);
    void close();
    void start_checkpointer();
    static int on_log_commit(void* self, sqlite3* db, const char* name, int pages);
    void report_checkpoint_failure();
    Attempt failed(int rc, std::string_view doing) const;
    void report_write_failure(int rc, std::string_view what);
    // After a failed change: inside a transaction SQLite may have rolled it all back.
    void note_failure_in_transaction();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    bool in_transaction_ = false;
    bool transaction_lost_ = false;  // SQLite rolled it back: later changes are refused until commit()
    int transaction_changes_ = 0;
    std::vector<PrefEntry> loaded_;
    std::unordered_set<int> reported_failures_;  // result codes already written to the log
    std::string last_failure_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    int reported_checkpoint_failure_ = 0;

    std::optional<ChangeLogApplier::Start> log_start_;  // the log as found at open, until the applier starts
    std::uint64_t next_seq_ = 1;
    ChangeRecordWriter record_;
    std::unique_ptr<ChangeLogApplier> applier_;
    int reported_apply_failure_ = 0;
};

// The player store kept in the profile file at `path`; a memory-only store (after a diagnostic line)
// when no file can be used, so the game goes on either way.
PrefStore open_pref_store(const std::filesystem::path& path);

}  // namespace zel
