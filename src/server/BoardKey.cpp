/*
 * Turns URL segments into board keys and does the calendar arithmetic on days packed as yyyymmdd
 * integers. Days are unpacked into chrono dates for checking and stepping, then packed again.
 */
#include "server/BoardKey.h"

#include <charconv>

namespace tessel::server {

namespace {

// The length cap also prevents overflow: callers allow at most eight digits, so 99999999 is the
// largest value and the conversion needs no error check. Leading zeros are accepted, so "007"
// gives 7.
std::optional<int> Digits(std::string_view text, std::size_t maxLength) {
    if (text.empty() || text.size() > maxLength)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// 20261226 splits into 2026, 202612 % 100 = 12, and 26. Nothing is validated here; the caller asks
// ok().
std::chrono::year_month_day ToDate(int yyyymmdd) {
    return std::chrono::year_month_day{
        std::chrono::year{yyyymmdd / 10000},
        std::chrono::month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
        std::chrono::day{static_cast<unsigned>(yyyymmdd % 100)}};
}

int FromDate(std::chrono::year_month_day date) {
    return static_cast<int>(date.year()) * 10000 +
           static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(date.day()));
}

}  // namespace

std::string BoardKey::RedisKey() const {
    return (kind == Kind::Daily ? "daily:" : "challenge:") + std::to_string(number);
}

bool IsCalendarDay(int yyyymmdd) {
    // The range test runs first and keeps negative numbers out of the split; ok() then refuses
    // days such as 20260230.
    return yyyymmdd >= 19700101 && yyyymmdd <= 99991231 && ToDate(yyyymmdd).ok();
}

std::optional<BoardKey> ParseBoardPath(std::string_view kind, std::string_view number) {
    if (kind == "daily") {
        if (number.size() != 8)
            return std::nullopt;
        const auto day = Digits(number, 8);
        if (!day || !IsCalendarDay(*day))
            return std::nullopt;
        return BoardKey{BoardKey::Kind::Daily, *day};
    }
    if (kind == "challenge") {
        const auto level = Digits(number, 6);
        if (!level || *level < 1)
            return std::nullopt;
        return BoardKey{BoardKey::Kind::Challenge, *level};
    }
    return std::nullopt;
}

int UtcDay(std::chrono::system_clock::time_point when) {
    return FromDate(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(when)});
}

int DayBefore(int yyyymmdd) {
    // Stepping through sys_days carries across months and years: 20260301 becomes 20260228. The
    // argument must be a real day.
    return FromDate(std::chrono::year_month_day{std::chrono::sys_days{ToDate(yyyymmdd)} -
                                                std::chrono::days{1}});
}

bool DayIsOpen(int yyyymmdd, std::chrono::system_clock::time_point now) {
    const int today = UtcDay(now);
    // Future days are closed too.
    return yyyymmdd == today || yyyymmdd == DayBefore(today);
}

}  // namespace tessel::server
