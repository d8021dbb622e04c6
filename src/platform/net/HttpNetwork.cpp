#include "platform/net/HttpNetwork.h"

#include <httplib.h>

namespace platform {

namespace {

// Long enough for a phone's network, short enough that a dead server frees the queue soon.
constexpr int kConnectSeconds = 3;
constexpr int kAnswerSeconds = 5;

}  // namespace

HttpNetwork::HttpNetwork(ServerAddress address)
    : address_(std::move(address)),
      client_(std::make_unique<httplib::Client>(address_.schemeHostPort)) {
    client_->set_connection_timeout(kConnectSeconds, 0);
    client_->set_read_timeout(kAnswerSeconds, 0);
    client_->set_write_timeout(kAnswerSeconds, 0);
    client_->set_follow_location(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client_->enable_server_certificate_verification(true);
#endif
    worker_ = std::thread([this] { Work(); });
}

HttpNetwork::~HttpNetwork() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so the worker can't test the flag, miss the change and then sleep
        // through the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    client_->stop();
    worker_.join();
}

int HttpNetwork::Send(engine::NetRequest request) {
    int ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        ticket = next_++;
        todo_.emplace_back(ticket, std::move(request));
    }
    wake_.notify_one();
    return ticket;
}

std::optional<engine::NetAnswer> HttpNetwork::Take(int ticket) {
    const std::lock_guard lock(mutex_);
    const auto it = done_.find(ticket);
    if (it == done_.end())
        return std::nullopt;
    engine::NetAnswer answer = std::move(it->second);
    done_.erase(it);
    return answer;
}

void HttpNetwork::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
        // Tested before the queue is touched, so requests still queued at shutdown are dropped
        // unsent.
        if (stopping_)
            return;
        auto [ticket, request] = std::move(todo_.front());
        todo_.pop_front();
        // Unlocked for the transfer; otherwise Send and Take would block until the server
        // answered.
        lock.unlock();
        engine::NetAnswer answer = Perform(request);
        lock.lock();
        done_.emplace(ticket, std::move(answer));
    }
}

engine::NetAnswer HttpNetwork::Perform(const engine::NetRequest& request) {
    httplib::Headers headers{{"Accept", "application/json"}};
    if (!request.token.empty())
        headers.emplace("Authorization", "Bearer " + request.token);
    const std::string path = address_.prefix + request.path;
    httplib::Result result =
        request.method == "POST"
            ? client_->Post(path.c_str(), headers, request.body, "application/json")
            : client_->Get(path.c_str(), headers);
    // No response gives a default answer, still filed under its ticket; a status such as 404 comes
    // back with its body.
    if (!result)
        return {};
    return {result->status, result->body};
}

}  // namespace platform
