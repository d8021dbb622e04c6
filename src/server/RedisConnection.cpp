/*
 * Sends commands to Redis through hiredis and hands the answers back as plain values. Command is a
 * Pipeline of one; Pipeline calls Send, which connects if needed, queues the commands with Append
 * and then reads one reply for each. The state they share is context_: null means not connected,
 * and a failure on the wire resets it through Drop. There is no locking here, so a connection
 * belongs to one thread at a time.
 */
#include "server/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <utility>

namespace tessel::server {

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(100);

// Splits into whole seconds and the remaining microseconds: 1500 ms becomes 1 s and 500000 us.
timeval ToTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

// Copies a reply with its nested elements, so nothing in the result points into hiredis memory.
// Types not listed here come out as Nil.
RedisReply Copy(const redisReply& reply) {
    RedisReply out;
    switch (reply.type) {
        case REDIS_REPLY_INTEGER:
            out.kind = RedisReply::Kind::Integer;
            out.integer = reply.integer;
            break;
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
        case REDIS_REPLY_ERROR:
            out.kind = reply.type == REDIS_REPLY_STRING   ? RedisReply::Kind::String
                       : reply.type == REDIS_REPLY_STATUS ? RedisReply::Kind::Status
                                                          : RedisReply::Kind::Error;
            // Copying by length keeps zero bytes inside the text.
            out.text.assign(reply.str, reply.len);
            break;
        case REDIS_REPLY_ARRAY:
            out.kind = RedisReply::Kind::Array;
            out.elements.reserve(reply.elements);
            for (std::size_t i = 0; i < reply.elements; ++i)
                out.elements.push_back(Copy(*reply.element[i]));
            break;
        default:
            out.kind = RedisReply::Kind::Nil;
            break;
    }
    return out;
}

}  // namespace

RedisConnection::RedisConnection(RedisAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

RedisConnection::~RedisConnection() {
    Drop();
}

void RedisConnection::Drop() {
    if (context_)
        redisFree(context_);
    // Null is what makes the next Connect open a new socket, and what lets Drop be called twice.
    context_ = nullptr;
}

bool RedisConnection::Connect() {
    if (context_)
        return true;
    const auto now = std::chrono::steady_clock::now();
    // Within 100 ms of a failed attempt this answers false at once, without touching the network.
    if (now < retryAt_)
        return false;
    context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, ToTimeval(timeout_));
    // hiredis can return a context that carries an error, and that one still has to be freed,
    // which Drop does. The first timeout covers connecting; redisSetTimeout sets the one for later
    // reads and writes.
    if (!context_ || context_->err || redisSetTimeout(context_, ToTimeval(timeout_)) != REDIS_OK) {
        Drop();
        retryAt_ = now + kRetryPause;
        return false;
    }
    return true;
}

bool RedisConnection::Append(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (const auto& arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    // Passing lengths keeps each argument whole, whatever spaces or zero bytes it holds. This only
    // fills the output buffer; the first redisGetReply sends it.
    return redisAppendCommandArgv(context_, static_cast<int>(args.size()), argv.data(),
                                  lengths.data()) == REDIS_OK;
}

std::optional<RedisReply> RedisConnection::Read() {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
        Drop();
        return std::nullopt;
    }
    // Owns the hiredis reply, so it is freed once copied, even if the copy throws.
    std::unique_ptr<redisReply, decltype(&freeReplyObject)> reply(static_cast<redisReply*>(raw),
                                                                  freeReplyObject);
    return Copy(*reply);
}

std::optional<RedisReply> RedisConnection::Command(const std::vector<std::string>& args) {
    auto replies = Pipeline({args});
    if (!replies)
        return std::nullopt;
    return std::move(replies->front());
}

std::optional<std::vector<RedisReply>> RedisConnection::Pipeline(
    const std::vector<std::vector<std::string>>& commands) {
    // A kept connection may have died with a Redis that has come back since: one fresh try.
    const bool kept = context_ != nullptr;
    auto replies = Send(commands);
    if (!replies && kept) {
        // Clears any pause left from earlier, so that Connect does not refuse the second attempt.
        retryAt_ = {};
        replies = Send(commands);
    }
    return replies;
}

std::optional<std::vector<RedisReply>> RedisConnection::Send(
    const std::vector<std::vector<std::string>>& commands) {
    if (!Connect())
        return std::nullopt;
    for (const auto& command : commands) {
        if (!Append(command)) {
            Drop();
            return std::nullopt;
        }
    }
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        auto reply = Read();
        // One lost reply gives up the whole batch. Read has already dropped the connection, so
        // answers still on their way cannot be mistaken for those of a later command.
        if (!reply)
            return std::nullopt;
        replies.push_back(std::move(*reply));
    }
    return replies;
}

}  // namespace tessel::server
