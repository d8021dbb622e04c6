#include "server/RunCheck.h"

#include <optional>

namespace tessel::server {

namespace {

using nlohmann::json;

std::optional<int> IntField(const json& run, const char* name) {
    const auto found = run.find(name);
    if (found == run.end() || !found->is_number_integer())
        return std::nullopt;
    const auto value = found->get<long long>();
    if (value < 0 || value > 99999999)
        return std::nullopt;
    return static_cast<int>(value);
}

RunVerdict HeaderProblem(std::string reason) {
    RunVerdict verdict;
    verdict.reason = std::move(reason);
    return verdict;
}

}  // namespace

RunVerdict RunCheck::Check(const json& run) const {
    const auto mode = run.find("mode");
    if (mode == run.end() || !mode->is_string())
        return HeaderProblem("the run has no mode");
    RunVerdict verdict;
    if (*mode == "daily") {
        const auto day = IntField(run, "day");
        if (!day || !IsCalendarDay(*day))
            return HeaderProblem("the run has no day");
        if (!DayIsOpen(*day, now_()))
            return HeaderProblem("the day's board is closed: only today and yesterday (UTC) count");
        verdict.board = {BoardKey::Kind::Daily, *day};
    } else if (*mode == "challenge") {
        const auto level = IntField(run, "level");
        if (!level || *level < 1 || *level > levels_)
            return HeaderProblem("no such challenge: levels are 1 to " + std::to_string(levels_));
        verdict.board = {BoardKey::Kind::Challenge, *level};
    } else {
        return HeaderProblem("only daily and challenge runs go on a board");
    }
    return Replay(run, std::move(verdict));
}

}  // namespace tessel::server
