#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "server/RedisConnection.h"

namespace tessel::server {

// Connections to one Redis, lent to one request at a time. There are never more than the
// requests served at once (the server's worker threads); each keeps its socket between loans.
class RedisPool {
  public:
    class Lease {
      public:
        Lease(RedisPool& pool, std::unique_ptr<RedisConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        RedisConnection& operator*() const { return *connection_; }
        RedisConnection* operator->() const { return connection_.get(); }

      private:
        RedisPool* pool_;
        std::unique_ptr<RedisConnection> connection_;
    };

    RedisPool(RedisAddress address, std::chrono::milliseconds timeout);

    Lease Borrow();

  private:
    void GiveBack(std::unique_ptr<RedisConnection> connection);

    RedisAddress address_;
    std::chrono::milliseconds timeout_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace tessel::server
