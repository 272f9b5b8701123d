// What a push reminder says and when it is to arrive, and what an opened notification's data asks for.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zel::push {

struct ReminderText {
    std::string_view en, es, ios_sound, android_sound;
};
// The texts of "TICKET" and "BONUS"; nothing for another message (booked without contents).
std::optional<ReminderText> reminder_text(std::string_view message);

// "send_after" for a local moment given as its calendar fields: "2026-12-25 16:05:09 GMT+0200". The
// offset is written with its minutes ("+0530" for India), so a reminder comes at its hour in every zone.
std::string send_after(int year, int month, int day, int hour, int minute, int second,
                       int utc_offset_minutes);

// The rewards an opened notification asks for, read from its data: "ADDCASH" coins and "ADDTICKET"
// wheel tickets as decimal integers from 1 up; a value that is not one is ignored. "CLAIM" is the id the
// game server gave the reward: nothing is paid without the server confirming it.
struct RewardData {
    std::int64_t cash = 0;
    std::int64_t tickets = 0;
    std::string claim;
    bool any() const { return cash > 0 || tickets > 0; }
};
RewardData read_reward_data(const std::map<std::string, std::string>& data);

}  // namespace zel::push
