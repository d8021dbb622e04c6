/*
 * Borrow takes an idle connection or makes a new one, and the lease puts it back when it ends. The
 * mutex guards only the idle list, so the pool has to outlive its leases.
 */
#include "server/RedisPool.h"

#include <utility>

namespace tessel::server {

RedisPool::Lease::~Lease() {
    // A lease that was moved from holds null and returns nothing.
    if (connection_)
        pool_->GiveBack(std::move(connection_));
}

RedisPool::RedisPool(RedisAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

RedisPool::Lease RedisPool::Borrow() {
    std::unique_ptr<RedisConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!connection)
        connection = std::make_unique<RedisConnection>(address_, timeout_);
    return Lease(*this, std::move(connection));
}

void RedisPool::GiveBack(std::unique_ptr<RedisConnection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

}  // namespace tessel::server
