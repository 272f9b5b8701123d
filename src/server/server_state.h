// Server-wide values kept in the database (so every process on it agrees): the clock's offset from the
// system clock, maintenance, the coupon button, the running offer and the symbol tables on offer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/database.h"

namespace zel::server {

std::optional<std::string> setting(Transaction& tx, std::string_view name);
std::int64_t setting_int(Transaction& tx, std::string_view name, std::int64_t fallback);
void set_setting(Transaction& tx, std::string_view name, std::string_view value);

// The server's clock: the system's UTC seconds moved by the stored offset, or, while frozen (for tests
// and scripted play), a stored instant that moves only when set.
std::int64_t system_seconds();
std::int64_t server_now(Transaction& tx);
void set_server_now(Transaction& tx, std::int64_t now);  // keeps the clock frozen or running as it is
void freeze_server_clock(Transaction& tx, std::int64_t at);
void run_server_clock(Transaction& tx);  // runs on from where it stands
bool server_clock_frozen(Transaction& tx);

// What every request asks first, read in one statement: the server's time and the maintenance switch.
struct ServerMoment {
    std::int64_t now = 0;
    bool maintenance = false;
};
ServerMoment server_moment(Transaction& tx);
// The same from a row of a caller's statement that reads the three settings as server_moment does, in
// the columns from `first` on (the frozen instant, the offset, the maintenance switch; null when unset).
ServerMoment moment_of(const Row& row, std::size_t first);

namespace setting_names {
inline constexpr std::string_view clock_offset = "clock_offset";
inline constexpr std::string_view clock_frozen_at = "clock_frozen_at";
inline constexpr std::string_view maintenance = "maintenance";      // "1" while down for maintenance
inline constexpr std::string_view coupon_button = "coupon_button";  // "1" shows the coupon button
inline constexpr std::string_view offer_tipo = "offer_tipo";
inline constexpr std::string_view offer_descuento = "offer_descuento";
inline constexpr std::string_view symbols_version = "symbols_version";
inline constexpr std::string_view symbols_tables = "symbols_tables";  // restore entries of the tables
}  // namespace setting_names

}  // namespace zel::server
