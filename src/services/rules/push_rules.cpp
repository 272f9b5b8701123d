/*
 * Pure rules for the push controller: they turn a reminder's name into its texts, a local moment
 * into the service's time format, and a notification's string map into typed reward data. Nothing
 * here keeps state, and input that does not fit yields an empty or zero result instead of an
 * error.
 */
#include "services/rules/push_rules.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace zel::push {
namespace {

// The whole text must be one number: "25" gives 25, while "", "25x", "+5", "-3" and a value too
// large for 64 bits all give 0, which RewardData reads as nothing asked.
std::int64_t positive(std::string_view text) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v <= 0) return 0;
    return v;
}

bool safe_claim(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The views point at string literals, so the result stays valid after the call.
std::optional<ReminderText> reminder_text(std::string_view message) {
    if (message == "TICKET") {
        return ReminderText{"Spin today and try your luck \xF0\x9F\x8D\x80",
                            "Hazla girar y prueba tu suerte \xF0\x9F\x8D\x80", "onesignal_collect_ticket.ogg",
                            "onesignal_collect_ticket"};
    }
    if (message == "BONUS") {
        return ReminderText{"Collect it now to earn FREE coins \xF0\x9F\x92\xB0 and keep playing",
                            "Gana monedas GRATIS \xF0\x9F\x92\xB0 y sigue jugando",
                            "onesignal_default_sound.ogg", "onesignal_default_sound"};
    }
    return std::nullopt;
}

std::string send_after(int year, int month, int day, int hour, int minute, int second,
                       int utc_offset_minutes) {
    const char sign = utc_offset_minutes < 0 ? '-' : '+';
    // The sign is taken off first because division keeps it: -330 would give -5 and -30, and -30
    // would lose its sign in the hours. This way they print as "-0530" and "-0030".
    const int off = std::abs(utc_offset_minutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d GMT%c%02d%02d", year, month, day, hour,
                  minute, second, sign, off / 60, off % 60);
    return text;
}

RewardData read_reward_data(const std::map<std::string, std::string>& data) {
    RewardData r;
    for (const auto& [key, value] : data) {
        if (key == "ADDCASH") r.cash = positive(value);
        if (key == "ADDTICKET") r.tickets = positive(value);
        // A refused claim id leaves the field empty, just as if the key were absent.
        if (key == "CLAIM" && safe_claim(value)) r.claim = value;
    }
    return r;
}

}  // namespace zel::push
