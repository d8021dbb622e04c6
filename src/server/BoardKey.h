#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::server {

// One leaderboard: the deal of a day (yyyymmdd) or a numbered challenge.
struct BoardKey {
    enum class Kind { Daily, Challenge };
    Kind kind = Kind::Daily;
    int number = 0;

    // The Redis key of its sorted set: "daily:20261226", "challenge:7".
    std::string RedisKey() const;
    bool operator==(const BoardKey&) const = default;
};

// From the two path segments of /api/boards/KIND/NUMBER; nullopt when either is not one.
// A day must be a real calendar day written with eight digits; a level any number from 1.
std::optional<BoardKey> ParseBoardPath(std::string_view kind, std::string_view number);

// True for a real calendar day written yyyymmdd.
bool IsCalendarDay(int yyyymmdd);

// The UTC day of a moment as yyyymmdd, and the day before a given one.
int UtcDay(std::chrono::system_clock::time_point when);
int DayBefore(int yyyymmdd);

// A daily run counts on the day it was dealt while that day is today or yesterday in UTC
// (a game finished just after midnight, somewhere, still goes on its day's board).
bool DayIsOpen(int yyyymmdd, std::chrono::system_clock::time_point now);

}  // namespace tessel::server
