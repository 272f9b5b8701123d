/*
 * Reads and writes the server-wide settings and derives the clock and the maintenance switch from
 * them. Each call works inside the caller's transaction. The clock rests on two settings: a frozen
 * instant, which wins while it is present, and an offset added to the system time otherwise.
 * Freezing, setting and restarting the clock only rewrite these two.
 */
#include "server/server_state.h"

#include <chrono>

#include "server/rules/numbers.h"

namespace zel::server {

std::optional<std::string> setting(Transaction& tx, std::string_view name) {
    Rows rows = tx.exec("SELECT value FROM server_setting WHERE name = ?", {std::string(name)});
    if (rows.empty()) return std::nullopt;
    return rows[0].text_at(0);
}

// The fallback serves both a missing setting and one whose text is not an integer.
std::int64_t setting_int(Transaction& tx, std::string_view name, std::int64_t fallback) {
    auto text = setting(tx, name);
    if (!text) return fallback;
    auto value = parse_integer(*text);
    return value ? *value : fallback;
}

void set_setting(Transaction& tx, std::string_view name, std::string_view value) {
    tx.exec(
        "INSERT INTO server_setting (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = "
        "excluded.value",
        {std::string(name), std::string(value)});
}

std::int64_t system_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The mere presence of the setting freezes the clock, whatever its value.
bool server_clock_frozen(Transaction& tx) {
    return setting(tx, setting_names::clock_frozen_at).has_value();
}

std::int64_t server_now(Transaction& tx) {
    return server_moment(tx).now;
}

ServerMoment server_moment(Transaction& tx) {
    // Three lookups in one statement; a list (name IN ...) would cost SQLite a temporary table for it.
    Rows rows = tx.exec(
        "SELECT (SELECT value FROM server_setting WHERE name = ?), (SELECT value FROM server_setting WHERE "
        "name = ?), (SELECT value FROM server_setting WHERE name = ?)",
        {std::string(setting_names::clock_frozen_at), std::string(setting_names::clock_offset),
         std::string(setting_names::maintenance)});
    // Should no row come back, three nulls stand in for it, which read as an unfrozen clock, no
    // offset and no maintenance.
    return moment_of(rows.empty() ? Row(std::vector<Value>(3)) : rows[0], 0);
}

ServerMoment moment_of(const Row& row, std::size_t first) {
    auto value_at = [&](std::size_t column) -> std::optional<std::int64_t> {
        if (row.is_null(first + column)) return std::nullopt;
        return parse_integer(row.text_at(first + column));
    };
    std::optional<std::int64_t> frozen = value_at(0), offset = value_at(1), maintenance = value_at(2);
    ServerMoment m;
    // The offset is not added to a frozen instant. Text that does not parse counts as unset, for
    // all three values.
    m.now = frozen ? *frozen : system_seconds() + offset.value_or(0);
    m.maintenance = maintenance.value_or(0) != 0;
    return m;
}

void set_server_now(Transaction& tx, std::int64_t now) {
    if (server_clock_frozen(tx)) {
        set_setting(tx, setting_names::clock_frozen_at, std::to_string(now));
    } else {
        // Stores a difference, not an instant, so time goes on from there: setting 1600 when the
        // system says 1000 stores 600.
        set_setting(tx, setting_names::clock_offset, std::to_string(now - system_seconds()));
    }
}

// Leaves the stored offset alone; it has no effect until the frozen instant is gone.
void freeze_server_clock(Transaction& tx, std::int64_t at) {
    set_setting(tx, setting_names::clock_frozen_at, std::to_string(at));
}

// The time must be read before the frozen instant is deleted, since afterwards server_now would
// answer from the old offset. The new offset then makes the clock go on from that time: frozen at
// 500 with the system at 800, it becomes -300.
void run_server_clock(Transaction& tx) {
    std::int64_t now = server_now(tx);
    tx.exec("DELETE FROM server_setting WHERE name = ?", {std::string(setting_names::clock_frozen_at)});
    set_setting(tx, setting_names::clock_offset, std::to_string(now - system_seconds()));
}

}  // namespace zel::server
