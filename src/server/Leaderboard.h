#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/BoardKey.h"
#include "server/RedisPool.h"

namespace tessel::server {

// Where a score stands on its board: 1 + the players with a strictly higher best (so equal
// scores share a rank), the players on the board, and the top share it falls in, in percent.
struct Standing {
    long long score = 0;
    long long rank = 0;
    long long of = 0;
    int percentile = 0;
};

struct BoardRow {
    long long rank = 0;
    std::string name;
    long long score = 0;
};

struct BoardPage {
    long long count = 0;
    std::vector<BoardRow> top;
    std::optional<Standing> player;
};

// "Top 4 %": the smallest whole percent of the board that the rank falls in (1 to 100).
int TopPercent(long long rank, long long of);

// Everything the server keeps, in Redis: the players' names and token hashes, a sorted set
// per board with each player's best, and a counter per player and minute for the rate limit.
// Every call answers nullopt when Redis could not be asked.
class Leaderboard {
  public:
    explicit Leaderboard(RedisPool& pool) : pool_(pool) {}

    // False when the id is already someone's (the caller draws another).
    std::optional<bool> AddPlayer(const std::string& id, const std::string& name,
                                  const std::string& tokenHash);
    // The token hash kept for the id, or an empty string for an unknown id.
    std::optional<std::string> TokenHash(const std::string& id);
    // How many runs the player has sent in the given minute, this one included.
    std::optional<long long> CountRun(const std::string& id, long long minute);
    // Keeps the score if it beats the player's best on the board; where the best now stands.
    std::optional<Standing> Record(const BoardKey& board, const std::string& id, long long score);
    std::optional<BoardPage> Page(const BoardKey& board, int top, const std::string& id);
    bool Reachable();

  private:
    std::optional<Standing> StandingOf(RedisConnection& redis, const std::string& key,
                                       long long score, long long of);

    RedisPool& pool_;
};

}  // namespace tessel::server
