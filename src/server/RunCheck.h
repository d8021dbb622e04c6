#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/BoardKey.h"

namespace tessel::server {

struct RunVerdict {
    enum class Outcome { Valid, Invalid };
    Outcome outcome = Outcome::Invalid;
    BoardKey board;
    long long score = 0;
    // The first move that cannot be played; -1 when the run's header is what is wrong.
    int move = -1;
    std::string reason;
};

// Proves a submitted run: the board it is for must be open (a daily of today or yesterday in
// UTC, a challenge among the levels), and replaying its moves with the rules must give the
// score it claims.
class RunCheck {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    RunCheck(int levels, Clock now) : levels_(levels), now_(std::move(now)) {}

    RunVerdict Check(const nlohmann::json& run) const;
    int Levels() const { return levels_; }

  private:
    int levels_;
    Clock now_;
};

}  // namespace tessel::server
