#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace tessel::server {

// One answer of Redis as a value: what a command gave back, copied out of hiredis.
struct RedisReply {
    enum class Kind { Nil, Integer, String, Status, Array, Error };
    Kind kind = Kind::Nil;
    long long integer = 0;
    std::string text;
    std::vector<RedisReply> elements;

    bool IsNil() const { return kind == Kind::Nil; }
    bool IsError() const { return kind == Kind::Error; }
};

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
};

// A connection to Redis that never blocks longer than its timeouts. A command that fails on
// the wire drops the connection; the next command connects again, so a Redis that went away
// and came back is picked up without anyone noticing but the requests in between.
class RedisConnection {
  public:
    RedisConnection(RedisAddress address, std::chrono::milliseconds timeout);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // nullopt when Redis cannot be reached or the answer did not come in time.
    std::optional<RedisReply> Command(const std::vector<std::string>& args);
    // Several commands sent together, their answers in order; nullopt when any is missing.
    std::optional<std::vector<RedisReply>> Pipeline(
        const std::vector<std::vector<std::string>>& commands);

  private:
    std::optional<std::vector<RedisReply>> Send(
        const std::vector<std::vector<std::string>>& commands);
    bool Connect();
    void Drop();
    bool Append(const std::vector<std::string>& args);
    std::optional<RedisReply> Read();

    RedisAddress address_;
    std::chrono::milliseconds timeout_;
    redisContext* context_ = nullptr;
    // After a failed connect, wait a little before the next try, so a dead Redis costs a
    // request nothing but a quick 503.
    std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace tessel::server
