/*
 * Brings a database's schema up to date and reports its version. Both entry points create the
 * version table when it is missing, then read the highest number in it, inside one write
 * transaction.
 */
#include "server/storage/migrations.h"

namespace zel::server {
namespace {

constexpr const char* create_version_table =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";

int current_version(Transaction& tx) {
    Rows rows = tx.exec("SELECT MAX(version) FROM schema_version");
    // MAX over an empty table returns one row holding null, which counts as version 0.
    if (rows.empty() || rows[0].is_null(0)) return 0;
    return static_cast<int>(rows[0].int_at(0));
}

}  // namespace

int migrate(Database& db, const std::vector<Migration>& steps) {
    int last = steps.empty() ? 0 : steps.back().version;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Gapless numbering makes the last step's version the highest, which the check against the
        // database relies on.
        if (steps[i].version != static_cast<int>(i) + 1) {
            throw DatabaseError("migration steps must be numbered 1, 2, 3 ...");
        }
    }
    int reached = 0;
    run_transaction(db, TransactionMode::ReadWrite, [&](Transaction& tx) {
        tx.exec(create_version_table);
        int at = current_version(tx);
        if (at > last) {
            throw DatabaseError("the database is at schema version " + std::to_string(at) +
                                ", newer than this program's " + std::to_string(last));
        }
        for (const Migration& step : steps) {
            // With the database at 2 and steps 1 to 4, only 3 and 4 run, each adding its own
            // version row, and 4 is returned.
            if (step.version <= at) continue;
            const auto& statements = db.dialect() == Dialect::Postgresql && !step.postgresql.empty()
                                         ? step.postgresql
                                         : step.sqlite;
            for (const std::string& sql : statements) tx.exec(sql);
            tx.exec("INSERT INTO schema_version (version) VALUES (?)", {std::int64_t{step.version}});
        }
        reached = at > last ? at : last;
    });
    return reached;
}

int schema_version(Database& db) {
    int at = 0;
    // ReadWrite even though it only asks, because the table may have to be created.
    run_transaction(db, TransactionMode::ReadWrite, [&](Transaction& tx) {
        tx.exec(create_version_table);
        at = current_version(tx);
    });
    return at;
}

}  // namespace zel::server
