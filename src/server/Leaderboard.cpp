/*
 * Turns player and score requests into Redis commands, sent over a connection borrowed for the
 * length of the call. AddPlayer fills the two hashes that TokenHash and Page read, and Record
 * fills the sorted set that Page lists. A missing or error reply ends a call with nullopt, or with
 * false in Reachable. Ranks come out the same way in Record, StandingOf and Page: equal scores
 * share one, and the next lower score skips ahead.
 */
#include "server/Leaderboard.h"

#include <algorithm>
#include <charconv>

namespace tessel::server {

namespace {

constexpr const char* kNames = "players";
constexpr const char* kTokens = "tokens";
// A minute's counter outlives its minute a little, then Redis drops it.
constexpr const char* kRateKeyLife = "120";

// Keeps the higher of the two scores and answers where the best now stands, in one step, so
// two runs of one player at once cannot undo each other.
constexpr const char* kRecordScript = R"(
redis.call('ZADD', KEYS[1], 'GT', ARGV[1], ARGV[2])
local best = redis.call('ZSCORE', KEYS[1], ARGV[2])
local higher = redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf')
return {tonumber(best), higher, redis.call('ZCARD', KEYS[1])}
)";

// Accepts both forms a number arrives in: an integer reply, or the text of a sorted set score.
// Other kinds, nil among them, give nullopt.
std::optional<long long> ToNumber(const RedisReply& reply) {
    if (reply.kind == RedisReply::Kind::Integer)
        return reply.integer;
    if (reply.kind != RedisReply::Kind::String)
        return std::nullopt;
    long long value = 0;
    // A score comes back as its decimal text; only whole numbers are ever stored.
    const auto* end = reply.text.data() + reply.text.size();
    // The whole text has to be digits: "120" gives 120, but "12.5" stops at the point and is
    // refused, as is a value too large for long long.
    const auto [ptr, ec] = std::from_chars(reply.text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

bool AnyError(const std::vector<RedisReply>& replies) {
    for (const auto& reply : replies) {
        if (reply.IsError())
            return true;
    }
    return false;
}

}  // namespace

int TopPercent(long long rank, long long of) {
    if (of <= 0 || rank <= 0)
        return 100;
    const long long percent = (rank * 100 + of - 1) / of;
    return static_cast<int>(std::clamp(percent, 1LL, 100LL));
}

std::optional<bool> Leaderboard::AddPlayer(const std::string& id, const std::string& name,
                                           const std::string& tokenHash) {
    auto redis = pool_.Borrow();
    // HSETNX claims the id and writes the name in one step, so of two callers drawing the same id
    // just one gets 1 back and goes on to store a token hash.
    const auto added = redis->Command({"HSETNX", kNames, id, name});
    if (!added || added->kind != RedisReply::Kind::Integer)
        return std::nullopt;
    if (added->integer == 0)
        return false;
    const auto stored = redis->Command({"HSET", kTokens, id, tokenHash});
    if (!stored || stored->IsError())
        return std::nullopt;
    return true;
}

std::optional<std::string> Leaderboard::TokenHash(const std::string& id) {
    auto redis = pool_.Borrow();
    const auto hash = redis->Command({"HGET", kTokens, id});
    if (!hash || hash->IsError())
        return std::nullopt;
    // Nil means the hash has no such field, which is an answer and not a failure, so it becomes an
    // empty string instead of nullopt.
    return hash->IsNil() ? std::string() : hash->text;
}

std::optional<long long> Leaderboard::CountRun(const std::string& id, long long minute) {
    auto redis = pool_.Borrow();
    // The minute is part of the key, so a new minute starts a new counter without any reset.
    const std::string key = "rate:" + id + ":" + std::to_string(minute);
    // INCR creates a missing key at 1, so the first run of a minute counts as 1. Its reply has to
    // stay first, since the count is read from the front.
    const auto replies = redis->Pipeline({{"INCR", key}, {"EXPIRE", key, kRateKeyLife}});
    if (!replies || AnyError(*replies))
        return std::nullopt;
    return ToNumber(replies->front());
}

std::optional<Standing> Leaderboard::Record(const BoardKey& board, const std::string& id,
                                            long long score) {
    auto redis = pool_.Borrow();
    // The "1" tells EVAL that one key follows; the score and the id after it reach the script as
    // ARGV[1] and ARGV[2].
    const auto reply =
        redis->Command({"EVAL", kRecordScript, "1", board.RedisKey(), std::to_string(score), id});
    if (!reply || reply->kind != RedisReply::Kind::Array || reply->elements.size() != 3)
        return std::nullopt;
    const auto best = ToNumber(reply->elements[0]);
    const auto higher = ToNumber(reply->elements[1]);
    const auto of = ToNumber(reply->elements[2]);
    if (!best || !higher || !of)
        return std::nullopt;
    // The script returns how many players are higher, so the rank is one more: with 2 players
    // above, the rank is 3.
    return Standing{*best, *higher + 1, *of, TopPercent(*higher + 1, *of)};
}

// Works out a standing for a best score the caller already holds. It takes the caller's
// connection, so Page does not need to borrow a second one while its first is still out.
std::optional<Standing> Leaderboard::StandingOf(RedisConnection& redis, const std::string& key,
                                                long long score, long long of) {
    const auto higher = redis.Command({"ZCOUNT", key, "(" + std::to_string(score), "+inf"});
    if (!higher)
        return std::nullopt;
    const auto count = ToNumber(*higher);
    if (!count)
        return std::nullopt;
    return Standing{score, *count + 1, of, TopPercent(*count + 1, of)};
}

std::optional<BoardPage> Leaderboard::Page(const BoardKey& board, int top, const std::string& id) {
    auto redis = pool_.Borrow();
    const std::string key = board.RedisKey();
    // The replies are read by position below: the range is 0, the board's size 1 and the player's
    // best 2. The last is there only when an id was given.
    std::vector<std::vector<std::string>> commands = {
        {"ZREVRANGE", key, "0", std::to_string(top - 1), "WITHSCORES"}, {"ZCARD", key}};
    if (!id.empty())
        commands.push_back({"ZSCORE", key, id});
    const auto replies = redis->Pipeline(commands);
    if (!replies || AnyError(*replies))
        return std::nullopt;
    const auto& range = (*replies)[0];
    const auto count = ToNumber((*replies)[1]);
    // WITHSCORES yields a flat list of member, score, member, score. An even length guarantees
    // that each member at i has its score at i + 1.
    if (range.kind != RedisReply::Kind::Array || range.elements.size() % 2 != 0 || !count)
        return std::nullopt;

    BoardPage page;
    page.count = *count;
    std::vector<std::string> names = {"HMGET", kNames};
    for (std::size_t i = 0; i < range.elements.size(); i += 2) {
        const auto score = ToNumber(range.elements[i + 1]);
        if (!score)
            return std::nullopt;
        const long long position = static_cast<long long>(i / 2) + 1;
        // A row level with the one above takes over its rank, otherwise its position counts:
        // scores 50, 40, 40, 30 get ranks 1, 2, 2, 4.
        const bool tied = !page.top.empty() && page.top.back().score == *score;
        page.top.push_back({tied ? page.top.back().rank : position, {}, *score});
        names.push_back(range.elements[i].text);
    }
    // HMGET needs at least one field, so an empty board skips it. It answers one element per id in
    // the order asked, which is why names can be matched to rows by index.
    if (!page.top.empty()) {
        const auto found = redis->Command(names);
        if (!found || found->kind != RedisReply::Kind::Array ||
            found->elements.size() != page.top.size())
            return std::nullopt;
        for (std::size_t i = 0; i < page.top.size(); ++i)
            page.top[i].name = found->elements[i].text;
    }
    // A nil score means the player has no entry on this board; the page is still returned, with
    // player left empty.
    if (!id.empty() && !(*replies)[2].IsNil()) {
        const auto best = ToNumber((*replies)[2]);
        if (!best)
            return std::nullopt;
        page.player = StandingOf(*redis, key, *best, page.count);
        if (!page.player)
            return std::nullopt;
    }
    return page;
}

bool Leaderboard::Reachable() {
    auto redis = pool_.Borrow();
    const auto pong = redis->Command({"PING"});
    return pong && pong->kind == RedisReply::Kind::Status && pong->text == "PONG";
}

}  // namespace tessel::server
